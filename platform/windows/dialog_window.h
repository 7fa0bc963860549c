#pragma once

// Inside the platform layer only: the top-level window of a dialog.
//
// It keeps a picture of its client area as last painted. A paint context
// draws into that picture and the widget only shows it, so a repaint
// requested without erasing draws on top of the old content. The controls
// are Qt widgets on top of it.

#include <QImage>
#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/api/win_types.h"

class QWindow;

namespace platform {

class DialogWindow : public QWidget {
  public:
    // The keys a dialog sees before its controls; true when it handled one.
    using MessageFilter = std::function<bool(MSG* message)>;

    DialogWindow(int templateId, const QSize& clientSize);
    ~DialogWindow() override;

    // The dialog window most recently activated, if it still exists.
    static DialogWindow* lastActivated();

    int templateId() const { return templateId_; }
    HWND handle() const { return handle_; }
    void setHandle(HWND handle) { handle_ = handle; }
    QWidget* owner() const { return owner_.data(); }
    // The window ends with its owner, stays above it and is minimised with it.
    void setOwner(QWidget* owner);
    // The client area from the template, relative to the owner's client area
    // or, with no owner, to the screen's corner; the window goes there, moved
    // onto the screen.
    void setTemplatePlace(const QRect& place);
    // An owned window shown before its owner goes on the screen just after it.
    void setVisible(bool visible) override;

    void setMessageFilter(MessageFilter filter) { messageFilter_ = std::move(filter); }
    bool filterMessage(MSG* message) const;

    QImage& clientPicture() { return clientPicture_; }
    QColor background() const;

    void invalidate(const QRect& area, bool erase);
    // Hands the waiting area to a paint context and marks it as painted.
    QRect validate(bool* erase);
    // Shows what a paint context drew.
    void showPainted(const QRect& area);
    // Sends WM_PAINT if the window is shown and part of it waits for a paint.
    void deliverPendingPaint();

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void placeOnScreen();
    void showOnceOwnerIsShown();
    void placeAgainInItsFrame();
    void watchExposure();
    void postPaint();

    int templateId_;
    HWND handle_ = nullptr;
    QPointer<QWidget> owner_;
    QRect templatePlace_;
    // What the window was placed with: until the window manager has put its
    // frame around a window, it is not known.
    QMargins placedWithFrame_;
    bool shownBefore_ = false;
    bool waitingForOwner_ = false;
    MessageFilter messageFilter_;
    QImage clientPicture_;
    // The paint context paints all of the smallest rectangle around the
    // requests, so that is all there is to keep.
    QRect waitingForPaint_;
    bool eraseRequested_ = false;
    bool paintPosted_ = false;
    bool validatedDuringPaint_ = false;
    bool exposedSinceShown_ = false;
    QWindow* watchedWindow_ = nullptr;
};

// nullptr when the window is no dialog window.
DialogWindow* dialogWindowOf(QWidget* widget);
const DialogWindow* dialogWindowOf(const QWidget* widget);
DialogWindow* dialogWindowOf(HWND window);

}  // namespace platform
