#pragma once

#include "platform/framework/dialog.h"

// The main window: shows the camera picture and runs the 40 ms tick that
// grabs, saves, reads back and filters each frame.
class CbrelkDlg : public CDialog {
  public:
    explicit CbrelkDlg(CWnd* parent = nullptr);
    ~CbrelkDlg() override;

    HWND m_hCapture = nullptr;

  protected:
    BOOL PreTranslateMessage(MSG* message) override;
    BOOL OnInitDialog() override;

    void OnPaint();
    HCURSOR OnQueryDragIcon();
    void OnTimer(UINT_PTR timerId);

    HICON m_hIcon;

    DECLARE_MESSAGE_MAP()
};

// The tick's timer.
constexpr UINT_PTR kTickTimer = 1;
constexpr UINT kTickMilliseconds = 40;
