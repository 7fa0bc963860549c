#pragma once

// Inside the platform layer only: Qt's key codes and the virtual key codes
// of the window messages.

#include <Qt>

#include "platform/api/win_types.h"

namespace platform {

// The keys whose codes differ between the two; digits and letters have the
// same codes in both, and the function keys follow each other in both.
struct KeyPair {
    int qtKey;
    UINT virtualKey;
};

inline constexpr KeyPair kNamedKeys[] = {
    {Qt::Key_Backspace, VK_BACK},  {Qt::Key_Tab, VK_TAB},       {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},   {Qt::Key_Enter, VK_RETURN},  {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},      {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},     {Qt::Key_End, VK_END},       {Qt::Key_Home, VK_HOME},
    {Qt::Key_Left, VK_LEFT},       {Qt::Key_Up, VK_UP},         {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},       {Qt::Key_Delete, VK_DELETE},
};

inline constexpr int kFunctionKeys = 12;

// 0 for a key without a virtual key code.
UINT virtualKeyOf(int qtKey);

}  // namespace platform
