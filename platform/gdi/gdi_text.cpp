#include "platform/gdi/gdi_text.h"

#include "platform/api/gdi_text.h"
#include "platform/gdi/context_picture.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi_state.h"
#include "platform/gdi/glyph_cells.h"
#include "platform/windows/last_error.h"

// Text in the window system's default font: a fixed font whose digits are 8
// pixels wide, so that three-digit numbers 24 pixels apart never touch, drawn
// without smoothing like the classic system font, black on an opaque white
// box unless a text colour was set.

namespace {

// DejaVu Sans Mono at this size has 8-pixel characters on 15-pixel lines once
// its advances are hinted to whole pixels; unhinted they are 7.83 pixels.
constexpr int kFontPixels = 13;

// The values change with the scene, so the store is emptied now and then.
constexpr int kLaidOutTextsKept = 4096;

const platform::LaidOutText& laidOut(const QString& string) {
    QHash<QString, platform::LaidOutText>& texts = platform::gdiState()->laidOutTexts;
    const auto found = texts.constFind(string);
    if (found != texts.constEnd()) {
        return *found;
    }
    if (texts.size() >= kLaidOutTextsKept) {
        texts.clear();
    }
    return *texts.insert(string, platform::layOut(string, platform::defaultFont()));
}

}  // namespace

namespace platform {

const DefaultFont& defaultFont() {
    std::optional<DefaultFont>& font = gdiState()->defaultFont;
    if (!font) {
        QFont made(QStringLiteral("DejaVu Sans Mono"));
        made.setStyleHint(QFont::Monospace);
        made.setFixedPitch(true);
        made.setPixelSize(kFontPixels);
        made.setStyleStrategy(QFont::NoAntialias);
        made.setHintingPreference(QFont::PreferFullHinting);
        const QFontMetrics metrics(made);
        font.emplace(DefaultFont{
            made, metrics, QSize(metrics.horizontalAdvance(QLatin1Char('0')), metrics.height())});
    }
    return *font;
}

QColor colourOf(COLORREF colour) {
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

LaidOutText layOut(const QString& string, const DefaultFont& font) {
    QStaticText text(string);
    text.setTextFormat(Qt::PlainText);
    text.prepare(QTransform(), font.font);
    return {text, font.metrics.horizontalAdvance(string)};
}

void drawOnItsBox(QPainter& painter, const QPoint& corner, const LaidOutText& text,
                  const DefaultFont& font, const QColor& colour) {
    painter.fillRect(QRect(corner, QSize(text.width, font.metrics.height())), Qt::white);
    if (painter.font() != font.font) {
        painter.setFont(font.font);
    }
    painter.setPen(colour);
    // Placed by its upper-left corner, which puts the baseline where drawing
    // the string at y + ascent would.
    painter.drawStaticText(corner, text.text);
}

}  // namespace platform

BOOL TextOutA(HDC context, int x, int y, LPCSTR text, int length) {
    platform::DeviceContext* target = platform::contextOf(context);
    QPainter* painter = target != nullptr ? target->painter() : nullptr;
    if (painter == nullptr || text == nullptr || length < 0) {
        platform::setLastError(painter == nullptr ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    QImage* picture = platform::pictureOf(painter);
    if (picture != nullptr && platform::copyGlyphCells(*painter, *picture, QPoint(x, y), text,
                                                       length, target->textColour)) {
        return TRUE;
    }
    platform::drawOnItsBox(*painter, QPoint(x, y), laidOut(QString::fromLatin1(text, length)),
                           platform::defaultFont(), platform::colourOf(target->textColour));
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
