// Windows are tested headless, on Qt's offscreen platform with one screen of
// 1920 x 1200 pixels, with the look the program gets. With --scaled the
// screen has two device pixels to each pixel of a window, as high-DPI
// screens have.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/test_screen.h"
#include "ui/program.h"

namespace {

bool scaledScreen = false;

std::filesystem::path writeScreenConfiguration(int devicePixelRatio) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("qt-tests-screen-" + std::to_string(getpid()) + ".json");
    std::ofstream(path) << R"({"screens": [{"name": "test", "x": 0, "y": 0, "width": 1920,)"
                        << R"( "height": 1200, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": )"
                        << devicePixelRatio << "}]}";
    return path;
}

}  // namespace

bool onScaledScreen() {
    return scaledScreen;
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    scaledScreen = std::any_of(argv + 1, argv + argc, [](const char* argument) {
        return std::strcmp(argument, "--scaled") == 0;
    });
    const std::filesystem::path screen = writeScreenConfiguration(scaledScreen ? 2 : 1);
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screen.string()).c_str());
    QApplication application(argc, argv);
    std::filesystem::remove(screen);
    useClassicLook();
    QApplication::setQuitOnLastWindowClosed(false);
    return RUN_ALL_TESTS();
}
