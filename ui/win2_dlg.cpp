#include "ui/win2_dlg.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <cstdint>
#include <cstdio>

#include "analysis/band.h"
#include "analysis/frame_store.h"
#include "analysis/frame_tick.h"
#include "analysis/snapshot.h"
#include "ui/dialog_units.h"
#include "ui/integer_text.h"
#include "ui/message_box.h"
#include "ui/setting_steps.h"
#include "ui/up_down_control.h"

namespace {

constexpr QRgb kWarningColour = qRgb(255, 0, 0);
constexpr QRgb kTextColour = qRgb(0, 0, 0);

constexpr int kZoneNumberY = 85;
constexpr int kZoneValueRows = 4;
constexpr int kZoneValueRowSpacing = 20;
// Zone sums are shown in eighths to keep them within three digits.
constexpr int kZoneValueScale = 8;
constexpr int kStatusY = 510;
constexpr int kVariationX = 200;
constexpr int kImageNumberX = 380;

// Of a longer text only this much is read.
constexpr int kReadCharacters = 63;
const char kNotAnInteger[] = "Geben Sie eine ganze Zahl ein.";

const QRect kPicture(0, 0, kFrameWidth, kFrameHeight);

// Places and sizes in dialog units, as the window's template gives them.
QRect inPixels(int x, int y, int width, int height) {
    return QRect(horizontalPixels(x), verticalPixels(y), horizontalPixels(width),
                 verticalPixels(height));
}

QLineEdit* numberField(QWidget* window, const QRect& place) {
    auto* field = new QLineEdit(window);
    field->setGeometry(place);
    field->setFocusPolicy(Qt::StrongFocus);
    return field;
}

void label(QWidget* window, const char* text, const QRect& place) {
    auto* label = new QLabel(QString::fromLatin1(text), window);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(place);
}

UpDownControl* spin(QWidget* window, const QRect& place, std::function<void(int)> onStep) {
    auto* control = new UpDownControl(window);
    control->setGeometry(place);
    control->setStepHandler(std::move(onStep));
    return control;
}

// The window's own pixels where the paint can write them itself: the
// backing store's picture, drawn on without scaling or offset.
QImage* windowPixels(QPainter& painter) {
    QPaintDevice* device = painter.paintEngine()->paintDevice();
    if (device == nullptr || device->devType() != QInternal::Image ||
        !painter.deviceTransform().isIdentity()) {
        return nullptr;
    }
    auto* picture = static_cast<QImage*>(device);
    const bool thirtyTwoBit = picture->format() == QImage::Format_RGB32 ||
                              picture->format() == QImage::Format_ARGB32_Premultiplied;
    return thirtyTwoBit && picture->isDetached() && picture->rect().contains(kPicture) ? picture
                                                                                       : nullptr;
}

// A row of backgroundImage made opaque, as the window's picture holds it:
// the background leaves its fourth byte 0.
void opaqueRow(const std::uint32_t* __restrict from, std::uint32_t* __restrict to) {
    for (int x = 0; x < kFrameWidth; ++x) {
        to[x] = from[x] | 0xFF000000u;
    }
}

// backgroundImage, stored bottom-up, top row first into `client`.
void copyBackground(QImage& client) {
    uchar* bits = client.bits();
    for (int row = 0; row < kFrameHeight; ++row) {
        opaqueRow(reinterpret_cast<const std::uint32_t*>(backgroundImage + pixelOffset(row, 0)),
                  reinterpret_cast<std::uint32_t*>(bits + row * client.bytesPerLine()));
    }
}

}  // namespace

CWin2Dlg::CWin2Dlg(QWidget* mainWindow)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      mainWindow_(mainWindow) {
    setWindowTitle(QStringLiteral("RED-ADI2"));
    setFont(mainWindow->font());
    setFixedSize(horizontalPixels(400), verticalPixels(329));
    // Every paint covers the whole client area, and the controls cover
    // theirs, so Qt need fill nothing first and paints this window only
    // where it was asked to or uncovered.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);

    // In tab order: the save button, the threshold field, the filter field.
    saveButton_ = new QPushButton(QStringLiteral("save  jpg manually"), this);
    saveButton_->setGeometry(inPixels(326, 312, 66, 14));
    saveButton_->setAutoDefault(false);
    connect(saveButton_, &QPushButton::clicked, this, [this] { OnSaveClicked(); });
    thresholdField_ = numberField(this, inPixels(202, 296, 40, 14));
    thresholdSpin_ =
        spin(this, inPixels(247, 296, 10, 14), [this](int delta) { OnThresholdSpin(delta); });
    label(this, "threshold to save image", inPixels(265, 298, 83, 8));
    filterField_ = numberField(this, inPixels(11, 312, 21, 14));
    filterSpin_ = spin(this, inPixels(35, 312, 10, 14), [this](int delta) { OnFilterSpin(delta); });
    label(this, "low pass filter value", inPixels(10, 299, 75, 8));
    for (QWidget* control : findChildren<QWidget*>()) {
        // Opaque, so that a control repainting itself repaints nothing of
        // the window beneath it, which would measure again.
        control->setAutoFillBackground(true);
    }
    setTabOrder(saveButton_, thresholdField_);
    setTabOrder(thresholdField_, filterField_);

    UpdateData(false);
    saveButton_->setFocus();
}

CWin2Dlg::~CWin2Dlg() = default;

void CWin2Dlg::requestPaint() {
    update(tickRegion_);
}

void CWin2Dlg::setVisibilityListener(std::function<void(bool)> listener) {
    visibilityListener_ = std::move(listener);
}

bool CWin2Dlg::UpdateData(bool saveAndValidate) {
    if (!saveAndValidate) {
        thresholdField_->setText(QString::number(m_threshold));
        filterField_->setText(QString::number(m_filter));
        return true;
    }
    return readField(*thresholdField_, m_threshold) && readField(*filterField_, m_filter);
}

bool CWin2Dlg::readField(QLineEdit& field, int& member) {
    const QByteArray text = field.text().left(kReadCharacters).toLatin1();
    if (readInteger(text.constData(), &member)) {
        return true;
    }
    showMessage(mainWindow_, QString::fromLatin1(kNotAnInteger));
    field.setFocus();
    field.selectAll();
    return false;
}

void CWin2Dlg::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    OnPaint(painter, event->region());
}

void CWin2Dlg::OnPaint(QPainter& painter, const QRegion& area) {
    if (analysisRect.isNull()) {
        analysisRect = rect();
        // The controls neither move nor change size.
        tickRegion_ = QRegion(analysisRect).subtracted(childrenRegion());
    }
    measureAndTrigger({m_threshold, m_filter});

    // Below the picture, what the controls and texts leave free.
    painter.fillRect(QRect(0, kFrameHeight, width(), height() - kFrameHeight),
                     palette().color(QPalette::Window));
    QImage* own = windowPixels(painter);
    if (own == nullptr && !clientPicture_) {
        clientPicture_.emplace(size(), QImage::Format_RGB32);
        clientPicture_->fill(palette().color(QPalette::Window));
    }
    QImage& client = own != nullptr ? *own : *clientPicture_;
    copyBackground(client);
    drawTexts(client);
    if (own == nullptr) {
        for (const QRect& part : area) {
            painter.drawImage(part, client, part);
        }
    }
}

void CWin2Dlg::drawTexts(QImage& client) {
    char text[64];
    const auto draw = [&](int x, int y, QRgb colour, int length) {
        texts_.draw(client, QPoint(x, y), text, length, colour);
    };
    for (int zone = 0; zone < kZoneCount; ++zone) {
        draw(kZoneWidth * zone + 1, kZoneNumberY, kTextColour,
             std::snprintf(text, sizeof text, "%2d", zone));
        draw(kZoneWidth * zone, bandBottom + kZoneValueRowSpacing * (zone % kZoneValueRows),
             kTextColour,
             std::snprintf(text, sizeof text, "%3d", zoneSums[zone] / kZoneValueScale));
    }
    // The trailing blanks cover the end of a longer earlier text.
    draw(kVariationX, kStatusY, totalVariation > m_threshold ? kWarningColour : kTextColour,
         std::snprintf(text, sizeof text, "variation = %6d   ", totalVariation));
    draw(kImageNumberX, kStatusY, kTextColour,
         std::snprintf(text, sizeof text, "image_nr=%2d ", imageNumber));
}

void CWin2Dlg::OnSaveClicked() {
    requestSave();
}

void CWin2Dlg::OnThresholdSpin(int delta) {
    UpdateData(true);
    m_threshold = thresholdAfterStep(m_threshold, delta);
    UpdateData(false);
}

void CWin2Dlg::OnFilterSpin(int delta) {
    UpdateData(true);
    m_filter = filterAfterStep(m_filter, delta);
    UpdateData(false);
}

// Enter presses the save button while it has the focus; in a field it reads
// both fields and hides the window unless one is refused. Esc hides it.
void CWin2Dlg::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && focusWidget() == saveButton_) {
        saveButton_->click();
    } else if (enter) {
        OnOK();
    } else if (asksForHelp(*event)) {
        showNoHelp(mainWindow_);
    } else {
        QDialog::keyPressEvent(event);
    }
}

void CWin2Dlg::OnOK() {
    if (UpdateData(true)) {
        hide();
    }
}

void CWin2Dlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (visibilityListener_) {
        visibilityListener_(true);
    }
}

void CWin2Dlg::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (visibilityListener_) {
        visibilityListener_(false);
    }
}
