#include "ui/message_box.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

namespace {

QString programName() {
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

}  // namespace

void showMessage(QWidget* mainWindow, const QString& text) {
    QWidget* owner = QApplication::activeWindow() != nullptr ? QApplication::activeWindow()
                                                              : mainWindow;
    QMessageBox box(QMessageBox::Warning, programName(), text, QMessageBox::Ok, owner);
    const bool mainWasEnabled = mainWindow != nullptr && mainWindow->isEnabled();
    if (mainWasEnabled) {
        mainWindow->setEnabled(false);
    }
    box.exec();
    if (mainWasEnabled) {
        mainWindow->setEnabled(true);
    }
}

void showNoHelp(QWidget* mainWindow) {
    showMessage(mainWindow, QStringLiteral("Die Hilfe konnte nicht aufgerufen werden."));
}
