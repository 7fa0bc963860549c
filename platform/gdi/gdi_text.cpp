#include "platform/api/gdi_text.h"

#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QStaticText>

#include "platform/gdi/device_context.h"
#include "platform/windows/last_error.h"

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

// A text laid out once, with the width of its box. Laying a text out costs
// far more than drawing it, and every paint draws the same zone numbers and
// mostly the same values again.
struct LaidOutText {
    QStaticText text;
    int width;
};

// The values change with the scene, so the store is emptied now and then.
constexpr int kLaidOutTextsKept = 4096;

const LaidOutText& laidOut(const QString& string) {
    // Never destroyed, like the font it holds texts in.
    static auto* texts = new QHash<QString, LaidOutText>;
    const auto found = texts->constFind(string);
    if (found != texts->constEnd()) {
        return *found;
    }
    if (texts->size() >= kLaidOutTextsKept) {
        texts->clear();
    }
    const DefaultFont& font = defaultFont();
    QStaticText text(string);
    text.setTextFormat(Qt::PlainText);
    text.prepare(QTransform(), font.font);
    return *texts->insert(string, LaidOutText{text, font.metrics.horizontalAdvance(string)});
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
    const LaidOutText& laidOutText = laidOut(QString::fromLatin1(text, length));
    painter->fillRect(QRect(x, y, laidOutText.width, font.metrics.height()), Qt::white);
    if (painter->font() != font.font) {
        painter->setFont(font.font);
    }
    painter->setPen(colourOf(target->textColour));
    // Placed by its upper-left corner, which puts the baseline where drawing
    // the string at y + ascent would.
    painter->drawStaticText(x, y, laidOutText.text);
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
