#pragma once

// A dialog built from a window template, run modally (DoModal) or created
// modeless with an owner (Create). By default it writes its fields in
// OnInitDialog, closes with OK after reading them and with Cancel, and
// handles Esc, Enter, Tab and F1 as a dialog does. Free of Qt.

#include "platform/framework/wnd.h"

class CDataExchange;
class QEventLoop;

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)

  public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);

    // Creates the window, runs it until EndDialog and destroys it; the value
    // given to EndDialog, or -1 when the window could not be created.
    virtual INT_PTR DoModal();
    // The window stays until its owner goes; EndDialog only hides it.
    BOOL Create(UINT templateId, CWnd* owner = nullptr);
    void EndDialog(int result);

    // TRUE lets the focus go to the first tab stop.
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    // Reads the fields into the members (TRUE) or writes the members into
    // the fields (FALSE); FALSE when a field was refused.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    BOOL PreTranslateMessage(MSG* message) override;
    // Commands the dialog has no handler for go on to the application.
    BOOL OnCmdMsg(UINT id, UINT code) override;

  protected:
    virtual void DoDataExchange(CDataExchange* exchange);
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    DECLARE_MESSAGE_MAP()

  private:
    BOOL CreateFromTemplate(UINT templateId, CWnd* owner);
    LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
    LRESULT HandleHelp(WPARAM wParam, LPARAM lParam);

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;
    INT_PTR m_nModalResult = -1;
    bool m_bEnded = false;
    QEventLoop* m_modalLoop = nullptr;
};
