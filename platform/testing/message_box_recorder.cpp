/*
 * Records message boxes for tests instead of leaving them for a user. A Watcher installed as an
 * application-wide event filter sees each QMessageBox's Show event. It stores the box's text,
 * caption, type bits, owner handle and whether the main window is enabled, then queues a click on
 * the OK button so the box closes.
 */
#include "platform/testing/message_box_recorder.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPushButton>

#include "platform/api/message_box.h"
#include "platform/api/window.h"
#include "platform/framework/app.h"
#include "platform/windows/window_registry.h"

namespace platform::testing {
namespace {

// Maps Qt icons back to message_box's type bits; NoIcon gives 0.
UINT iconBitsOf(QMessageBox::Icon icon) {
    switch (icon) {
        case QMessageBox::Critical:
            return MB_ICONSTOP;
        case QMessageBox::Question:
            return MB_ICONQUESTION;
        case QMessageBox::Information:
            return MB_ICONINFORMATION;
        case QMessageBox::Warning:
            return MB_ICONEXCLAMATION;
        default:
            return 0;
    }
}

UINT typeOf(const QMessageBox& box) {
    // Any box with a Cancel button records as MB_OKCANCEL, every other box as MB_OK.
    const UINT buttons = box.button(QMessageBox::Cancel) != nullptr ? MB_OKCANCEL : MB_OK;
    return buttons | iconBitsOf(box.icon());
}

bool mainWindowEnabled() {
    const CWinApp* application = AfxGetApp();
    return application != nullptr && application->m_pMainWnd != nullptr &&
           IsWindowEnabled(application->m_pMainWnd->GetSafeHwnd()) != FALSE;
}

}  // namespace

// Sees every widget of the application show, so a box is caught inside its
// own modal loop, where the program that opened it waits.
class MessageBoxRecorder::Watcher : public QObject {
  public:
    explicit Watcher(std::vector<ShownMessageBox>& shown) : shown_(shown) {
        qApp->installEventFilter(this);
    }
    ~Watcher() override { qApp->removeEventFilter(this); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box != nullptr && event->type() == QEvent::Show) {
            shown_.push_back({box->text().toStdString(), box->windowTitle().toStdString(),
                              typeOf(*box), handleOf(box->parentWidget()), mainWindowEnabled()});
            // Queued, so the click arrives from the event loop after the Show event has been
            // handled.
            QMetaObject::invokeMethod(
                box, [box] { box->button(QMessageBox::Ok)->click(); }, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    std::vector<ShownMessageBox>& shown_;
};

MessageBoxRecorder::MessageBoxRecorder() : watcher_(std::make_unique<Watcher>(shown_)) {}

MessageBoxRecorder::~MessageBoxRecorder() = default;

}  // namespace platform::testing
