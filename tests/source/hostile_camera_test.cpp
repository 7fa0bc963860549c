// Network cameras that send too much, or send a password on: servers of the
// test's own on 127.0.0.1, each bounded in time.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "hostile_http_server.h"
#include "source/internal/frame_size_limit.h"
#include "source/live_source.h"
#include "tests/scan/test_recordings.h"

namespace {

using std::chrono::steady_clock;

constexpr char kBoundary[] = "picture";
constexpr std::chrono::seconds kLongestWait{20};

// The process's peak memory so far, in kilobytes.
long peakKilobytes() {
    rusage self{};
    return ::getrusage(RUSAGE_SELF, &self) == 0 ? self.ru_maxrss : 0;
}

// What a bounded stream may add to the peak: the picture held up to the
// limit, the frames in flight, and a sanitizer's quarantine of freed memory.
// An unbounded one grows by all that it is sent, gigabytes in these tests.
constexpr long kMostAddedKilobytes = 8 * (frame_source::kLargestPictureBytes >> 10);

class HeardOutages : public frame_source::OutageListener {
  public:
    void sourceLost(const std::string&, const std::string& reason) override {
        reasons.push_back(reason);
    }
    void sourceBack(const std::string&) override {}

    std::vector<std::string> reasons;
};

// Takes frames as brelk's tick does until the source is lost, or the
// longest wait is over.
void watchUntilTheFirstOutage(frame_source::LiveSource& source, const HeardOutages& heard) {
    const auto end = steady_clock::now() + kLongestWait;
    while (heard.reasons.empty() && steady_clock::now() < end) {
        source.takeNewFrame(std::chrono::milliseconds(40));
    }
}

std::string multipartHead() {
    return std::string("HTTP/1.0 200 OK\r\nContent-Type: multipart/x-mixed-replace;boundary=") +
           kBoundary + "\r\n\r\n";
}

std::string part(const std::string& picture) {
    return std::string("--") + kBoundary +
           "\r\nContent-Type: image/jpeg\r\nContent-Length: " + std::to_string(picture.size()) +
           "\r\n\r\n" + picture + "\r\n";
}

// One good picture, then one that never ends: `head` and then bytes
// without a boundary, until the client goes or kLongestWait has passed.
HostileHttpServer::Script goodPictureThen(const std::string& head) {
    return [head](const std::string&, const HostileHttpServer::Send& send) {
        if (!send(multipartHead() + part(smallJpegPicture()) + head)) {
            return;
        }
        const std::string block(1 << 20, '\x55');
        const auto end = steady_clock::now() + kLongestWait;
        while (steady_clock::now() < end && send(block)) {
        }
    };
}

struct EndlessCase {
    const char* name;
    std::string head;
};

void PrintTo(const EndlessCase& c, std::ostream* os) {
    *os << c.name;
}

class EndlessPicture : public ::testing::TestWithParam<EndlessCase> {};

TEST_P(EndlessPicture, DropsTheConnectionWithAReasonAtTheLimit) {
    ASSERT_FALSE(smallJpegPicture().empty());
    const long peakBefore = peakKilobytes();
    HostileHttpServer camera(goodPictureThen(GetParam().head));
    HeardOutages heard;
    // The part's limit is what is held here: under the sanitizers 64 MB can
    // take longer to arrive than the default stall limit, which must not
    // come first.
    const std::chrono::seconds stallPastTheWait{2 * kLongestWait};
    frame_source::LiveSource source(frame_source::SourceName::uri(camera.uri()), &heard,
                                    stallPastTheWait);
    ASSERT_TRUE(source.open()) << source.failure();

    const auto end = steady_clock::now() + kLongestWait;
    watchUntilTheFirstOutage(source, heard);
    ASSERT_EQ(heard.reasons.size(), 1u)
        << "still watching after " << camera.bytesSent() << " bytes";
    EXPECT_EQ(heard.reasons[0], "a picture of the stream runs past 64 MB without an end");
    while (!camera.clientLeft() && steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(camera.clientLeft()) << "the connection stayed open";

    EXPECT_LT(peakKilobytes() - peakBefore, kMostAddedKilobytes)
        << "kilobytes added, after " << camera.bytesSent() << " bytes sent";
}

INSTANTIATE_TEST_SUITE_P(
    Parts, EndlessPicture,
    ::testing::Values(
        EndlessCase{"NoBoundary",
                    std::string("--") + kBoundary + "\r\nContent-Type: image/jpeg\r\n\r\n\xff\xd8"},
        EndlessCase{"LengthPastTheLimit",
                    std::string("--") + kBoundary +
                        "\r\nContent-Type: image/jpeg\r\nContent-Length: 4000000000\r\n\r\n"}),
    [](const ::testing::TestParamInfo<EndlessCase>& info) { return info.param.name; });

// The decoder would take gigabytes for it and the converter more.
TEST(OversizedPicture, IsRefusedBeforeItIsDecoded) {
    ASSERT_FALSE(smallJpegPicture().empty());
    const std::string huge = jpegDeclaringSize(smallJpegPicture(), 30000, 30000);
    const long peakBefore = peakKilobytes();
    HostileHttpServer camera([huge](const std::string&, const HostileHttpServer::Send& send) {
        if (!send(multipartHead() + part(smallJpegPicture()))) {
            return;
        }
        const auto end = steady_clock::now() + kLongestWait;
        while (steady_clock::now() < end && send(part(huge))) {
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
        }
    });
    HeardOutages heard;
    frame_source::LiveSource source(frame_source::SourceName::uri(camera.uri()), &heard);
    ASSERT_TRUE(source.open()) << source.failure();

    watchUntilTheFirstOutage(source, heard);
    ASSERT_EQ(heard.reasons.size(), 1u);
    EXPECT_EQ(heard.reasons[0].rfind("frames of 30000x30000 pixels, larger than brelk takes", 0),
              0u)
        << heard.reasons[0];
    EXPECT_LT(peakKilobytes() - peakBefore, kMostAddedKilobytes) << "kilobytes added";
}

// Opens `withLogin`, whose camera redirects to `other`, which asks for a
// login: it must get none, and the reason must say why.
void expectNoLoginSentOn(const std::string& withLogin, const HostileHttpServer& other) {
    HeardOutages heard;
    frame_source::LiveSource source(frame_source::SourceName::uri(withLogin), &heard);

    EXPECT_FALSE(source.open());
    for (const std::string& request : other.requests()) {
        EXPECT_EQ(request.find("Authorization"), std::string::npos) << request;
    }
    ASSERT_EQ(heard.reasons.size(), 1u);
    EXPECT_EQ(heard.reasons[0].rfind("the camera sends on to another address", 0), 0u)
        << heard.reasons[0];
}

// The camera sends the client on to another port, which asks for a login.
TEST(RedirectedCamera, HttpGetsNoPasswordAndTheReasonSaysWhy) {
    HostileHttpServer other([](const std::string&, const HostileHttpServer::Send& send) {
        send(
            "HTTP/1.0 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"cam\"\r\n"
            "Content-Length: 0\r\n\r\n");
    });
    const std::string otherUri = other.uri();
    HostileHttpServer camera([otherUri](const std::string&, const HostileHttpServer::Send& send) {
        send("HTTP/1.0 302 Found\r\nLocation: " + otherUri + "\r\nContent-Length: 0\r\n\r\n");
    });
    const std::string uri = camera.uri();
    const std::string withLogin =
        "http://admin:password@" + uri.substr(std::string("http://").size());
    expectNoLoginSentOn(withLogin, other);
}

// RTSP answers carry the number of the request they answer.
std::string sequenceOf(const std::string& request) {
    const std::size_t at = request.find("CSeq:");
    if (at == std::string::npos) {
        return "0";
    }
    const std::size_t end = request.find("\r\n", at);
    return request.substr(at + 5, end - at - 5);
}

TEST(RedirectedCamera, RtspGetsNoPasswordAndTheReasonSaysWhy) {
    HostileHttpServer other([](const std::string& request, const HostileHttpServer::Send& send) {
        send("RTSP/1.0 401 Unauthorized\r\nCSeq:" + sequenceOf(request) +
             "\r\nWWW-Authenticate: Basic realm=\"cam\"\r\n\r\n");
    });
    const std::string otherUri = "rtsp://127.0.0.1:" + std::to_string(other.port()) + "/live";
    HostileHttpServer camera(
        [otherUri](const std::string& request, const HostileHttpServer::Send& send) {
            send("RTSP/1.0 302 Moved Temporarily\r\nCSeq:" + sequenceOf(request) +
                 "\r\nLocation: " + otherUri + "\r\n\r\n");
        });
    const std::string withLogin =
        "rtsp://admin:password@127.0.0.1:" + std::to_string(camera.port()) + "/live";
    expectNoLoginSentOn(withLogin, other);
}

// A camera that sends the client on to itself: a few redirects are followed,
// then one line names the loop, and the retries back off instead of
// connecting again and again.
struct RedirectLoopCase {
    const char* name;
    std::function<std::string(const std::string& request, const std::string& self)> answer;
    std::string scheme;
    bool withLogin;
    std::size_t connectionsAnAttempt;
};

void PrintTo(const RedirectLoopCase& c, std::ostream* os) {
    *os << c.name;
}

class RedirectLoop : public ::testing::TestWithParam<RedirectLoopCase> {};

TEST_P(RedirectLoop, IsNamedOnceAndRetriedWithBackOff) {
    const RedirectLoopCase& loop = GetParam();
    std::string self;
    HostileHttpServer camera(
        [&self, &loop](const std::string& request, const HostileHttpServer::Send& send) {
            send(loop.answer(request, self));
        });
    const std::string place = "127.0.0.1:" + std::to_string(camera.port()) + "/live";
    self = loop.scheme + "://" + place;
    const std::string login = loop.withLogin ? "admin:password@" : "";
    HeardOutages heard;
    frame_source::LiveSource source(
        frame_source::SourceName::uri(loop.scheme + "://" + login + place), &heard);

    const auto start = steady_clock::now();
    EXPECT_FALSE(source.open());
    EXPECT_LT(steady_clock::now() - start, std::chrono::seconds(4)) << "the loop was not seen";
    const auto end = start + std::chrono::seconds(9);
    while (steady_clock::now() < end) {
        source.takeNewFrame(std::chrono::milliseconds(40));
    }
    // The test server's one connection at a time may fail an attempt
    // otherwise; the loop is not said at each retry.
    const auto namingTheLoop =
        std::count_if(heard.reasons.begin(), heard.reasons.end(), [&self](const std::string& r) {
            return r.find("the camera redirects in a loop: ") == 0 &&
                   r.find(self) != std::string::npos;
        });
    // Three attempts: said at each, it would be three lines; a failure in
    // between may bring it back once.
    EXPECT_GE(namingTheLoop, 1) << ::testing::PrintToString(heard.reasons);
    EXPECT_LE(namingTheLoop, 2) << ::testing::PrintToString(heard.reasons);
    // Attempts at 0, 2 and 6 s, each following a few redirects (libsoup
    // follows 20).
    EXPECT_LE(camera.requests().size(), 3 * loop.connectionsAnAttempt);
}

std::string httpRedirect(const std::string&, const std::string& self) {
    return "HTTP/1.0 302 Found\r\nLocation: " + self + "\r\nContent-Length: 0\r\n\r\n";
}

std::string rtspRedirect(const std::string& request, const std::string& self) {
    return "RTSP/1.0 302 Moved Temporarily\r\nCSeq:" + sequenceOf(request) +
           "\r\nLocation: " + self + "\r\n\r\n";
}

INSTANTIATE_TEST_SUITE_P(
    Cameras, RedirectLoop,
    ::testing::Values(RedirectLoopCase{"Http", httpRedirect, "http", false, 21},
                      RedirectLoopCase{"Rtsp", rtspRedirect, "rtsp", false, 14},
                      RedirectLoopCase{"RtspWithLogin", rtspRedirect, "rtsp", true, 14}),
    [](const ::testing::TestParamInfo<RedirectLoopCase>& info) { return info.param.name; });

}  // namespace
