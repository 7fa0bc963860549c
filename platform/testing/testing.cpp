/*
 * Test helpers that drive the program's windows by handle by looking up the Qt widget behind each
 * handle and acting on it directly. Key presses become Qt key events sent synchronously, so the
 * application-wide dialog key filter sees them as it sees real typing, and clicks, closes and text
 * changes go through the widgets or the window functions. Dialog lookup and paint flushing read
 * the shared windows state, and each helper returns an empty or false answer when there is no such
 * state or the handle has no widget.
 */
#include "platform/testing/testing.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

#include "platform/api/gdi_bitmaps.h"
#include "platform/api/gdi_objects.h"
#include "platform/api/window.h"
#include "platform/api/window_text.h"
#include "platform/windows/controls.h"
#include "platform/windows/dialog_window.h"
#include "platform/windows/key_codes.h"
#include "platform/windows/timer.h"
#include "platform/windows/updown_control.h"
#include "platform/windows/window_registry.h"
#include "platform/windows/windows_state.h"

namespace platform::testing {
namespace {

// Each modifier bit is tested separately, so any combination maps, and bits other than kShift,
// kControl and kAlt are ignored.
Qt::KeyboardModifiers qtModifiersOf(UINT modifiers) {
    Qt::KeyboardModifiers qtModifiers;
    qtModifiers.setFlag(Qt::ShiftModifier, (modifiers & kShift) != 0);
    qtModifiers.setFlag(Qt::ControlModifier, (modifiers & kControl) != 0);
    qtModifiers.setFlag(Qt::AltModifier, (modifiers & kAlt) != 0);
    return qtModifiers;
}

// Qt::Key_unknown for a code without a Qt key.
int qtKeyOf(UINT virtualKey) {
    const int code = static_cast<int>(virtualKey);
    // Digit and capital letter key codes are the same numbers as Qt's Key_0 to Key_9 and Key_A to
    // Key_Z, so they pass through unchanged.
    if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z')) {
        return code;
    }
    // Function keys are consecutive in both schemes: VK_F1 + 3 becomes Qt::Key_F1 + 3, which is
    // Key_F4; kFunctionKeys bounds the range.
    if (virtualKey >= VK_F1 && virtualKey < VK_F1 + kFunctionKeys) {
        return Qt::Key_F1 + static_cast<int>(virtualKey - VK_F1);
    }
    for (const KeyPair& pair : kNamedKeys) {
        if (pair.virtualKey == virtualKey) {
            return pair.qtKey;
        }
    }
    return Qt::Key_unknown;
}

std::vector<DialogWindow*> dialogWindows() {
    const WindowsState* state = windowsState();
    // Answers a copy of the list, so callers can keep iterating while windows open or close.
    return state == nullptr ? std::vector<DialogWindow*>() : state->dialogWindows;
}

// The text a key types, for the keys that type one.
QString typedText(int qtKey, Qt::KeyboardModifiers modifiers) {
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
        return QString(QChar(qtKey));
    }
    // Without Shift a letter types lower case: Key_A gives "a", Shift+Key_A gives "A".
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) {
        const QChar letter(qtKey);
        return QString(modifiers.testFlag(Qt::ShiftModifier) ? letter : letter.toLower());
    }
    if (qtKey == Qt::Key_Space) {
        return QStringLiteral(" ");
    }
    return QString();
}

}  // namespace

HWND findDialog(int templateId) {
    const std::vector<DialogWindow*> windows = dialogWindows();
    // Scanning from the end answers the last matching entry of the list.
    for (auto window = windows.rbegin(); window != windows.rend(); ++window) {
        if ((*window)->templateId() == templateId) {
            return (*window)->handle();
        }
    }
    return nullptr;
}

void pressKey(HWND window, UINT virtualKey, UINT modifiers) {
    QWidget* widget = widgetOf(window);
    if (widget == nullptr) {
        return;
    }
    QWidget* focus = widget->window()->focusWidget();
    // The key goes where a real press would land: the focused widget of the top-level window, or
    // that window when nothing has the focus.
    QWidget* target = focus != nullptr ? focus : widget->window();
    const Qt::KeyboardModifiers qtModifiers = qtModifiersOf(modifiers);
    int qtKey = qtKeyOf(virtualKey);
    // Qt reports Shift+Tab as Key_Backtab, so the event has to look the same for the dialog key
    // filter to recognise it.
    if (qtKey == Qt::Key_Tab && qtModifiers.testFlag(Qt::ShiftModifier)) {
        qtKey = Qt::Key_Backtab;
    }
    const QString text = typedText(qtKey, qtModifiers);
    // Both events are delivered with sendEvent, so the press and release are fully handled before
    // pressKey returns; an unmapped key still goes out as Key_unknown with no text.
    QKeyEvent press(QEvent::KeyPress, qtKey, qtModifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, qtModifiers, text);
    QApplication::sendEvent(target, &release);
}

int focusedControlId(HWND dialog) {
    const QWidget* widget = widgetOf(dialog);
    const QWidget* focus = widget != nullptr ? widget->focusWidget() : nullptr;
    // No widget for the handle and no focused widget both give 0.
    return focus != nullptr ? controlIdOf(handleOf(focus)) : 0;
}

std::string selectedText(HWND control) {
    const auto* field = qobject_cast<QLineEdit*>(widgetOf(control));
    return field != nullptr ? field->selectedText().toStdString() : std::string();
}

void clickUpDownArrow(HWND dialog, int id, bool upper) {
    // A handle that is not an up-down control gives nullptr from the cast, and then nothing is
    // clicked.
    auto* upDown = dynamic_cast<UpDownControl*>(widgetOf(GetDlgItem(dialog, id)));
    if (upDown != nullptr) {
        (upper ? upDown->upperArrow() : upDown->lowerArrow())->click();
    }
}

void closeWindow(HWND window) {
    QWidget* widget = widgetOf(window);
    if (widget != nullptr) {
        // close() runs the widget's close handling as a close box would, rather than destroying it
        // outright.
        widget->close();
    }
}

void flushPaints() {
    const WindowsState* state = windowsState();
    if (state == nullptr) {
        return;
    }
    // By index, since a paint may open or close windows.
    for (std::size_t i = 0; i < state->dialogWindows.size(); ++i) {
        state->dialogWindows[i]->deliverPendingPaint();
    }
}

bool hasTimer(HWND window, UINT_PTR id) {
    QWidget* widget = widgetOf(window);
    // timerOf looks up the QTimer that SetTimer keeps for this identifier on the widget; a timer
    // that exists but is stopped also counts as none.
    const QTimer* timer = widget == nullptr ? nullptr : timerOf(widget, id);
    return timer != nullptr && timer->isActive();
}

bool stopTimer(HWND window, UINT_PTR id) {
    QWidget* widget = widgetOf(window);
    QTimer* timer = widget == nullptr ? nullptr : timerOf(widget, id);
    // Deleting the QTimer stops it for good; deleting nullptr does nothing, so a missing timer
    // just answers false.
    delete timer;
    return timer != nullptr;
}

int controlIdOf(HWND control) {
    const QWidget* widget = widgetOf(control);
    // A widget without the property converts to 0, the same answer as a handle without a widget.
    return widget == nullptr ? 0 : widget->property(kControlIdProperty).toInt();
}

bool isVisible(HWND window) {
    const QWidget* widget = widgetOf(window);
    return widget != nullptr && widget->isVisible();
}

std::string controlText(HWND dialog, int id) {
    // Zero-filled 256-byte buffer: GetWindowTextA writes at most 255 characters plus the
    // terminator.
    char text[256] = {};
    GetWindowTextA(GetDlgItem(dialog, id), text, sizeof text);
    return text;
}

void setControlText(HWND dialog, int id, const char* text) {
    SetWindowTextA(GetDlgItem(dialog, id), text);
}

bool processEventsUntil(const std::function<bool()>& condition, int timeoutMs) {
    // A negative timeout makes the deadline never expire.
    const QDeadlineTimer deadline(timeoutMs);
    // The condition is tested before the deadline, so one that already holds answers true even
    // with a timeout of 0; each round handles events for at most 10 ms.
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

WindowPixels readWindowPixels(HWND window) {
    RECT client{};
    if (!GetClientRect(window, &client)) {
        return {};
    }
    // The client rectangle starts at 0, 0, so its right and bottom edges are the width and height.
    const int width = client.right;
    const int height = client.bottom;
    const HDC screen = GetDC(window);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    const HDC memory = CreateCompatibleDC(screen);
    const HGDIOBJ before = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
    BITMAPINFO info{};
    // A header of 40 bytes, 32 bits per pixel, and a negative height, which asks GetDIBits for
    // rows from the top down to match WindowPixels.
    info.bmiHeader = BITMAPINFOHEADER{40, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    WindowPixels result{width, height,
                        std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height)};
    GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), result.pixels.data(), &info,
              DIB_RGB_COLORS);
    for (std::uint32_t& pixel : result.pixels) {
        // Clearing the top byte leaves each pixel as 0x00RRGGBB whatever GetDIBits put there.
        pixel &= 0x00FFFFFF;
    }
    // The bitmap is selected out of the memory context before either is deleted.
    SelectObject(memory, before);
    DeleteDC(memory);
    DeleteObject(bitmap);
    ReleaseDC(window, screen);
    return result;
}

}  // namespace platform::testing
