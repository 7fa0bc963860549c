#include <gtest/gtest.h>

#include <QApplication>

#include "platform/windows/window_system.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const platform::WindowSystem windowSystem;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
