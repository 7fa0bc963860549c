#pragma once

// Inside the platform layer only: the controls of a dialog template as Qt
// widgets. A push button reports BN_CLICKED and an up-down control
// UDN_DELTAPOS to the dialog; an edit field takes EM_SETSEL and a button
// BM_CLICK.

#include <QRect>

#include "platform/api/dialog_template.h"

class QWidget;

namespace platform {

class DialogWindow;

// The widget property that holds a control's identifier, which GetDlgItem
// looks up.
constexpr const char* kControlIdProperty = "controlId";

// Creates, places and registers the control; nullptr for a class it does not
// know.
QWidget* createControl(DialogWindow* dialog, const ControlTemplate& control, const QRect& geometry);

}  // namespace platform
