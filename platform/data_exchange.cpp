#include "platform/data_exchange.h"

#include <cctype>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/dialog_navigation.h"
#include "platform/message_box.h"
#include "platform/window.h"
#include "platform/wnd.h"

namespace {

constexpr char kNotAnInteger[] = "Geben Sie eine ganze Zahl ein.";
// Of a longer text only this much is read.
constexpr int kReadCharacters = 63;

bool isBlank(char character) {
    return std::isspace(static_cast<unsigned char>(character)) != 0;
}

bool isDigit(char character) {
    return character >= '0' && character <= '9';
}

// The first number of the text, the way formatted input of "%d" reads it;
// false when the text does not start with one.
bool readInteger(const char* text, int* value) {
    while (isBlank(*text)) {
        ++text;
    }
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+') {
        ++text;
    }
    if (!isDigit(*text)) {
        return false;
    }
    // Stops growing one step past the 32-bit range, so it cannot overflow.
    constexpr std::int64_t kBeyondRange = std::int64_t{std::numeric_limits<int>::max()} + 2;
    std::int64_t magnitude = 0;
    for (; isDigit(*text); ++text) {
        if (magnitude < kBeyondRange) {
            magnitude = magnitude * 10 + (*text - '0');
        }
    }
    const std::int64_t number = negative ? -magnitude : magnitude;
    if (number > std::numeric_limits<int>::max()) {
        *value = std::numeric_limits<int>::max();
    } else if (number < std::numeric_limits<int>::min()) {
        *value = std::numeric_limits<int>::min();
    } else {
        *value = static_cast<int>(number);
    }
    return true;
}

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
