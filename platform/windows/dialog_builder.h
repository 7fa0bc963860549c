#pragma once

// Inside the platform layer only: the window of a dialog template.

#include "platform/api/dialog_template.h"

class QWidget;

namespace platform {

class DialogWindow;

// The window with its controls, placed from the owner's client area or, with
// no owner, from the screen's corner and moved onto the screen, and not yet
// shown; nullptr when the template names a control class that does not
// exist.
DialogWindow* buildDialogWindow(const DialogTemplate& dialogTemplate, QWidget* owner);

}  // namespace platform
