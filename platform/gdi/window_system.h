#pragma once

// The window system while it runs, from after the Qt application object is
// made until before it goes. Starting sets the classic, unthemed look of
// Qt's built-in "Windows" style with its grey palette, and no quitting when
// the last window closes, since the program ends when its modal run returns;
// ending closes the windows left open and releases every handle. Each
// library of the layer keeps its own state, which starting makes, the
// windows' first, and ending releases in the same order. Calls made before
// or after it fail as they do for a handle that is gone. Free of Qt.

namespace platform {

class WindowSystem {
  public:
    WindowSystem();
    ~WindowSystem();
    WindowSystem(const WindowSystem&) = delete;
    WindowSystem& operator=(const WindowSystem&) = delete;
};

}  // namespace platform
