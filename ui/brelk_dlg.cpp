#include "ui/brelk_dlg.h"

#include "analysis/background.h"
#include "analysis/frame_store.h"
#include "analysis/snapshot.h"
#include "capture/camera.h"
#include "platform/api/icons.h"
#include "platform/api/timer.h"
#include "platform/api/window.h"
#include "platform/framework/afx_message_box.h"
#include "platform/framework/app.h"
#include "platform/framework/paint_dc.h"
#include "resources/resource.h"
#include "ui/analysis_rect.h"
#include "ui/win2_dlg.h"

BEGIN_MESSAGE_MAP(CbrelkDlg, CDialog)
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
ON_WM_TIMER()
END_MESSAGE_MAP()

CbrelkDlg::CbrelkDlg(CWnd* parent) : CDialog(IDD_BRELK_DIALOG, parent) {
    initBitmapInfo();
    m_hIcon = AfxGetApp()->LoadIcon(IDR_MAINFRAME);
}

CbrelkDlg::~CbrelkDlg() = default;

BOOL CbrelkDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    const CameraConnection camera = openCamera(m_hWnd);
    m_hCapture = camera.capture;
    if (!camera.connected) {
        AfxMessageBox("Webcam not found ");
        return FALSE;
    }

    fillSaveFolder();
    numberPastExistingSnapshots();
    analysisWindow.Create(IDD_WIN2_DIALOG, this);
    analysisWindow.ShowWindow(SW_SHOW);
    SetTimer(kTickTimer, kTickMilliseconds, nullptr);
    return TRUE;
}

void CbrelkDlg::OnTimer(UINT_PTR timerId) {
    if (timerId == kTickTimer) {
        if (IsWindow(m_hCapture)) {
            grabFrame(m_hCapture);
        }
        const DueSnapshot due = takePendingSave();
        if (due && IsWindow(m_hCapture)) {
            saveFrame(m_hCapture, due);
        }
        readBack(m_hWnd);
        toGrey();
        updateBackground();
        // The analysis paint measures the band and decides on snapshots.
        analysisWindow.InvalidateRect(&analysisRect, FALSE);
    }
    CDialog::OnTimer(timerId);
}

BOOL CbrelkDlg::PreTranslateMessage(MSG* message) {
    // The main window runs for the whole session: neither key may end it.
    if (message->message == WM_KEYDOWN &&
        (message->wParam == VK_ESCAPE || message->wParam == VK_RETURN)) {
        return TRUE;
    }
    return CDialog::PreTranslateMessage(message);
}

void CbrelkDlg::OnPaint() {
    if (!IsIconic()) {
        CDialog::OnPaint();
        return;
    }
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    const int iconWidth = GetSystemMetrics(SM_CXICON);
    const int iconHeight = GetSystemMetrics(SM_CYICON);
    RECT client;
    GetClientRect(&client);
    const int x = (client.right - client.left - iconWidth + 1) / 2;
    const int y = (client.bottom - client.top - iconHeight + 1) / 2;
    dc.DrawIcon(x, y, m_hIcon);
}

HCURSOR CbrelkDlg::OnQueryDragIcon() {
    return m_hIcon;
}
