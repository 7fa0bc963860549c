// The page's parts in-process: the address it listens on, its token, the
// snapshot numbers it serves and the source's states it shows.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "web/listen_address.h"
#include "web/page_token.h"
#include "web/state_document.h"
#include "web/watch_view.h"

namespace {

struct Listen {
    const char* text;
    bool valid;
    const char* host;
    int port;
    bool loopback;
};

TEST(ListenAddress, IsANumericAddressAndAPortAndKnowsWhatIsThisMachineOnly) {
    for (const Listen& listen : std::vector<Listen>{
             {"127.0.0.1:8080", true, "127.0.0.1", 8080, true},
             {"127.1.2.3:0", true, "127.1.2.3", 0, true},
             {"[::1]:8080", true, "::1", 8080, true},
             {"[::ffff:127.0.0.1]:80", true, "::ffff:127.0.0.1", 80, true},
             {"0.0.0.0:8080", true, "0.0.0.0", 8080, false},
             {"192.168.1.5:65535", true, "192.168.1.5", 65535, false},
             {"[::]:8080", true, "::", 8080, false},
             {"[fe80::1]:8080", true, "fe80::1", 8080, false},
             {"128.0.0.1:8080", true, "128.0.0.1", 8080, false},
             {"localhost:8080", false, "", 0, false},
             {"127.0.0.1", false, "", 0, false},
             {"127.0.0.1:", false, "", 0, false},
             {"127.0.0.1:65536", false, "", 0, false},
             {"127.0.0.1:-1", false, "", 0, false},
             {"127.0.0.1:80x", false, "", 0, false},
             {"::1:8080", false, "", 0, false},
             {"[::1]8080", false, "", 0, false},
             {"[127.0.0.1]:8080", false, "", 0, false},
             {":8080", false, "", 0, false},
             {"", false, "", 0, false},
         }) {
        std::string problem;
        const std::optional<web::ListenAddress> parsed =
            web::parseListenAddress(listen.text, &problem);
        ASSERT_EQ(parsed.has_value(), listen.valid) << listen.text;
        if (!listen.valid) {
            EXPECT_NE(problem.find(std::string("'") + listen.text + "'"), std::string::npos);
            continue;
        }
        EXPECT_EQ(parsed->host, listen.host);
        EXPECT_EQ(parsed->port, listen.port);
        EXPECT_EQ(parsed->loopback, listen.loopback) << listen.text;
    }
    EXPECT_EQ(web::hostAndPort("::1", 80), "[::1]:80");
    EXPECT_EQ(web::hostAndPort("127.0.0.1", 80), "127.0.0.1:80");
}

TEST(PageToken, IsTheFilesFirstLongPrintableLine) {
    const std::string path = ::testing::TempDir() + "token-file";
    struct Case {
        std::string content;
        std::optional<std::string> token;
    };
    for (const Case& file : std::vector<Case>{
             {"0123456789abcdef\n", "0123456789abcdef"},
             {"0123456789abcdef\r\nsecond line\n", "0123456789abcdef"},
             {"a+b/c=d-e_f.g~h!i", "a+b/c=d-e_f.g~h!i"},
             {"0123456789abcde\n", std::nullopt},
             {"\n0123456789abcdef\n", std::nullopt},
             {"0123456789 abcdef\n", std::nullopt},
             {"0123456789;abcdef\n", std::nullopt},
             {"0123456789\"abcdef\n", std::nullopt},
             {"0123456789\tabcdef\n", std::nullopt},
             {"", std::nullopt},
         }) {
        std::ofstream(path, std::ios::trunc) << file.content;
        std::string problem;
        EXPECT_EQ(web::readTokenFile(path, &problem), file.token) << file.content;
        EXPECT_EQ(problem.empty(), file.token.has_value()) << file.content;
    }
    std::string problem;
    EXPECT_FALSE(web::readTokenFile(::testing::TempDir() + "no-such-token", &problem));
    EXPECT_EQ(problem, "No such file or directory");
}

TEST(PageToken, IsTakenFromTheBearerOrTheCookieAndComparedWhole) {
    EXPECT_EQ(web::presentedToken("Bearer abc", ""), "abc");
    EXPECT_EQ(web::presentedToken("Basic abc", ""), "");
    EXPECT_EQ(web::presentedToken("", "brelk-token=abc"), "abc");
    EXPECT_EQ(web::presentedToken("", "a=1; brelk-token=abc; b=2"), "abc");
    EXPECT_EQ(web::presentedToken("", "xbrelk-token=abc"), "");
    EXPECT_EQ(web::presentedToken("Bearer abc", "brelk-token=def"), "abc");
    EXPECT_TRUE(web::sameToken("0123456789abcdef", "0123456789abcdef"));
    EXPECT_FALSE(web::sameToken("0123456789abcdef", "0123456789abcde"));
    EXPECT_FALSE(web::sameToken("0123456789abcdef", "0123456789abcdefg"));
    EXPECT_FALSE(web::sameToken("0123456789abcdef", "1123456789abcdef"));
    EXPECT_FALSE(web::sameToken("0123456789abcdef", ""));
}

TEST(SnapshotNumber, IsReadFromTheNamesTheProgramWrites) {
    EXPECT_EQ(web::snapshotNumberOf("snaps/xx12.jpg"), 12);
    EXPECT_EQ(web::snapshotNumberOf("xx1.jpg"), 1);
    EXPECT_EQ(web::snapshotNumberOf("/var/lib/brelk/garden/xx2147483647.jpg"), 2147483647);
    EXPECT_EQ(web::snapshotNumberOf("xx2147483648.jpg"), std::nullopt);
    EXPECT_EQ(web::snapshotNumberOf("xx0.jpg"), std::nullopt);
    EXPECT_EQ(web::snapshotNumberOf("xx.jpg"), std::nullopt);
    EXPECT_EQ(web::snapshotNumberOf("xx-1.jpg"), std::nullopt);
    EXPECT_EQ(web::snapshotNumberOf("yy1.jpg"), std::nullopt);
    EXPECT_EQ(web::snapshotNumberOf("xx1"), std::nullopt);
}

TEST(WatchView, SaysTheSourceWatchingGoneWithItsReasonAndBack) {
    web::WatchView view("rtsp://cam/live");
    EXPECT_EQ(view.source().state, web::SourceState::Starting);
    view.publishSource(false, "");
    EXPECT_EQ(view.source().state, web::SourceState::Watching);
    view.publishSource(true, "connection refused");
    const web::SourceReport gone = view.source();
    EXPECT_EQ(gone.state, web::SourceState::Gone);
    EXPECT_EQ(gone.reason, "connection refused");
    // A later try's reason replaces it; the outage began with the first.
    view.publishSource(true, "no route to host");
    EXPECT_EQ(view.source().reason, "no route to host");
    EXPECT_EQ(view.source().since, gone.since);
    view.publishSource(false, "");
    EXPECT_EQ(view.source().state, web::SourceState::Back);
    EXPECT_EQ(view.source().reason, "no route to host");
    EXPECT_EQ(view.source().name, "rtsp://cam/live");

    view.publishSource(true, "rtsp://admin:secret@cam/live refused the login");
    EXPECT_EQ(view.source().reason, "rtsp://cam/live refused the login");
}

TEST(WatchView, ListsTheNewestSnapshotsFirstAndServesOnlyThose) {
    web::WatchView view("camera 0");
    for (int number = 1; number <= 20; ++number) {
        view.snapshotSaved("snaps/xx" + std::to_string(number) + ".jpg");
    }
    const std::vector<web::ListedSnapshot> listed = view.snapshots();
    ASSERT_EQ(listed.size(), web::kListedSnapshots);
    EXPECT_EQ(listed.front().number, 20);
    EXPECT_EQ(listed.back().number, 20 - static_cast<int>(web::kListedSnapshots) + 1);
    EXPECT_EQ(view.snapshot(20)->path, "snaps/xx20.jpg");
    EXPECT_FALSE(view.snapshot(1));
}

TEST(StateDocument, EscapesWhatTheSourceSays) {
    EXPECT_EQ(web::jsonString("a\"b\\c\n\x01"), "\"a\\\"b\\\\c\\u000a\\u0001\"");
    web::SourceReport source;
    source.name = "rtsp://cam/\"live\"";
    source.state = web::SourceState::Gone;
    source.reason = "refused\r\n";
    const std::string document = web::stateDocument({}, source, {});
    EXPECT_NE(document.find("\"name\":\"rtsp://cam/\\\"live\\\"\",\"state\":\"gone\","
                            "\"reason\":\"refused\\u000d\\u000a\""),
              std::string::npos)
        << document;
}

}  // namespace
