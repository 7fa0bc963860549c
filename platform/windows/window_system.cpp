/*
 * Sets the same style, palette and quit behaviour as prepareWindowSystem, and makes the shared
 * window system state, which the destructor releases again.
 */
#include "platform/windows/window_system.h"

#include <QApplication>
#include <QStyle>

#include "platform/windows/window_system_state.h"

namespace platform {

WindowSystem::WindowSystem() {
    QStyle* style = QApplication::setStyle(QStringLiteral("Windows"));
    if (style != nullptr) {
        QApplication::setPalette(style->standardPalette());
    }
    QApplication::setQuitOnLastWindowClosed(false);
    makeWindowSystemState();
}

WindowSystem::~WindowSystem() {
    releaseWindowSystemState();
}

}  // namespace platform
