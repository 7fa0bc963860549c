// Windows are tested headless, on Qt's offscreen platform, with the look the
// program gets.

#include <gtest/gtest.h>

#include <QApplication>

#include "platform/startup.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    platform::prepareWindowSystem();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
