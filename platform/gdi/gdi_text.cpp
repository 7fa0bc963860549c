#include "platform/gdi/gdi_text.h"

#include <QPainter>

#include "platform/api/gdi_text.h"
#include "platform/gdi/device_context.h"
#include "platform/windows/last_error.h"
#include "platform/windows/window_system_state.h"

// Text in the window system's default font: a fixed font whose digits are 8
// pixels wide, so that three-digit numbers 24 pixels apart never touch, drawn
// without smoothing like the classic system font, black on an opaque white
// box unless a text colour was set.

namespace {

// DejaVu Sans Mono at this size has 8-pixel characters on 15-pixel lines.
constexpr int kFontPixels = 13;

// Only while a context draws text, so the window system is running.
const platform::DefaultFont& defaultFont() {
    std::optional<platform::DefaultFont>& font = platform::windowSystemState()->defaultFont;
    if (!font) {
        QFont made(QStringLiteral("DejaVu Sans Mono"));
        made.setStyleHint(QFont::Monospace);
        made.setFixedPitch(true);
        made.setPixelSize(kFontPixels);
        made.setStyleStrategy(QFont::NoAntialias);
        font.emplace(platform::DefaultFont{made, QFontMetrics(made)});
    }
    return *font;
}

// The values change with the scene, so the store is emptied now and then.
constexpr int kLaidOutTextsKept = 4096;

const platform::LaidOutText& laidOut(const QString& string) {
    QHash<QString, platform::LaidOutText>& texts = platform::windowSystemState()->laidOutTexts;
    const auto found = texts.constFind(string);
    if (found != texts.constEnd()) {
        return *found;
    }
    if (texts.size() >= kLaidOutTextsKept) {
        texts.clear();
    }
    const platform::DefaultFont& font = defaultFont();
    QStaticText text(string);
    text.setTextFormat(Qt::PlainText);
    text.prepare(QTransform(), font.font);
    return *texts.insert(string,
                         platform::LaidOutText{text, font.metrics.horizontalAdvance(string)});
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
    const platform::DefaultFont& font = defaultFont();
    const platform::LaidOutText& laidOutText = laidOut(QString::fromLatin1(text, length));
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
