#include "platform/framework/data_exchange.h"

#include <string>

#include "platform/api/window.h"
#include "platform/api/window_text.h"
#include "platform/framework/afx_message_box.h"
#include "platform/framework/integer_text.h"
#include "platform/framework/wnd.h"
#include "platform/windows/dialog_navigation.h"

namespace {

constexpr char kNotAnInteger[] = "Geben Sie eine ganze Zahl ein.";
// Of a longer text only this much is read.
constexpr int kReadCharacters = 63;

}  // namespace

CDataExchange::CDataExchange(CWnd* dialog, BOOL saveAndValidate)
    : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

HWND CDataExchange::PrepareEditCtrl(int id) {
    m_hWndLastControl = GetDlgItem(m_pDlgWnd->GetSafeHwnd(), id);
    return m_hWndLastControl;
}

void CDataExchange::Fail() {
    platform::focusControl(m_hWndLastControl);
    m_bFailed = true;
}

void DDX_Text(CDataExchange* exchange, int id, int& value) {
    if (exchange->HasFailed()) {
        return;
    }
    const HWND field = exchange->PrepareEditCtrl(id);
    if (!exchange->m_bSaveAndValidate) {
        SetWindowTextA(field, std::to_string(value).c_str());
        return;
    }
    char text[kReadCharacters + 1] = {};
    GetWindowTextA(field, text, sizeof text);
    if (!readInteger(text, &value)) {
        AfxMessageBox(kNotAnInteger);
        exchange->Fail();
    }
}
