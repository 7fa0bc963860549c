#include "platform/windows/dialog_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QWindow>
#include <algorithm>

#include "platform/windows/dialog_keys.h"
#include "platform/windows/next_exposure.h"
#include "platform/windows/window_placement.h"
#include "platform/windows/window_registry.h"
#include "platform/windows/windows_state.h"

namespace platform {
namespace {

// Posted once for any number of requests before the paint.
const QEvent::Type kPaintRequest = static_cast<QEvent::Type>(QEvent::registerEventType());

QMargins frameMarginsOf(const QWidget* window) {
    const QWindow* handle = window->windowHandle();
    return handle != nullptr ? handle->frameMargins() : QMargins();
}

}  // namespace

DialogWindow::DialogWindow(int templateId, const QSize& clientSize)
    : templateId_(templateId), clientPicture_(clientSize, QImage::Format_RGB32) {
    // The picture covers the whole client area, so Qt need not fill it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    clientPicture_.fill(background());
    WindowsState* state = windowsState();
    if (state != nullptr) {
        state->dialogWindows.push_back(this);
    }
    installDialogKeys();
}

DialogWindow::~DialogWindow() {
    WindowsState* state = windowsState();
    if (state != nullptr) {
        auto& windows = state->dialogWindows;
        windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
    }
}

DialogWindow* DialogWindow::lastActivated() {
    const WindowsState* state = windowsState();
    return state == nullptr ? nullptr : state->lastActivatedDialog.data();
}

void DialogWindow::setOwner(QWidget* owner) {
    owner_ = owner;
    if (owner == nullptr) {
        return;
    }
    connect(owner, &QObject::destroyed, this, [this] { delete this; });
    // The window manager keeps a transient window above its owner and
    // minimises it along; Qt names the owner to it for dialogs only.
    owner->window()->winId();
    winId();
    windowHandle()->setTransientParent(owner->window()->windowHandle());
}

void DialogWindow::setTemplatePlace(const QRect& place) {
    templatePlace_ = place;
    placeOnScreen();
}

void DialogWindow::setVisible(bool visible) {
    if (visible && owner_ != nullptr && !owner_->isVisible()) {
        showOnceOwnerIsShown();
        return;
    }
    waitingForOwner_ = false;
    if (visible && !shownBefore_) {
        shownBefore_ = true;
        // Some platforms know the frame before the window is on the screen.
        winId();
        placeOnScreen();
        atNextExposure(windowHandle(), this, [this] { placeAgainInItsFrame(); });
    }
    QWidget::setVisible(visible);
}

void DialogWindow::placeOnScreen() {
    placedWithFrame_ = frameMarginsOf(this);
    if (owner_ == nullptr) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        setGeometry(placeOnArea(templatePlace_.translated(screen->geometry().topLeft()),
                                placedWithFrame_, screen->availableGeometry()));
        return;
    }
    const QWidget* ownerWindow = owner_->window();
    const QRect ownerFrame = ownerWindow->geometry().marginsAdded(frameMarginsOf(ownerWindow));
    setGeometry(placeBesideOwner(templatePlace_.translated(owner_->mapToGlobal(QPoint(0, 0))),
                                 placedWithFrame_, ownerFrame,
                                 owner_->screen()->availableGeometry()));
}

// The window manager takes a window as transient for its owner only when the
// owner is on the screen first.
void DialogWindow::showOnceOwnerIsShown() {
    if (waitingForOwner_) {
        return;
    }
    waitingForOwner_ = true;
    atNextExposure(owner_->window()->windowHandle(), this, [this] {
        if (waitingForOwner_) {
            setVisible(true);
        }
    });
}

void DialogWindow::placeAgainInItsFrame() {
    if (frameMarginsOf(this) != placedWithFrame_) {
        placeOnScreen();
    }
}

bool DialogWindow::filterMessage(MSG* message) const {
    return messageFilter_ && messageFilter_(message);
}

QColor DialogWindow::background() const {
    return palette().color(QPalette::Window);
}

void DialogWindow::invalidate(const QRect& area, bool erase) {
    const QRect inside = area.intersected(rect());
    if (inside.isEmpty()) {
        return;
    }
    waitingForPaint_ |= inside;
    eraseRequested_ = eraseRequested_ || erase;
    postPaint();
}

QRect DialogWindow::validate(bool* erase) {
    const QRect area = waitingForPaint_;
    *erase = eraseRequested_;
    waitingForPaint_ = QRect();
    eraseRequested_ = false;
    validatedDuringPaint_ = true;
    return area;
}

// The controls lie on top of the client area and show what they showed
// before, so they are left out: Qt would repaint every control the area
// touches.
void DialogWindow::showPainted(const QRect& area) {
    update(QRegion(area).subtracted(childrenRegion()));
}

void DialogWindow::deliverPendingPaint() {
    if (!isVisible() || waitingForPaint_.isEmpty()) {
        return;
    }
    validatedDuringPaint_ = false;
    const QPointer<DialogWindow> stillHere(this);
    sendToWindow(handle_, WM_PAINT, 0, 0);
    // A handler that did not paint must not be asked again and again.
    if (stillHere && !validatedDuringPaint_) {
        waitingForPaint_ = QRect();
        eraseRequested_ = false;
    }
}

bool DialogWindow::event(QEvent* event) {
    if (event->type() == kPaintRequest) {
        paintPosted_ = false;
        deliverPendingPaint();
        return true;
    }
    if (event->type() == QEvent::Show) {
        watchExposure();
        exposedSinceShown_ = false;
        invalidate(rect(), false);
    }
    WindowsState* state = windowsState();
    if (event->type() == QEvent::WindowActivate && state != nullptr) {
        state->lastActivatedDialog = this;
    }
    return QWidget::event(event);
}

void DialogWindow::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // Clipped to one rectangle at a time, the picture is copied row by row;
    // under the paint's whole region Qt would blend it span by span on its
    // thread pool.
    for (const QRect& area : event->region()) {
        painter.setClipRect(area);
        painter.drawImage(area.topLeft(), clientPicture_, area);
    }
}

void DialogWindow::closeEvent(QCloseEvent* event) {
    // The close box, the system menu and Alt+F4 go the way of WM_CLOSE; what
    // happens then is the program's.
    event->ignore();
    sendToWindow(handle_, WM_CLOSE, 0, 0);
}

bool DialogWindow::eventFilter(QObject* watched, QEvent* event) {
    // Showing asked for the first paint already; a later exposure (the
    // window uncovered or restored) asks for another one, delivered at once
    // so that the screen is repainted with it.
    if (watched == watchedWindow_ && event->type() == QEvent::Expose &&
        watchedWindow_->isExposed()) {
        if (exposedSinceShown_) {
            invalidate(rect(), false);
            deliverPendingPaint();
        }
        exposedSinceShown_ = true;
    }
    return false;
}

void DialogWindow::watchExposure() {
    if (windowHandle() != watchedWindow_) {
        watchedWindow_ = windowHandle();
        watchedWindow_->installEventFilter(this);
    }
}

void DialogWindow::postPaint() {
    if (!paintPosted_) {
        paintPosted_ = true;
        QCoreApplication::postEvent(this, new QEvent(kPaintRequest));
    }
}

DialogWindow* dialogWindowOf(QWidget* widget) {
    return dynamic_cast<DialogWindow*>(widget);
}

const DialogWindow* dialogWindowOf(const QWidget* widget) {
    return dynamic_cast<const DialogWindow*>(widget);
}

DialogWindow* dialogWindowOf(HWND window) {
    return dialogWindowOf(widgetOf(window));
}

}  // namespace platform
