// Why a network camera could not be watched, and when that is told, against
// cameras and dead ports of the test's own on 127.0.0.1.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mjpeg_test_server.h"
#include "rtsp_test_server.h"
#include "source/live_source.h"

namespace {

using std::chrono::steady_clock;

// The one picture colour passed to every camera's start; the tests here check only the outage
// lines heard, never what the frames show.
constexpr unsigned kGreen = 0x20c020;

// Every outage as the listener heard of it, as one line.
class HeardOutages : public frame_source::OutageListener {
  public:
    // Records a loss as "lost <source>: <reason>", so a test can check the start of the line with
    // one rfind and search the whole of it for a password.
    void sourceLost(const std::string& source, const std::string& reason) override {
        lines.push_back("lost " + source + ": " + reason);
    }
    void sourceBack(const std::string& source) override { lines.push_back("back " + source); }

    // Kept in the order heard; the tests count them to check that each change is told exactly
    // once.
    std::vector<std::string> lines;
};

std::string withLogin(const std::string& uri, const std::string& login) {
    const std::size_t authority = uri.find("://") + 3;
    return uri.substr(0, authority) + login + "@" + uri.substr(authority);
}

// The path is always "/live" on the loopback address, so only the port decides what, if anything,
// answers.
std::string loopbackUri(const char* scheme, int port) {
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(port) + "/live";
}

// One way for opening to fail; the reason is only the start expected after "lost <uri>: ", so any
// detail the source adds after it may vary.
struct ReasonCase {
    const char* name;
    // The URI to open; servers it needs stay up while the case runs.
    std::function<std::string(std::vector<std::unique_ptr<TestCameraServer>>& servers)> make;
    const char* reason;
};

// Makes gtest print a case by its name alone, not by the bytes of the struct and its
// std::function.
void PrintTo(const ReasonCase& c, std::ostream* os) {
    *os << c.name;
}

// A camera that asks for "viewer" and "right", offered `login`.
std::function<std::string(std::vector<std::unique_ptr<TestCameraServer>>&)> loginCamera(
    std::function<std::unique_ptr<TestCameraServer>()> make, const char* login) {
    // The returned builder pushes the camera into the test's own vector, so it keeps running while
    // the source opens; the login literals outlive the test.
    return [make, login](std::vector<std::unique_ptr<TestCameraServer>>& servers) {
        servers.push_back(make());
        servers.back()->requireLogin("viewer", "right");
        EXPECT_TRUE(servers.back()->start(kGreen));
        const std::string uri = servers.back()->uri();
        // An empty login gives the bare URI, so the camera is offered no credentials at all
        // instead of an empty user.
        return *login == '\0' ? uri : withLogin(uri, login);
    };
}

std::unique_ptr<TestCameraServer> rtspCamera() {
    return std::make_unique<RtspTestServer>();
}
std::unique_ptr<TestCameraServer> mjpegCamera() {
    return std::make_unique<MjpegTestServer>();
}

class ReasonTest : public ::testing::TestWithParam<ReasonCase> {};

TEST_P(ReasonTest, OneLineNamesTheSourceWithoutItsPasswordAndSaysWhy) {
    std::vector<std::unique_ptr<TestCameraServer>> servers;
    // Servers are declared before the source, so the source is destroyed first and never outlives
    // a camera it talks to.
    const std::string uri = GetParam().make(servers);
    HeardOutages heard;
    frame_source::LiveSource source(frame_source::SourceName::uri(uri), &heard);

    // No frame is taken, so the single line checked here must come from open itself, not from a
    // later retry.
    EXPECT_FALSE(source.open());
    EXPECT_EQ(source.state(), frame_source::LiveState::kAway);
    ASSERT_EQ(heard.lines.size(), 1u);
    const std::string shown = frame_source::withoutCredentials(uri);
    // rfind with position 0 matches only at the start, so this holds when the line begins with the
    // expected prefix.
    EXPECT_EQ(heard.lines[0].rfind("lost " + shown + ": " + GetParam().reason, 0), 0u)
        << heard.lines[0];
    // "secret" is every login's password offered here and "right" the camera's own; neither may
    // show anywhere in the line, details included.
    EXPECT_EQ(heard.lines[0].find("secret"), std::string::npos) << heard.lines[0];
    EXPECT_EQ(heard.lines[0].find("right"), std::string::npos) << heard.lines[0];
}

// The closed-port cases carry a login as well, so the password must be stripped even when no
// camera ever answers.
INSTANTIATE_TEST_SUITE_P(
    Cameras, ReasonTest,
    ::testing::Values(
        ReasonCase{"RtspPortClosed",
                   [](auto&) {
                       return withLogin(loopbackUri("rtsp", closedLoopbackPort()), "admin:secret");
                   },
                   "connection refused"},
        ReasonCase{"HttpPortClosed",
                   [](auto&) {
                       return withLogin(loopbackUri("http", closedLoopbackPort()), "admin:secret");
                   },
                   "connection refused"},
        ReasonCase{"RtspServerSilent",
                   [](auto&) { return loopbackUri("rtsp", silentLoopbackPort()); }, "no answer"},
        ReasonCase{"HttpServerSilent",
                   [](auto&) { return loopbackUri("http", silentLoopbackPort()); }, "no answer"},
        ReasonCase{"RtspWrongPassword", loginCamera(rtspCamera, "viewer:secret"),
                   "wrong user or password"},
        ReasonCase{"HttpWrongPassword", loginCamera(mjpegCamera, "viewer:secret"),
                   "wrong user or password"},
        ReasonCase{"RtspNoLogin", loginCamera(rtspCamera, ""),
                   "the camera asks for a user and password"},
        ReasonCase{"HttpNoLogin", loginCamera(mjpegCamera, ""),
                   "the camera asks for a user and password"}),
    [](const ::testing::TestParamInfo<ReasonCase>& info) { return info.param.name; });

// Takes frames as a program's ticks do until `done` holds, at most `limit`.
bool takeUntil(frame_source::LiveSource& source, const std::function<bool()>& done,
               std::chrono::seconds limit) {
    // Takes a frame before each look at done, and gives false once limit passes without done
    // holding.
    const auto end = steady_clock::now() + limit;
    while (steady_clock::now() < end) {
        source.takeNewFrame(std::chrono::milliseconds(40));
        if (done()) {
            return true;
        }
    }
    return false;
}

TEST(OutageTest, ToldOnceWhenTheCameraGoesAndOnceWhenItIsBack) {
    RtspTestServer camera;
    ASSERT_TRUE(camera.start(kGreen));
    HeardOutages heard;
    frame_source::LiveSource source(
        frame_source::SourceName::uri(withLogin(camera.uri(), "admin:secret")), &heard);
    // A clean open tells nothing, so the listener starts with no lines.
    ASSERT_TRUE(source.open()) << source.failure();
    EXPECT_TRUE(heard.lines.empty());

    camera.stop();
    ASSERT_TRUE(takeUntil(
        source, [&] { return source.state() == frame_source::LiveState::kAway; },
        std::chrono::seconds(10)));
    // The first line says that the stream ended, the first retry that
    // nothing listens; that is said once, not again for the retry after it.
    EXPECT_TRUE(takeUntil(
        source, [&] { return heard.lines.size() >= 2; }, std::chrono::seconds(15)));
    // Keeps taking for one more retry interval and a second, with done never true, so a retry that
    // told the refusal again would show as a third line.
    takeUntil(
        source, [] { return false; },
        std::chrono::duration_cast<std::chrono::seconds>(frame_source::kRetryInterval) +
            std::chrono::seconds(1));
    // Only the first line's prefix is checked, as the wording for the ended stream is not fixed;
    // the second line is matched whole.
    ASSERT_EQ(heard.lines.size(), 2u) << ::testing::PrintToString(heard.lines);
    EXPECT_EQ(heard.lines[0].rfind("lost " + camera.uri() + ": ", 0), 0u) << heard.lines[0];
    EXPECT_EQ(heard.lines[1],
              "lost " + camera.uri() + ": connection refused: nothing listens on that port");
    // The failure text stays set while the source is away and is empty again once it is back.
    EXPECT_FALSE(source.failure().empty());

    ASSERT_TRUE(camera.start(kGreen));
    ASSERT_TRUE(takeUntil(
        source, [&] { return source.state() == frame_source::LiveState::kRunning; },
        std::chrono::seconds(15)));
    // Coming back adds exactly one line, again naming the URI without its password.
    ASSERT_EQ(heard.lines.size(), 3u);
    EXPECT_EQ(heard.lines[2], "back " + camera.uri());
    EXPECT_EQ(source.failure(), "");
}

}  // namespace
