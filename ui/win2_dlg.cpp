#include "ui/win2_dlg.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include "analysis/background.h"
#include "analysis/band.h"
#include "analysis/frame_store.h"
#include "analysis/snapshot.h"
#include "platform/api/gdi_bitmaps.h"
#include "platform/framework/data_exchange.h"
#include "platform/framework/paint_dc.h"
#include "resources/resource.h"
#include "ui/analysis_rect.h"
#include "ui/setting_steps.h"

namespace {

constexpr COLORREF kWarningColour = RGB(255, 0, 0);
constexpr COLORREF kTextColour = RGB(0, 0, 0);

constexpr int kZoneNumberY = 85;
constexpr int kZoneValueRows = 4;
constexpr int kZoneValueRowSpacing = 20;
// Zone sums are shown in eighths to keep them within three digits.
constexpr int kZoneValueScale = 8;
constexpr int kStatusY = 510;
constexpr int kVariationX = 200;
constexpr int kImageNumberX = 380;

__attribute__((format(printf, 4, 5))) void drawText(CDC& dc, int x, int y, const char* format,
                                                    ...) {
    char text[64];
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    dc.TextOut(x, y, text, length);
}

void drawZoneTexts(CDC& dc) {
    for (int zone = 0; zone < kZoneCount; ++zone) {
        drawText(dc, kZoneWidth * zone + 1, kZoneNumberY, "%2d", zone);
        drawText(dc, kZoneWidth * zone, bandBottom + kZoneValueRowSpacing * (zone % kZoneValueRows),
                 "%3d", zoneSums[zone] / kZoneValueScale);
    }
}

int spinDelta(const NMHDR* notification) {
    return reinterpret_cast<const NMUPDOWN*>(notification)->iDelta;
}

}  // namespace

IMPLEMENT_DYNAMIC(CWin2Dlg, CDialog)

BEGIN_MESSAGE_MAP(CWin2Dlg, CDialog)
ON_WM_PAINT()
ON_BN_CLICKED(IDC_SAVE_BUTTON, &CWin2Dlg::OnSaveClicked)
ON_NOTIFY(UDN_DELTAPOS, IDC_THRESHOLD_SPIN, &CWin2Dlg::OnThresholdSpin)
ON_NOTIFY(UDN_DELTAPOS, IDC_FILTER_SPIN, &CWin2Dlg::OnFilterSpin)
END_MESSAGE_MAP()

CWin2Dlg::CWin2Dlg(CWnd* parent) : CDialog(IDD_WIN2_DIALOG, parent) {}

CWin2Dlg::~CWin2Dlg() = default;

void CWin2Dlg::DoDataExchange(CDataExchange* exchange) {
    CDialog::DoDataExchange(exchange);
    DDX_Text(exchange, IDC_THRESHOLD, m_threshold);
    DDX_Text(exchange, IDC_FILTER, m_filter);
}

void CWin2Dlg::OnPaint() {
    CPaintDC dc(this);
    if (!analysisRectTaken) {
        GetClientRect(&analysisRect);
        analysisRectTaken = true;
    }
    filterDivisor = static_cast<std::uint32_t>(m_filter);
    measureBand();

    SetDIBitsToDevice(dc, 0, 0, displayInfo.bmiHeader.biWidth, displayInfo.bmiHeader.biHeight, 0, 0,
                      0, kFrameHeight, backgroundImage, &displayInfo, DIB_RGB_COLORS);
    drawZoneTexts(dc);
    if (totalVariation > m_threshold) {
        dc.SetTextColor(kWarningColour);
    }
    // The trailing blanks cover the end of a longer earlier text.
    drawText(dc, kVariationX, kStatusY, "variation = %6d   ", totalVariation);
    dc.SetTextColor(kTextColour);
    drawText(dc, kImageNumberX, kStatusY, "image_nr=%2d ", imageNumber);

    evaluateTrigger(totalVariation, m_threshold);
}

void CWin2Dlg::OnSaveClicked() {
    requestSave();
}

void CWin2Dlg::OnThresholdSpin(NMHDR* notification, LRESULT* result) {
    UpdateData(TRUE);
    m_threshold = thresholdAfterStep(m_threshold, spinDelta(notification));
    UpdateData(FALSE);
    *result = 0;
}

void CWin2Dlg::OnFilterSpin(NMHDR* notification, LRESULT* result) {
    UpdateData(TRUE);
    m_filter = filterAfterStep(m_filter, spinDelta(notification));
    UpdateData(FALSE);
    *result = 0;
}
