// The window templates of the main window and the analysis window. Places
// and sizes are in dialog units; the controls stand in tab order.

#include "platform/api/dialog_template.h"
#include "resources/resource.h"

namespace {

// Both windows: a fixed frame with caption and close box, no minimise or
// maximise box, and the shell font.
constexpr DWORD kWindowStyle =
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SHELLFONT;
constexpr const char* kFontName = "MS Shell Dlg";
constexpr int kFontPoints = 8;

constexpr DWORD kNumberField = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kSpin = UDS_ARROWKEYS;
constexpr DWORD kLabel = SS_LEFT | WS_GROUP;

// Placed from the screen's corner; the camera picture is added at run time.
const DialogTemplate kMainWindow{
    IDD_BRELK_DIALOG, kWindowStyle, "brelk Tesmarin", kFontName, kFontPoints, 400, 30, 400, 300, {},
};

// Placed from the main window's client area, so that it opens to its left.
const DialogTemplate kAnalysisWindow{
    IDD_WIN2_DIALOG,
    kWindowStyle,
    "RED-ADI2",
    kFontName,
    kFontPoints,
    -420,
    -18,
    400,
    329,
    {
        {IDC_SAVE_BUTTON, "Button", "save  jpg manually", 326, 312, 66, 14,
         BS_PUSHBUTTON | WS_TABSTOP},
        {IDC_THRESHOLD, "Edit", "", 202, 296, 40, 14, kNumberField},
        {IDC_THRESHOLD_SPIN, "msctls_updown32", "", 247, 296, 10, 14, kSpin},
        {IDC_STATIC, "Static", "threshold to save image", 265, 298, 83, 8, kLabel},
        {IDC_FILTER, "Edit", "", 11, 312, 21, 14, kNumberField},
        {IDC_FILTER_SPIN, "msctls_updown32", "", 35, 312, 10, 14, kSpin},
        {IDC_STATIC, "Static", "low pass filter value", 10, 299, 75, 8, kLabel},
    },
};

const DialogTemplateRegistration kMainWindowRegistration(kMainWindow);
const DialogTemplateRegistration kAnalysisWindowRegistration(kAnalysisWindow);

}  // namespace
