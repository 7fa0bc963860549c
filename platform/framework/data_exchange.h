#pragma once

// Dialog data exchange between fields and members: a dialog's
// DoDataExchange lists one DDX_ call per field, and UpdateData runs it in one
// direction. Free of Qt.

#include "platform/api/win_types.h"

class CWnd;

class CDataExchange {
  public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate);

    // The field's handle, remembered as the one a refusal points to.
    HWND PrepareEditCtrl(int id);
    // Refuses the field prepared last: the focus goes to it with its whole
    // text selected, and the exchange stops, so later fields are not touched.
    void Fail();
    bool HasFailed() const { return m_bFailed; }

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;

  private:
    HWND m_hWndLastControl = nullptr;
    bool m_bFailed = false;
};

// Reading: the field's first 63 characters as a signed decimal: white space
// skipped, an optional sign, at least one digit, the rest ignored, so that
// "12abc" gives 12; a number beyond the 32-bit range gives the nearest end
// of it. Any other text is refused with the message
// "Geben Sie eine ganze Zahl ein." and the member keeps its value.
// Writing: the member in decimal.
void DDX_Text(CDataExchange* exchange, int id, int& value);
