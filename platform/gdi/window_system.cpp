#include "platform/gdi/window_system.h"

#include <QApplication>
#include <QStyle>

#include "platform/gdi/gdi_state.h"
#include "platform/windows/windows_state.h"

namespace platform {

WindowSystem::WindowSystem() {
    QStyle* style = QApplication::setStyle(QStringLiteral("Windows"));
    if (style != nullptr) {
        QApplication::setPalette(style->standardPalette());
    }
    QApplication::setQuitOnLastWindowClosed(false);
    makeWindowsState();
    makeGdiState();
}

// The windows go first: until they have gone they may still hold device
// contexts and paint into them.
WindowSystem::~WindowSystem() {
    releaseWindowsState();
    releaseGdiState();
}

}  // namespace platform
