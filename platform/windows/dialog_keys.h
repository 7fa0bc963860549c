#pragma once

// Inside the platform layer only: keys pressed in a dialog window take the
// way of the window messages before Qt's controls see them. The dialog's
// message filter comes first (Esc, Enter and Tab by default); keys it leaves
// go to the dialog as WM_KEYDOWN when no control has the focus, and F1 asks
// for help; the rest are the controls' own.

#include <Qt>

namespace platform {

// The modifiers held with the key whose messages are running, if any.
struct KeyInHand {
    bool present = false;
    Qt::KeyboardModifiers modifiers;
};

// Once while the window system runs; every dialog window calls it.
void installDialogKeys();
// The modifier keys held with the key being handled.
Qt::KeyboardModifiers heldModifiers();

}  // namespace platform
