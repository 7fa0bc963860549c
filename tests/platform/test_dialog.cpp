/*
 * Registers three dialog templates and an application object when the program starts, then routes
 * each message kind the tests use to a TestDialog handler. Every handler records what it saw in
 * TestDialog's public fields, and some run the callbacks the tests put there, so a test drives the
 * window and reads back counts, keys, timers and steps.
 */
#include "test_dialog.h"

#include "platform/api/dialog_template.h"
#include "platform/framework/app.h"
#include "platform/framework/paint_dc.h"

namespace {

// WS_VISIBLE makes each dialog show on creation, which brings its first paint without a request.
constexpr DWORD kStyle = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_SETFONT;

const DialogTemplate kTestTemplate{
    static_cast<int>(kTestDialog),
    kStyle,
    "test",
    "MS Shell Dlg",
    8,
    10,
    10,
    200,
    100,
    {
        {kMappedButton, "Button", "mapped", 10, 10, 50, 14, WS_TABSTOP},
        {kFirstField, "Edit", "", 70, 10, 40, 14, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
        {IDC_STATIC, "Static", "label", 120, 12, 40, 8, SS_LEFT},
        {kMappedSpin, "msctls_updown32", "", 112, 10, 10, 14, UDS_ARROWKEYS},
        {kOtherSpin, "msctls_updown32", "", 112, 30, 10, 14, UDS_ARROWKEYS},
        {kSecondField, "Edit", "", 70, 30, 40, 14, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
        {kOtherButton, "Button", "other", 10, 30, 50, 14, 0},
    },
};

const DialogTemplate kBareTemplate{
    static_cast<int>(kBareDialog), kStyle, "bare", "MS Shell Dlg", 8, 10, 10, 200, 100, {},
};

const DialogTemplate kPictureTemplate{
    static_cast<int>(kPictureDialog), kStyle, "picture", "MS Shell Dlg", 8, 0, 0, 400, 300, {},
};

// Registering at static initialisation makes the templates findable by id before any test creates
// a dialog.
const DialogTemplateRegistration kTestRegistration(kTestTemplate);
const DialogTemplateRegistration kBareRegistration(kBareTemplate);
const DialogTemplateRegistration kPictureRegistration(kPictureTemplate);

// The tests' application object, with the standard help command.
class TestApplication : public CWinApp {
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestApplication, CWinApp)
ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

TestApplication theApplication;

}  // namespace

IMPLEMENT_DYNAMIC(TestDialog, CDialog)

BEGIN_MESSAGE_MAP(TestDialog, CDialog)
ON_WM_PAINT()
ON_WM_TIMER()
ON_WM_KEYDOWN()
ON_WM_QUERYDRAGICON()
ON_BN_CLICKED(kMappedButton, &TestDialog::OnMappedButtonClicked)
ON_NOTIFY(UDN_DELTAPOS, kMappedSpin, &TestDialog::OnMappedSpin)
END_MESSAGE_MAP()

HICON TestDialog::dragIcon() {
    return reinterpret_cast<HICON>(std::uintptr_t{0x5EED});
}

BOOL TestDialog::PreTranslateMessage(MSG* message) {
    if (swallowEscapeAndEnter && message->message == WM_KEYDOWN &&
        (message->wParam == VK_ESCAPE || message->wParam == VK_RETURN)) {
        // Returning TRUE ends handling here, so the dialog's own Esc and Enter processing never
        // sees these keys.
        return TRUE;
    }
    return CDialog::PreTranslateMessage(message);
}

void TestDialog::DoDataExchange(CDataExchange* exchange) {
    DDX_Text(exchange, kFirstField, first);
    DDX_Text(exchange, kSecondField, second);
}

void TestDialog::OnPaint() {
    // CPaintDC validates the region it paints, so one request gives one paint; the count and the P
    // are noted before the painter runs.
    CPaintDC context(this);
    ++paints;
    order += 'P';
    if (paintWith) {
        paintWith(context);
    }
}

void TestDialog::OnTimer(UINT_PTR id) {
    timers.push_back(id);
    order += 'T';
    if (paintAfterTimer) {
        // The invalidation only asks for a paint, so its P comes after this T in order.
        InvalidateRect(nullptr, FALSE);
    }
    CDialog::OnTimer(id);
}

void TestDialog::OnKeyDown(UINT key, UINT, UINT) {
    keys.push_back(key);
    Default();
}

HCURSOR TestDialog::OnQueryDragIcon() {
    return dragIcon();
}

void TestDialog::OnMappedButtonClicked() {
    ++clicks;
}

void TestDialog::OnMappedSpin(NMHDR* notification, LRESULT* result) {
    const auto* step = reinterpret_cast<NMUPDOWN*>(notification);
    steps.push_back(Step{step->hdr.idFrom, step->iDelta});
    if (duringStep) {
        duringStep();
    }
    *result = 0;
}
