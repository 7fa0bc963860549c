/*
 * Routes key presses in dialog windows through the window-message path before Qt controls get
 * them. One application-wide event filter picks each key press at the widget that first receives
 * it and builds a key-down message for it. The message goes first to the dialog's own filter, then
 * Alt+F4, keys meant for the dialog itself and F1 are turned into messages, and anything left goes
 * back to Qt. While a key is routed, its modifiers are stored in the shared windows state so
 * GetKeyState answers from the key rather than the live keyboard.
 */
#include "platform/windows/dialog_keys.h"

#include <QApplication>
#include <QKeyEvent>

#include "platform/windows/dialog_window.h"
#include "platform/windows/key_codes.h"
#include "platform/windows/window_registry.h"
#include "platform/windows/windows_state.h"

namespace platform {
namespace {

// Keys arrive only while the window system runs, and so does GetKeyState.
KeyInHand& keyInHand() {
    return windowsState()->keyInHand;
}

// Marks one key's modifiers for GetKeyState while its messages run.
class HoldKey {
  public:
    // Saves whatever key was in hand before, since one key's messages can run while another's are
    // still being handled.
    explicit HoldKey(Qt::KeyboardModifiers modifiers) : saved_(keyInHand()) {
        keyInHand() = KeyInHand{true, modifiers};
    }
    // Restoring the saved value, rather than clearing it, keeps an outer key's modifiers when this
    // key's handling ends.
    ~HoldKey() { keyInHand() = saved_; }
    HoldKey(const HoldKey&) = delete;
    HoldKey& operator=(const HoldKey&) = delete;

  private:
    KeyInHand saved_;
};

constexpr Qt::KeyboardModifiers kShiftControlAlt =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;

// Repeat count 1, and bit 30 when the key was already down.
LPARAM keyData(const QKeyEvent* event) {
    // A first press gives 1; an auto-repeat gives 1 plus bit 30, which is 0x40000001.
    return 1 | (event->isAutoRepeat() ? LPARAM{1} << 30 : 0);
}

bool routeKey(DialogWindow* dialog, QWidget* target, const QKeyEvent* event) {
    const UINT key = virtualKeyOf(event->key());
    // Keys without a virtual key code are left to Qt.
    if (key == 0) {
        return false;
    }
    const HoldKey held(event->modifiers());
    const bool alt = event->modifiers().testFlag(Qt::AltModifier);
    const bool toDialog = target == dialog;
    // With Alt held the message is WM_SYSKEYDOWN, so IsDialogMessageA, which takes only
    // WM_KEYDOWN, leaves Alt combinations alone.
    MSG message{toDialog ? dialog->handle() : handleOf(target),
                alt ? WM_SYSKEYDOWN : WM_KEYDOWN,
                key,
                keyData(event),
                0,
                {0, 0}};
    if (dialog->filterMessage(&message)) {
        return true;
    }
    if (alt && key == VK_F4) {
        sendToWindow(dialog->handle(), WM_CLOSE, 0, 0);
        return true;
    }
    if (toDialog) {
        // Keys typed into the dialog itself go to its procedure, where default processing turns
        // unmodified F1 into WM_HELP.
        sendToWindow(dialog->handle(), message.message, message.wParam, message.lParam);
        return true;
    }
    if (key == VK_F1 && (event->modifiers() & kShiftControlAlt) == Qt::NoModifier) {
        sendToWindow(dialog->handle(), WM_HELP, 0, 0);
        return true;
    }
    // Keys a focused control gets, other than those above, go on to Qt and the control.
    return false;
}

class DialogKeys : public QObject {
  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only key presses are routed; releases and other events always pass.
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) {
            return false;
        }
        auto* widget = static_cast<QWidget*>(watched);
        DialogWindow* dialog = dialogWindowOf(widget->window());
        if (dialog == nullptr) {
            return false;
        }
        // A key a control leaves travels on to its parents; it is routed
        // once, where it was first delivered.
        QWidget* focus = dialog->focusWidget();
        if (widget != (focus != nullptr ? focus : dialog)) {
            return false;
        }
        return routeKey(dialog, widget, static_cast<QKeyEvent*>(event));
    }
};

}  // namespace

void installDialogKeys() {
    WindowsState* state = windowsState();
    // The null check makes repeated calls install the filter once.
    if (state != nullptr && state->dialogKeys == nullptr) {
        state->dialogKeys = std::make_unique<DialogKeys>();
        qApp->installEventFilter(state->dialogKeys.get());
    }
}

Qt::KeyboardModifiers heldModifiers() {
    const WindowsState* state = windowsState();
    // Outside a routed key, the keyboard state Qt reports is used.
    return state != nullptr && state->keyInHand.present ? state->keyInHand.modifiers
                                                        : QGuiApplication::keyboardModifiers();
}

}  // namespace platform

SHORT GetKeyState(int virtualKey) {
    // The lowest SHORT value, so a held key reads as negative.
    constexpr SHORT kHeld = -0x8000;
    const Qt::KeyboardModifiers held = platform::heldModifiers();
    switch (virtualKey) {
        case VK_SHIFT:
            return held.testFlag(Qt::ShiftModifier) ? kHeld : 0;
        case VK_CONTROL:
            return held.testFlag(Qt::ControlModifier) ? kHeld : 0;
        case VK_MENU:
            return held.testFlag(Qt::AltModifier) ? kHeld : 0;
        default:
            // Every other key reads as not held.
            return 0;
    }
}
