/*
 * Watches every object in the application through an event filter. Each message box is recorded as
 * it is shown and then answered with its OK button.
 */
#include "message_boxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QTimer>

#include "ui/brelk_dlg.h"

namespace {

// Returns true when there is no main window among the top-level widgets.
bool mainWindowEnabled() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (dynamic_cast<CbrelkDlg*>(window) != nullptr) {
            return window->isEnabled();
        }
    }
    return true;
}

}  // namespace

MessageBoxes::MessageBoxes() {
    qApp->installEventFilter(this);
}

MessageBoxes::~MessageBoxes() {
    qApp->removeEventFilter(this);
}

bool MessageBoxes::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QMessageBox*>(watched);
    if (box != nullptr && event->type() == QEvent::Show) {
        shown_.push_back({box->text().toStdString(), box->windowTitle().toStdString(), box->icon(),
                          mainWindowEnabled()});
        // The click is queued rather than made at once, so it comes after the box is up and its
        // own event loop is running. Returning false lets the show go on.
        QTimer::singleShot(0, box, [box] { box->button(QMessageBox::Ok)->click(); });
    }
    return false;
}
