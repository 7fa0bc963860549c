#pragma once

// For tests only: driving windows without a person. Nothing in the program
// calls these, and no command line, setting or environment reaches them.
// Free of Qt.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/api/win_types.h"

namespace platform::testing {

// Bits for pressKey.
constexpr UINT kShift = 1;
constexpr UINT kControl = 2;
constexpr UINT kAlt = 4;

// The newest live dialog window built from the template; nullptr if none.
HWND findDialog(int templateId);
// Presses and releases the key in the window, where its focused control (or,
// with none, the window itself) receives it.
void pressKey(HWND window, UINT virtualKey, UINT modifiers = 0);
// The identifier of the control with the focus in the dialog, 0 with none.
int focusedControlId(HWND dialog);
std::string selectedText(HWND control);
void clickUpDownArrow(HWND dialog, int id, bool upper);
// Closes the window the way its close box does.
void closeWindow(HWND window);
// Runs the paints asked for so far at once, without waiting for the event
// loop; cheap when there are none.
void flushPaints();
// Whether a timer of the identifier, as SetTimer starts one, runs on the
// window.
bool hasTimer(HWND window, UINT_PTR id);
// Ends that timer; whether there was one.
bool stopTimer(HWND window, UINT_PTR id);
// The identifier of a dialog's control, 0 for a window that is none.
int controlIdOf(HWND control);
// Whether the window is shown, and the windows it lies in too.
bool isVisible(HWND window);
// The text of the dialog's control, up to 255 characters, and a new text in
// its place.
std::string controlText(HWND dialog, int id);
void setControlText(HWND dialog, int id, const char* text);
// Handles events until the condition holds or the time is up; whether it
// holds in the end.
bool processEventsUntil(const std::function<bool()>& condition, int timeoutMs);

// What the window shows, child windows included, top row first, each pixel
// as 0x00RRGGBB.
struct WindowPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};
WindowPixels readWindowPixels(HWND window);

}  // namespace platform::testing
