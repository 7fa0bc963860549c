#pragma once

#include "platform/framework/dialog.h"

// The analysis window: shows the background with the band, the zone values,
// the variation and the next picture number, and holds the two settings.
// Each of its paints measures the band and decides on automatic snapshots.
class CWin2Dlg : public CDialog {
    DECLARE_DYNAMIC(CWin2Dlg)

  public:
    explicit CWin2Dlg(CWnd* parent = nullptr);
    ~CWin2Dlg() override;

    int m_filter = 4;
    int m_threshold = 50000;

  protected:
    void DoDataExchange(CDataExchange* exchange) override;

    void OnPaint();
    void OnSaveClicked();
    void OnThresholdSpin(NMHDR* notification, LRESULT* result);
    void OnFilterSpin(NMHDR* notification, LRESULT* result);

    DECLARE_MESSAGE_MAP()
};

extern CWin2Dlg analysisWindow;
