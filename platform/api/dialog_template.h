#pragma once

// A dialog window described as data: window styles, caption, font, place and
// client size in dialog units, and its controls in template order, which is
// also the tab order. Free of Qt.

#include <vector>

#include "platform/api/win_types.h"

// Controls that are never addressed carry this identifier.
constexpr int IDC_STATIC = -1;

struct ControlTemplate {
    int id;
    // "Button", "Edit", "Static" or "msctls_updown32".
    const char* className;
    const char* text;
    int x;
    int y;
    int width;
    int height;
    // Besides WS_CHILD and WS_VISIBLE, which every control has.
    DWORD style;
};

struct DialogTemplate {
    int id;
    DWORD style;
    const char* caption;
    const char* fontName;
    int fontPoints;
    // From the screen's upper-left corner, or from the owner's client area
    // for a window with an owner.
    int x;
    int y;
    int width;
    int height;
    std::vector<ControlTemplate> controls;
};

// Makes a template known under its id for the life of the process; a
// resource file keeps one of these beside each template.
class DialogTemplateRegistration {
  public:
    explicit DialogTemplateRegistration(const DialogTemplate& dialogTemplate);
};

// nullptr when no template has that id.
const DialogTemplate* findDialogTemplate(int id);
