#pragma once

// The camera as the program uses it: a capture window in the top-left corner
// of the main window's client area, and the screen behind it read back into
// rawImage.

#include "analysis/snapshot.h"
#include "platform/api/win_types.h"

struct CameraConnection {
    HWND capture;
    bool connected;
};

// Creates the 600 x 480 capture window in the main window and connects the
// first camera to it. On failure the window stays in place.
CameraConnection openCamera(HWND mainWindow);
// The capture window takes the camera's newest frame and shows it.
void grabFrame(HWND capture);
// The capture window writes the frame it shows as the due snapshot, a bitmap
// file, under the next free name where the due one is taken: an existing file
// is never replaced. A snapshot not written is said on standard error.
SaveOutcome saveFrame(HWND capture, const DueSnapshot& due);
// Copies the 600 x 480 pixels at the top-left of the main window's client area,
// as the screen shows them, into rawImage; a failed read-back leaves rawImage
// as it was.
void readBack(HWND mainWindow);
