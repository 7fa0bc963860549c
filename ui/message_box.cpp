/*
 * Shows the program's warnings in a modal box over the active window, or over the main window when
 * none is active, and answers F1 with a box telling that there is no help.
 */
#include "ui/message_box.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QWindow>

namespace {

QString programName() {
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

}  // namespace

void showMessage(QWidget* mainWindow, const QString& text) {
    QWidget* owner =
        QApplication::activeWindow() != nullptr ? QApplication::activeWindow() : mainWindow;
    // Over its owner, but no child of it: the main window is disabled while
    // the box shows, and so would be a child.
    QMessageBox box(QMessageBox::Warning, programName(), text, QMessageBox::Ok);
    if (owner != nullptr) {
        // winId makes both native windows exist, so that windowHandle returns one and the
        // transient parent can be set before the box shows.
        box.winId();
        owner->winId();
        box.windowHandle()->setTransientParent(owner->windowHandle());
    }
    // Only a main window that was enabled is enabled again afterwards, so one already disabled
    // stays that way.
    const bool mainWasEnabled = mainWindow != nullptr && mainWindow->isEnabled();
    if (mainWasEnabled) {
        mainWindow->setEnabled(false);
    }
    box.exec();
    if (mainWasEnabled) {
        mainWindow->setEnabled(true);
    }
}

bool asksForHelp(const QKeyEvent& event) {
    // Only Shift, Ctrl and Alt are masked, so F1 with Meta or on the keypad still asks for help.
    return event.key() == Qt::Key_F1 &&
           (event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) ==
               Qt::NoModifier;
}

void showNoHelp(QWidget* mainWindow) {
    showMessage(mainWindow, QStringLiteral("Die Hilfe konnte nicht aufgerufen werden."));
}
