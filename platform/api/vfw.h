#pragma once

// The capture window: a child window that shows the frames it grabs from a
// camera and saves the one it holds as a bitmap file. It is driven by the
// messages below through SendMessageA. Free of Qt.

#include "platform/api/win_types.h"

constexpr UINT WM_CAP_START = WM_USER;
// wParam: driver index, 0 for the first camera. Non-zero once the camera
// delivers frames.
constexpr UINT WM_CAP_DRIVER_CONNECT = WM_CAP_START + 10;
// lParam: the file name as an 8-bit string. An existing file is never
// replaced. TRUE once the file is written, CAP_FILE_TAKEN when a file of that
// name is there, FALSE when it could not be written, with the errno value
// of the failure in GetLastError(). A name in the working
// folder of the window's creation goes into that folder also after it has
// been renamed.
constexpr UINT WM_CAP_FILE_SAVEDIBA = WM_CAP_START + 25;
constexpr LRESULT CAP_FILE_TAKEN = -1;
// Takes the camera's newest frame and shows it. Non-zero while the camera runs.
constexpr UINT WM_CAP_GRAB_FRAME = WM_CAP_START + 60;

// A capture window at (x, y) in the parent's client area; nullptr when the
// parent is no window.
HWND capCreateCaptureWindowA(LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                             HWND parent, int id);
