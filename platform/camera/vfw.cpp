#include "platform/api/vfw.h"

#include <cerrno>
#include <system_error>

#include "platform/camera/capture_window.h"
#include "platform/windows/controls.h"
#include "platform/windows/last_error.h"
#include "platform/windows/window_registry.h"

namespace platform {
namespace {

LRESULT saveResult(const CaptureWindow* window, LPCSTR fileName) {
    if (fileName == nullptr) {
        setLastError(static_cast<DWORD>(EINVAL));
        return FALSE;
    }
    const std::error_code error = window->saveFrame(fileName);
    if (!error) {
        return TRUE;
    }
    if (error == std::errc::file_exists) {
        return CAP_FILE_TAKEN;
    }
    setLastError(static_cast<DWORD>(error.value()));
    return FALSE;
}

LRESULT captureWindowProcedure(CaptureWindow* window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CAP_DRIVER_CONNECT:
            return window->connectDriver(static_cast<int>(wParam)) ? TRUE : FALSE;
        case WM_CAP_GRAB_FRAME:
            return window->grabFrame() ? TRUE : FALSE;
        case WM_CAP_FILE_SAVEDIBA:
            return saveResult(window, reinterpret_cast<LPCSTR>(lParam));
        default:
            return 0;
    }
}

}  // namespace
}  // namespace platform

HWND capCreateCaptureWindowA(LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                             HWND parent, int id) {
    QWidget* parentWidget = platform::widgetOf(parent);
    if (parentWidget == nullptr) {
        return nullptr;
    }
    auto* window = new platform::CaptureWindow(parentWidget);
    window->setWindowTitle(QString::fromLocal8Bit(windowName == nullptr ? "" : windowName));
    window->setProperty(platform::kControlIdProperty, id);
    window->setGeometry(x, y, width, height);
    window->setVisible((style & WS_VISIBLE) != 0);
    return platform::registerWindow(window, [window](UINT message, WPARAM wParam, LPARAM lParam) {
        return platform::captureWindowProcedure(window, message, wParam, lParam);
    });
}
