// Cameras that keep the program waiting: one that falls silent on an open
// connection, one that refuses the login until it is told otherwise, and
// ones whose reply never ends. Each is said and tried again in time, and a
// refused login is tried ever less often.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "hostile_http_server.h"
#include "scripted_rtsp_camera.h"
#include "source/live_source.h"

namespace {

using std::chrono::steady_clock;

constexpr std::chrono::seconds kStallLimit{2};
// What a loaded machine adds to a bound.
constexpr std::chrono::milliseconds kSlack{1500};

class HeardOutages : public frame_source::OutageListener {
  public:
    void sourceLost(const std::string&, const std::string& reason) override {
        events.push_back("lost: " + reason);
        lostAt.push_back(steady_clock::now());
    }
    void sourceLostForLonger(const std::string&, const std::string& reason) override {
        events.push_back("lost for longer: " + reason);
        lostAt.push_back(steady_clock::now());
    }
    void sourceBack(const std::string&) override { events.push_back("back"); }

    std::vector<std::string> events;
    std::vector<steady_clock::time_point> lostAt;
};

// Takes frames as a program's ticks do until `done` or `limit` has passed.
template <typename Done>
void watchUntil(frame_source::LiveSource& source, steady_clock::duration limit, Done done) {
    const auto end = steady_clock::now() + limit;
    while (!done() && steady_clock::now() < end) {
        source.takeNewFrame(std::chrono::milliseconds(40));
    }
}

TEST(StalledCamera, SilenceOnAnOpenConnectionIsSaidAndTriedAgainWithinTheLimitAndTwoSeconds) {
    RtspCameraBehaviour behaviour;
    behaviour.framesBeforeSilence = 25;
    ScriptedRtspCamera camera(behaviour);
    HeardOutages heard;
    frame_source::LiveSource source(frame_source::SourceName::uri(camera.uri()), &heard,
                                    kStallLimit);
    ASSERT_TRUE(source.open()) << source.failure();

    steady_clock::time_point lastFrame = steady_clock::now();
    const auto end = lastFrame + std::chrono::seconds(20);
    while (heard.events.empty() && steady_clock::now() < end) {
        if (source.takeNewFrame(std::chrono::milliseconds(40))) {
            lastFrame = steady_clock::now();
        }
    }
    ASSERT_EQ(heard.events.size(), 1u);
    EXPECT_EQ(heard.events[0], "lost: no new picture for 2 seconds");
    EXPECT_LT(heard.lostAt[0] - lastFrame, kStallLimit + kSlack);

    // Tried again after the retry interval: a new connection, new frames.
    watchUntil(source, std::chrono::milliseconds(frame_source::kRetryInterval) + 2 * kSlack,
               [&heard] { return heard.events.size() > 1; });
    EXPECT_EQ(camera.connections(), 2);
    ASSERT_EQ(heard.events.size(), 2u);
    EXPECT_EQ(heard.events[1], "back");
}

TEST(StalledCamera, RefusedLoginIsSaidOnceAndTriedEverLessOftenUntilItIsTaken) {
    RtspCameraBehaviour behaviour;
    behaviour.asksForLogin = true;
    ScriptedRtspCamera camera(behaviour);
    HeardOutages heard;
    frame_source::LiveSource source(frame_source::SourceName::uri(camera.uriWithLogin()), &heard,
                                    kStallLimit);
    const auto start = steady_clock::now();
    EXPECT_FALSE(source.open());

    // Tries at 0, 2 and 6 s; a steady retry would have made four by 7 s.
    watchUntil(source, std::chrono::seconds(7), [] { return false; });
    EXPECT_EQ(camera.connections(), 3);
    ASSERT_EQ(heard.events.size(), 1u);
    EXPECT_EQ(heard.events[0],
              "lost for longer: wrong user or password: the camera refused the login");

    // The next try, at 14 s, finds the login taken.
    camera.refuseLogins(false);
    watchUntil(source, std::chrono::seconds(16) - (steady_clock::now() - start) + kSlack,
               [&heard] { return heard.events.size() > 1; });
    ASSERT_EQ(heard.events.size(), 2u);
    EXPECT_EQ(heard.events[1], "back");
}

// Replies that never end: headers a byte a second, or header lines without
// end. Each attempt is given up within its wait and the connection closed.
struct EndlessReplyCase {
    const char* name;
    const char* scheme;
    bool trickle;
};

void PrintTo(const EndlessReplyCase& c, std::ostream* os) {
    *os << c.name;
}

class EndlessReply : public ::testing::TestWithParam<EndlessReplyCase> {};

TEST_P(EndlessReply, IsAStallThatIsSaidAndTriedAgain) {
    const EndlessReplyCase& reply = GetParam();
    const std::string status = std::string(reply.scheme) == "rtsp" ? "RTSP/1.0" : "HTTP/1.0";
    HostileHttpServer camera(
        [&reply, status](const std::string&, const HostileHttpServer::Send& send) {
            if (!send(status + " 200 OK\r\n")) {
                return;
            }
            const auto end = steady_clock::now() + std::chrono::seconds(20);
            while (steady_clock::now() < end) {
                if (reply.trickle) {
                    std::this_thread::sleep_for(std::chrono::seconds(1));
                    if (!send("X")) {
                        return;
                    }
                } else if (!send("X-Filler: more and more\r\n")) {
                    return;
                }
            }
        });
    HeardOutages heard;
    const std::string uri =
        std::string(reply.scheme) + "://127.0.0.1:" + std::to_string(camera.port()) + "/live";
    frame_source::LiveSource source(frame_source::SourceName::uri(uri), &heard, kStallLimit);

    const auto start = steady_clock::now();
    EXPECT_FALSE(source.open());
    ASSERT_FALSE(heard.events.empty());
    EXPECT_EQ(heard.events[0].rfind("lost: no answer", 0), 0u) << heard.events[0];
    EXPECT_LT(heard.lostAt[0] - start, frame_source::kFirstFrameTimeout + kSlack);
    watchUntil(source, std::chrono::seconds(3), [&camera] { return camera.clientLeft(); });
    EXPECT_TRUE(camera.clientLeft()) << "the connection stayed open";

    // Tried again after 2 s, and that try given up in its turn.
    watchUntil(source, frame_source::kRetryInterval + frame_source::kFirstFrameTimeout + 2 * kSlack,
               [&camera] { return camera.requests().size() >= 3; });
    EXPECT_GE(camera.requests().size(), 2u);
    EXPECT_LE(heard.events.size(), 2u) << ::testing::PrintToString(heard.events);
}

INSTANTIATE_TEST_SUITE_P(Cameras, EndlessReply,
                         ::testing::Values(EndlessReplyCase{"HttpTrickle", "http", true},
                                           EndlessReplyCase{"HttpEndlessHeaders", "http", false},
                                           EndlessReplyCase{"RtspTrickle", "rtsp", true},
                                           EndlessReplyCase{"RtspEndlessHeaders", "rtsp", false}),
                         [](const ::testing::TestParamInfo<EndlessReplyCase>& info) {
                             return info.param.name;
                         });

}  // namespace
