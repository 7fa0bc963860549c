// The whole program is tested headless on Qt's offscreen platform. The
// program keeps its state in static storage for its whole run, so every test
// needs a fresh process; CTest runs each test on its own.

#include <gtest/gtest.h>

#include <QApplication>

#include "platform/windows/window_system.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const platform::WindowSystem windowSystem;
    return RUN_ALL_TESTS();
}
