/*
 * Builds the widgets for a dialog template's controls from a table of class names and wires each
 * to the window-message layer. Every control gets a handle through registerWindow, with a
 * procedure for the messages it answers, and carries its identifier in a widget property. Button
 * clicks and up-down steps are turned into WM_COMMAND and WM_NOTIFY messages sent to the dialog's
 * handle.
 */
#include "platform/windows/controls.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstring>

#include "platform/windows/dialog_window.h"
#include "platform/windows/updown_control.h"
#include "platform/windows/window_registry.h"

namespace platform {
namespace {

// Tab stops take the focus by Tab (which the dialog moves itself) and by a
// click; other fields and buttons by a click only.
Qt::FocusPolicy focusPolicyOf(DWORD style) {
    // StrongFocus includes Qt's tab focus bit, which the dialog's own tab-stop search looks for;
    // ClickFocus lacks it.
    return (style & WS_TABSTOP) != 0 ? Qt::StrongFocus : Qt::ClickFocus;
}

LRESULT buttonProcedure(QPushButton* button, UINT message) {
    // Only BM_CLICK does anything; every other message answers 0.
    if (message == BM_CLICK) {
        button->click();
    }
    return 0;
}

// wParam is where the selection starts, lParam where it ends; an end of -1
// selects to the end of the text and a start of -1 selects nothing.
LRESULT editProcedure(QLineEdit* field, UINT message, WPARAM start, LPARAM end) {
    if (message != EM_SETSEL) {
        return 0;
    }
    const int from = static_cast<int>(start);
    // For the text "abc", start 0 and end -1 give from 0 and to 3, so setSelection(0, 3) selects
    // all of it.
    const int to = end < 0 ? field->text().size() : static_cast<int>(end);
    if (from < 0) {
        field->deselect();
    } else {
        field->setSelection(from, to - from);
    }
    return 0;
}

QWidget* createButton(DialogWindow* dialog, const ControlTemplate& control) {
    auto* button = new QPushButton(QString::fromLatin1(control.text), dialog);
    // Keeps Qt from making the button the default when it takes the focus, leaving Enter to the
    // dialog's message filter.
    button->setAutoDefault(false);
    button->setFocusPolicy(focusPolicyOf(control.style));
    const HWND handle = registerWindow(button, [button](UINT message, WPARAM, LPARAM) {
        return buttonProcedure(button, message);
    });
    const int id = control.id;
    // The dialog is the connection's context, so the connection ends when the dialog is destroyed;
    // the message carries the identifier in the low word and BN_CLICKED in the high word, with the
    // button's handle in lParam.
    QObject::connect(button, &QPushButton::clicked, dialog, [dialog, handle, id] {
        sendToWindow(dialog->handle(), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                     reinterpret_cast<LPARAM>(handle));
    });
    return button;
}

QWidget* createEdit(DialogWindow* dialog, const ControlTemplate& control) {
    auto* field = new QLineEdit(QString::fromLatin1(control.text), dialog);
    field->setFrame((control.style & WS_BORDER) != 0);
    field->setFocusPolicy(focusPolicyOf(control.style));
    registerWindow(field, [field](UINT message, WPARAM wParam, LPARAM lParam) {
        return editProcedure(field, message, wParam, lParam);
    });
    return field;
}

QWidget* createStatic(DialogWindow* dialog, const ControlTemplate& control) {
    auto* label = new QLabel(QString::fromLatin1(control.text), dialog);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Static text answers no messages, so it gets an empty procedure.
    registerWindow(label, WindowProcedure());
    return label;
}

QWidget* createUpDown(DialogWindow* dialog, const ControlTemplate& control) {
    auto* upDown = new UpDownControl(dialog);
    const HWND handle = registerWindow(upDown, WindowProcedure());
    const int id = control.id;
    upDown->setStepHandler([dialog, handle, id](int delta) {
        // The header names the control's handle, identifier and UDN_DELTAPOS; the position is left
        // 0 and delta carries the step.
        NMUPDOWN notification{
            {handle, static_cast<UINT_PTR>(id), static_cast<UINT>(UDN_DELTAPOS)}, 0, delta};
        // lParam points at a record on this stack frame, so it is only valid until the handler
        // returns.
        sendToWindow(dialog->handle(), WM_NOTIFY, static_cast<WPARAM>(id),
                     reinterpret_cast<LPARAM>(&notification));
    });
    return upDown;
}

}  // namespace

QWidget* createControl(DialogWindow* dialog, const ControlTemplate& control,
                       const QRect& geometry) {
    using Create = QWidget* (*)(DialogWindow*, const ControlTemplate&);
    struct ControlClass {
        const char* name;
        Create create;
    };
    static const ControlClass kClasses[] = {
        {"Button", createButton},
        {"Edit", createEdit},
        {"Static", createStatic},
        {"msctls_updown32", createUpDown},
    };
    for (const ControlClass& controlClass : kClasses) {
        // Names must match exactly, case included.
        if (std::strcmp(controlClass.name, control.className) == 0) {
            QWidget* widget = controlClass.create(dialog, control);
            // The identifier property is set on every created widget here, so GetDlgItem finds the
            // control by it.
            widget->setProperty(kControlIdProperty, control.id);
            widget->setGeometry(geometry);
            return widget;
        }
    }
    // Unknown class names give nullptr, which buildDialogWindow treats as a failed build.
    return nullptr;
}

}  // namespace platform
