// The page's HTTP endpoints on the real brelk-watch, watching the MJPEG test
// camera: what each serves, what it refuses, and that slow, oversized and
// many clients at once are held to their bounds while the tick goes on.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/repeat_until.h"
#include "tests/support/text_files.h"
#include "tests/web/http_exchange.h"
#include "tests/web/watched_page.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using Clock = std::chrono::steady_clock;

constexpr milliseconds kTick{40};

// The ticks that should have come in `elapsed`, less a margin for a loaded
// machine.
long ticksIn(Clock::duration elapsed) {
    return static_cast<long>(std::chrono::duration_cast<milliseconds>(elapsed) / kTick) / 2;
}

// A folder of the test's own, beside which the program's output lands.
std::string ownFolder() {
    const std::string folder = ::testing::TempDir() + "page-" + std::to_string(::getpid()) + "-" +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories(folder);
    return folder;
}

struct Served {
    const char* path;
    int status;
    const char* contentType;
};

TEST(PageEndpoints, ServeThePageTheFiguresThePictureAndTheSnapshotsByTheirNumber) {
    WatchedPage page;
    ASSERT_TRUE(page.ready()) << page.run().err();
    // The first analysis measures the grey camera against the black
    // background of the start.
    ASSERT_TRUE(
        pollUntil([&] { return page.stateDocument().find("\"number\":1") != std::string::npos; },
                  seconds(10)))
        << page.stateDocument();

    for (const Served& served : std::vector<Served>{
             {"/", 200, "text/html; charset=utf-8"},
             {"/index.html", 200, "text/html; charset=utf-8"},
             {"/page.css", 200, "text/css; charset=utf-8"},
             {"/page.js", 200, "text/javascript; charset=utf-8"},
             {"/state", 200, "application/json"},
             {"/picture.jpg", 200, "image/jpeg"},
             {"/snapshots/1", 200, "image/jpeg"},
             {"/snapshots/2", 404, "text/plain; charset=utf-8"},
             {"/favicon.ico", 404, "text/plain; charset=utf-8"},
         }) {
        const HttpAnswer answer = httpExchange(page.port(), getRequest(page.port(), served.path));
        EXPECT_EQ(answer.status, served.status) << served.path;
        EXPECT_EQ(answer.header("Content-Type"), served.contentType) << served.path;
        EXPECT_EQ(answer.header("X-Content-Type-Options"), "nosniff") << served.path;
        EXPECT_NE(answer.header("Content-Security-Policy").find("default-src 'none'"),
                  std::string::npos)
            << served.path;
    }

    const HttpAnswer picture = httpExchange(page.port(), getRequest(page.port(), "/picture.jpg"));
    ASSERT_GE(picture.body.size(), 4u);
    EXPECT_EQ(picture.body.substr(0, 2), "\xff\xd8");
    const HttpAnswer snapshot = httpExchange(page.port(), getRequest(page.port(), "/snapshots/1"));
    EXPECT_EQ(snapshot.body, contentOf(page.folder() + "/snaps/xx1.jpg"));

    const std::string state = page.stateDocument();
    EXPECT_NE(
        state.find("\"source\":{\"name\":\"" + page.camera().uri() + "\",\"state\":\"watching\""),
        std::string::npos)
        << state;
    EXPECT_NE(state.find("\"band\":{\"top\":99,\"bottom\":139,\"width\":600,\"zoneWidth\":24}"),
              std::string::npos)
        << state;
    EXPECT_NE(state.find("\"threshold\":50000"), std::string::npos) << state;
}

TEST(PageEndpoints, RefuseTraversalOtherMethodsAndOtherHostNames) {
    WatchedPage page;
    ASSERT_TRUE(page.ready()) << page.run().err();
    const int port = page.port();
    // Nothing under these names may come from the file system.
    for (const char* path :
         {"/../../../../etc/passwd", "/%2e%2e/%2e%2e/%2e%2e/etc/passwd",
          "/%2E%2E%2F%2E%2E%2Fetc%2Fpasswd", "/snapshots/..%2f..%2fetc%2fpasswd",
          "/snapshots/%2e%2e", "/snapshots/1/../../../etc/passwd", "/snapshots/0", "/snapshots/-1",
          "/snapshots/01", "/snapshots/99999999999", "/snapshots/1%00", "/snaps/xx1.jpg",
          "//etc/passwd", "/page.js/..", "/.%2e/.%2e/etc/passwd", "/%c0%ae%c0%ae/etc/passwd"}) {
        const HttpAnswer answer = httpExchange(port, getRequest(port, path));
        EXPECT_TRUE(answer.status == 404 || answer.status == 400) << path << ": " << answer.status;
        EXPECT_EQ(answer.body.find("root:"), std::string::npos) << path;
        EXPECT_EQ(answer.body.find("BM"), std::string::npos) << path;
    }
    for (const char* method : {"POST", "PUT", "DELETE", "PATCH", "OPTIONS"}) {
        const HttpAnswer answer =
            httpExchange(port, std::string(method) + " /state HTTP/1.1\r\nHost: 127.0.0.1:" +
                                   std::to_string(port) + "\r\nContent-Length: 2\r\n\r\n{}");
        EXPECT_EQ(answer.status, 405) << method;
        EXPECT_EQ(answer.header("Allow"), "GET, HEAD") << method;
    }
    // A page of another site, reached through a name that it made point here.
    EXPECT_EQ(httpExchange(port, "GET /state HTTP/1.1\r\nHost: attacker.example:" +
                                     std::to_string(port) + "\r\n\r\n")
                  .status,
              421);
    EXPECT_EQ(httpExchange(port, "GET /state HTTP/1.1\r\n\r\n").status, 421);
    EXPECT_EQ(httpExchange(port, "GET /state HTTP/1.1\r\nHost: localhost:" + std::to_string(port) +
                                     "\r\n\r\n")
                  .status,
              200);
}

TEST(PageEndpoints, WithATokenOnlyThePageItselfIsOpenAndTheRestNeedsTheToken) {
    const std::string token = "s3cret-t0ken-of-the-page";
    const std::string tokenFile = tokenFileOf(token);
    WatchedPage page({"--listen-token-file", tokenFile}, token);
    ASSERT_TRUE(page.ready()) << page.run().err();
    const int port = page.port();
    struct Case {
        const char* path;
        std::string headers;
        int status;
    };
    for (const Case& request : std::vector<Case>{
             {"/", "", 200},
             {"/page.js", "", 200},
             {"/state", "", 401},
             {"/picture.jpg", "", 401},
             {"/snapshots/1", "", 401},
             {"/state", "Authorization: Bearer wrong-token-of-the-page\r\n", 401},
             {"/state", "Authorization: Bearer " + token.substr(0, token.size() - 1) + "\r\n", 401},
             {"/state", "Authorization: Bearer " + token + "x\r\n", 401},
             {"/state", "Authorization: Basic " + token + "\r\n", 401},
             {"/state", "Authorization: Bearer " + token + "\r\n", 200},
             {"/state", "Cookie: other=1; brelk-token=" + token + "\r\n", 200},
             {"/state", "Cookie: brelk-token=" + token + "0\r\n", 401},
         }) {
        const HttpAnswer answer =
            httpExchange(port, getRequest(port, request.path, request.headers));
        EXPECT_EQ(answer.status, request.status) << request.path << " " << request.headers;
        if (request.status == 401) {
            EXPECT_EQ(answer.header("WWW-Authenticate"), "Bearer");
        }
    }
    // With a token the page may be reached under any name.
    EXPECT_EQ(
        httpExchange(port, "GET /state HTTP/1.1\r\nHost: camera.example\r\nAuthorization: Bearer " +
                               token + "\r\n\r\n")
            .status,
        200);
    std::remove(tokenFile.c_str());
}

TEST(PageEndpoints, OversizedRequestsAreAnsweredAndClosedAtOnce) {
    WatchedPage page;
    ASSERT_TRUE(page.ready()) << page.run().err();
    const int port = page.port();
    const std::string host = "Host: 127.0.0.1:" + std::to_string(port) + "\r\n";
    std::string manyHeaders;
    for (int i = 0; i < 2000; ++i) {
        manyHeaders += "X-Filler-" + std::to_string(i) + ": " + std::string(20, 'x') + "\r\n";
    }
    for (const std::string& request : {
             "GET /" + std::string(100000, 'a') + " HTTP/1.1\r\n" + host + "\r\n",
             "GET /state HTTP/1.1\r\n" + host + "X-Long: " + std::string(100000, 'b') + "\r\n\r\n",
             "GET /state HTTP/1.1\r\n" + host + manyHeaders + "\r\n",
             "GET /state HTTP/1.1\r\n" + host + "Content-Length: 100000000\r\n\r\n" +
                 std::string(100000, 'c'),
         }) {
        const Clock::time_point start = Clock::now();
        const HttpAnswer answer = httpExchange(port, request, seconds(10));
        EXPECT_TRUE(answer.closed);
        EXPECT_GE(answer.status, 400) << answer.head;
        EXPECT_LT(answer.status, 500) << answer.head;
        EXPECT_LT(Clock::now() - start, seconds(3));
    }
    EXPECT_EQ(httpExchange(port, getRequest(port, "/state")).status, 200);
}

// Clients that connect and then send their request a byte now and then, or
// never: each is cut off once its time is up, and meanwhile the tick goes on
// as ever.
TEST(PageEndpoints, SlowClientsAreCutOffAndNeverHoldUpTheTick) {
    WatchedPage page;
    ASSERT_TRUE(page.ready()) << page.run().err();
    const int port = page.port();
    const long before = page.analyses();
    const Clock::time_point start = Clock::now();
    std::vector<int> slow;
    for (int i = 0; i < 40; ++i) {
        slow.push_back(connectTo(port));
        ASSERT_GE(slow.back(), 0);
    }
    const std::string request = getRequest(port, "/state");
    for (std::size_t sent = 0; sent < request.size() && Clock::now() - start < seconds(8); ++sent) {
        for (const int fd : slow) {
            ::send(fd, request.data() + sent, 1, MSG_NOSIGNAL);
        }
        std::this_thread::sleep_for(milliseconds(300));
    }
    for (const int fd : slow) {
        const HttpAnswer answer = answerOn(fd, seconds(10));
        EXPECT_TRUE(answer.closed);
        EXPECT_NE(answer.status, 200);
    }
    EXPECT_LT(Clock::now() - start, seconds(20));
    const long after = page.analyses();
    EXPECT_GE(after - before, ticksIn(Clock::now() - start)) << before << " " << after;
}

TEST(PageEndpoints, TwoHundredClientsAtOnceAreAllAnsweredWhileTheTickGoesOn) {
    WatchedPage page;
    ASSERT_TRUE(page.ready()) << page.run().err();
    const int port = page.port();
    const long before = page.analyses();
    const Clock::time_point start = Clock::now();
    std::vector<int> clients;
    for (int i = 0; i < 200; ++i) {
        clients.push_back(connectTo(port));
        ASSERT_GE(clients.back(), 0) << i;
    }
    for (std::size_t i = 0; i < clients.size(); ++i) {
        const std::string request = getRequest(port, i % 2 == 0 ? "/state" : "/picture.jpg");
        ASSERT_EQ(::send(clients[i], request.data(), request.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(request.size()));
    }
    int answered = 0;
    for (const int fd : clients) {
        const HttpAnswer answer = answerOn(fd, seconds(20));
        answered += answer.status == 200 ? 1 : 0;
        EXPECT_TRUE(answer.status == 200 || answer.status == 503) << answer.status;
    }
    EXPECT_EQ(answered, 200);
    EXPECT_GE(page.analyses() - before, ticksIn(Clock::now() - start));
}

TEST(PageOptions, AnAddressBeyondThisMachineNeedsAToken) {
    struct Case {
        std::vector<std::string> arguments;
        const char* said;
    };
    const std::string shortToken = tokenFileOf("short");
    for (const Case& refused : std::vector<Case>{
             {{"--listen", "0.0.0.0:8080"}, "--listen-token-file"},
             {{"--listen", "[::]:8080"}, "--listen-token-file"},
             {{"--listen", "192.168.1.5:8080"}, "--listen-token-file"},
             {{"--listen", "localhost:8080"}, "numeric address"},
             {{"--listen", "127.0.0.1"}, "ADDRESS:PORT"},
             {{"--listen", "127.0.0.1:65536"}, "ADDRESS:PORT"},
             {{"--listen-token-file", shortToken}, "without --listen"},
             {{"--listen", "127.0.0.1:0", "--listen-token-file", shortToken}, "at least 16"},
             {{"--listen", "127.0.0.1:0", "--listen-token-file", "/nonexistent/token"},
              "No such file"},
         }) {
        std::vector<std::string> arguments = {"--source", "rtsp://127.0.0.1:9/none"};
        arguments.insert(arguments.end(), refused.arguments.begin(), refused.arguments.end());
        WatchRun run(ownFolder(), arguments);
        EXPECT_EQ(run.exitStatus(seconds(10)), 2) << refused.arguments[1];
        EXPECT_NE(run.err().find(refused.said), std::string::npos) << run.err();
    }
    std::remove(shortToken.c_str());
    std::filesystem::remove_all(ownFolder());
}

TEST(PageOptions, APortTakenIsRefusedAtTheStart) {
    const int taken = ::socket(AF_INET, SOCK_STREAM, 0);
    const int port = freeLoopbackPort();
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(taken, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(taken, 1), 0);
    WatchRun run(ownFolder(), {"--source", "rtsp://127.0.0.1:9/none", "--listen",
                               "127.0.0.1:" + std::to_string(port)});
    EXPECT_EQ(run.exitStatus(seconds(10)), 2);
    EXPECT_NE(run.err().find("cannot listen on 127.0.0.1:" + std::to_string(port)),
              std::string::npos)
        << run.err();
    ::close(taken);
    std::filesystem::remove_all(ownFolder());
}

}  // namespace
