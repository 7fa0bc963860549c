#include "platform/windows/key_codes.h"

namespace platform {
namespace {

struct KeyPair {
    int qtKey;
    UINT virtualKey;
};

constexpr KeyPair kNamedKeys[] = {
    {Qt::Key_Backspace, VK_BACK},  {Qt::Key_Tab, VK_TAB},       {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},   {Qt::Key_Enter, VK_RETURN},  {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},      {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},     {Qt::Key_End, VK_END},       {Qt::Key_Home, VK_HOME},
    {Qt::Key_Left, VK_LEFT},       {Qt::Key_Up, VK_UP},         {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},       {Qt::Key_Delete, VK_DELETE},
};

constexpr int kFunctionKeys = 12;

}  // namespace

UINT virtualKeyOf(int qtKey) {
    // Digits and letters have the same codes in both.
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)) {
        return static_cast<UINT>(qtKey);
    }
    if (qtKey >= Qt::Key_F1 && qtKey < Qt::Key_F1 + kFunctionKeys) {
        return VK_F1 + static_cast<UINT>(qtKey - Qt::Key_F1);
    }
    for (const KeyPair& pair : kNamedKeys) {
        if (pair.qtKey == qtKey) {
            return pair.virtualKey;
        }
    }
    return 0;
}

int qtKeyOf(UINT virtualKey) {
    const int code = static_cast<int>(virtualKey);
    if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z')) {
        return code;
    }
    if (virtualKey >= VK_F1 && virtualKey < VK_F1 + kFunctionKeys) {
        return Qt::Key_F1 + static_cast<int>(virtualKey - VK_F1);
    }
    for (const KeyPair& pair : kNamedKeys) {
        if (pair.virtualKey == virtualKey) {
            return pair.qtKey;
        }
    }
    return Qt::Key_unknown;
}

}  // namespace platform
