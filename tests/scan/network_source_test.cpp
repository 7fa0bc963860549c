// brelk-scan given a network camera that cannot be reached.

#include <string>

#include "test_camera_server.h"
#include "tests/scan/scan_run.h"

namespace {

using NetworkSourceTest = ScanTest;

// Nothing listens on the port, so the connection is refused; the error names the URI with the user
// and password taken out, and the password reaches standard output nowhere either.
TEST_F(NetworkSourceTest, FailureNamesTheCameraWithoutItsPasswordAndSaysWhy) {
    const std::string place = "127.0.0.1:" + std::to_string(closedLoopbackPort()) + "/live";

    const ScanRun run = scan({"--csv", "-", "rtsp://admin:secret@" + place});

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "brelk-scan: rtsp://" + place +
                           ": connection refused: nothing listens on that port\n");
    EXPECT_EQ(run.out.find("secret"), std::string::npos) << run.out;
}

}  // namespace
