/*
 * Applies Qt's Windows style with its standard palette and keeps the application running when its
 * last window closes.
 */
#include "platform/windows/startup.h"

#include <QApplication>
#include <QStyle>

namespace platform {

void prepareWindowSystem() {
    QStyle* style = QApplication::setStyle(QStringLiteral("Windows"));
    if (style != nullptr) {
        QApplication::setPalette(style->standardPalette());
    }
    QApplication::setQuitOnLastWindowClosed(false);
}

}  // namespace platform
