/*
 * Builds two dialog windows from templates registered at namespace scope and paints them the way
 * the program's windows paint: the camera view paints a frame, and the analysis view calls
 * measureBand and then draws a background picture with zone and variation texts. openTickWindows
 * creates both, the analysis window owned by the camera one, then processes events until both are
 * visible or the timeout passes.
 */
#include "bench/tick_windows.h"

#include <cstdio>
#include <cstring>

#include "analysis/band.h"
#include "analysis/frame_store.h"
#include "analysis/snapshot.h"
#include "platform/api/gdi_bitmaps.h"
#include "platform/api/gdi_text.h"
#include "platform/api/window.h"
#include "platform/framework/dialog_template.h"
#include "platform/framework/paint_dc.h"
#include "platform/testing/testing.h"

namespace {

constexpr UINT kCameraViewTemplate = 9101;
constexpr UINT kAnalysisViewTemplate = 9102;
constexpr DWORD kStyle = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
constexpr int kShowTimeoutMs = 5000;

// The sizes of the program's windows: 600 x 488 pixels for the main window,
// 600 x 535 for the analysis window.
const DialogTemplate kCameraViewTemplateData{
    static_cast<int>(kCameraViewTemplate),
    kStyle,
    0,
    "camera",
    "MS Shell Dlg",
    8,
    0,
    0,
    400,
    300,
    {},
};
const DialogTemplate kAnalysisViewTemplateData{
    static_cast<int>(kAnalysisViewTemplate),
    kStyle,
    0,
    "analysis",
    "MS Shell Dlg",
    8,
    -420,
    -18,
    400,
    329,
    {},
};
const DialogTemplateRegistration kCameraViewRegistration(kCameraViewTemplateData);
const DialogTemplateRegistration kAnalysisViewRegistration(kAnalysisViewTemplateData);

void drawText(CDC& context, int x, int y, const char* format, int value) {
    char text[32];
    const int length = std::snprintf(text, sizeof text, format, value);
    context.TextOut(x, y, text, length);
}

}  // namespace

BEGIN_MESSAGE_MAP(CameraViewWindow, CDialog)
ON_WM_PAINT()
END_MESSAGE_MAP()

CameraViewWindow::CameraViewWindow()
    : CDialog(kCameraViewTemplate), frame_(rawImage, rawImage + kFrameBytes) {}

// Paints the copy of rawImage made at construction, so later changes to rawImage never reach this
// window.
void CameraViewWindow::OnPaint() {
    CPaintDC context(this);
    SetDIBitsToDevice(context, 0, 0, kFrameWidth, kFrameHeight, 0, 0, 0, kFrameHeight,
                      frame_.data(), &displayInfo, DIB_RGB_COLORS);
}

BEGIN_MESSAGE_MAP(AnalysisViewWindow, CDialog)
ON_WM_PAINT()
END_MESSAGE_MAP()

AnalysisViewWindow::AnalysisViewWindow() : CDialog(kAnalysisViewTemplate) {}

void AnalysisViewWindow::OnPaint() {
    CPaintDC context(this);
    measureBand();
    SetDIBitsToDevice(context, 0, 0, displayInfo.bmiHeader.biWidth, displayInfo.bmiHeader.biHeight,
                      0, 0, 0, kFrameHeight, backgroundImage, &displayInfo, DIB_RGB_COLORS);
    for (int zone = 0; zone < kZoneCount; ++zone) {
        // Zone labels sit one zone width apart at y 85; the sums are staggered over four rows 20
        // pixels apart, so zone 5 goes at bandBottom + 20 and zone 8 goes back at bandBottom, each
        // showing its sum divided by 8.
        drawText(context, kZoneWidth * zone + 1, 85, "%2d", zone);
        drawText(context, kZoneWidth * zone, bandBottom + 20 * (zone % 4), "%3d",
                 zoneSums[zone] / 8);
    }
    // Only a variation strictly above threshold turns red; the colour is set back to black
    // afterwards, so the image number is drawn in black.
    if (totalVariation > threshold) {
        context.SetTextColor(RGB(255, 0, 0));
    }
    drawText(context, 200, 510, "variation = %6d   ", totalVariation);
    context.SetTextColor(RGB(0, 0, 0));
    drawText(context, 380, 510, "image_nr=%2d ", imageNumber);
}

bool openTickWindows(CameraViewWindow& main, AnalysisViewWindow& analysis) {
    // The second Create is skipped when the first fails; a main window created before a failed
    // analysis window stays open.
    if (!main.Create(kCameraViewTemplate) || !analysis.Create(kAnalysisViewTemplate, &main)) {
        return false;
    }
    return platform::testing::processEventsUntil(
        [&] { return IsWindowVisible(main.m_hWnd) && IsWindowVisible(analysis.m_hWnd); },
        kShowTimeoutMs);
}
