#pragma once

// Sets up the window system once the Qt application object exists: the
// classic, unthemed look of Qt's built-in "Windows" style with its grey
// palette, and no quitting when the last window closes, since the program
// ends when its modal run returns. Free of Qt.

namespace platform {

void prepareWindowSystem();

}  // namespace platform
