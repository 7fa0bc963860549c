/*
 * Implements the ANSI window-text calls over Qt widgets. A handle is looked up to its widget, and
 * the text is then read from or written to whichever of a line edit, a button or a label the
 * widget is, or else its window title. A failure records its error code through setLastError.
 */
#include "platform/api/window_text.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <cstring>

#include "platform/api/window.h"
#include "platform/windows/last_error.h"
#include "platform/windows/window_registry.h"

// A control's text is what it shows; a window's is its caption. Texts are
// 8-bit: characters beyond Latin-1 come back as '?'.

namespace {

// The three kinds are tried before the title, so only a widget that is none of them, such as a
// top-level window, reports its caption.
QString textOf(const QWidget* widget) {
    if (const auto* field = qobject_cast<const QLineEdit*>(widget)) {
        return field->text();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        return button->text();
    }
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        return label->text();
    }
    return widget->windowTitle();
}

void setTextOf(QWidget* widget, const QString& text) {
    if (auto* field = qobject_cast<QLineEdit*>(widget)) {
        field->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(text);
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(text);
    } else {
        widget->setWindowTitle(text);
    }
}

}  // namespace

int GetWindowTextA(HWND window, LPSTR text, int capacity) {
    const QWidget* widget = platform::widgetOf(window);
    // A handle with no widget is reported before a bad buffer, so a window that is gone gives
    // ERROR_INVALID_HANDLE even with a null buffer or a capacity of 0.
    if (widget == nullptr || text == nullptr || capacity <= 0) {
        platform::setLastError(widget == nullptr ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
        return 0;
    }
    const QByteArray latin1 = textOf(widget).toLatin1();
    // One byte is kept for the terminator: a 5-character text into a capacity of 4 copies 3 bytes,
    // puts the NUL at index 3 and returns 3, so the count never includes the NUL.
    const int length = std::min(static_cast<int>(latin1.size()), capacity - 1);
    std::memcpy(text, latin1.constData(), static_cast<std::size_t>(length));
    text[length] = '\0';
    return length;
}

BOOL SetWindowTextA(HWND window, LPCSTR text) {
    QWidget* widget = platform::widgetOf(window);
    if (widget == nullptr) {
        platform::setLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // A null text empties the text instead of failing.
    setTextOf(widget, QString::fromLatin1(text == nullptr ? "" : text));
    return TRUE;
}
