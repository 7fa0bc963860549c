#include <QFontMetrics>
#include <QPainter>

#include "platform/device_context.h"
#include "platform/gdi.h"
#include "platform/last_error.h"

// Text in the window system's default font: a fixed font whose digits are 8
// pixels wide, so that three-digit numbers 24 pixels apart never touch, drawn
// without smoothing like the classic system font, black on an opaque white
// box unless a text colour was set.

namespace {

// DejaVu Sans Mono at this size has 8-pixel characters on 15-pixel lines.
constexpr int kFontPixels = 13;

struct DefaultFont {
    QFont font;
    QFontMetrics metrics;
};

// Never destroyed, since a font must not outlive the window system.
const DefaultFont& defaultFont() {
    static const auto* instance = new DefaultFont([] {
        QFont font(QStringLiteral("DejaVu Sans Mono"));
        font.setStyleHint(QFont::Monospace);
        font.setFixedPitch(true);
        font.setPixelSize(kFontPixels);
        font.setStyleStrategy(QFont::NoAntialias);
        return DefaultFont{font, QFontMetrics(font)};
    }());
    return *instance;
}

QColor colourOf(COLORREF colour) {
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

}  // namespace

BOOL TextOutA(HDC context, int x, int y, LPCSTR text, int length) {
    platform::DeviceContext* target = platform::contextOf(context);
    QPainter* painter = target != nullptr ? target->painter() : nullptr;
    if (painter == nullptr || text == nullptr || length < 0) {
        platform::setLastError(painter == nullptr ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const DefaultFont& font = defaultFont();
    const QString string = QString::fromLatin1(text, length);
    const QRect box(x, y, font.metrics.horizontalAdvance(string), font.metrics.height());
    painter->fillRect(box, Qt::white);
    painter->setFont(font.font);
    painter->setPen(colourOf(target->textColour));
    painter->drawText(x, y + font.metrics.ascent(), string);
    return TRUE;
}

COLORREF SetTextColor(HDC context, COLORREF colour) {
    platform::DeviceContext* target = platform::contextOf(context);
    if (target == nullptr) {
        platform::setLastError(ERROR_INVALID_HANDLE);
        return 0xFFFFFFFF;
    }
    const COLORREF before = target->textColour;
    target->textColour = colour;
    return before;
}
