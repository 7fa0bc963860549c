// The page in a real browser, headless chromium, on the real brelk-watch
// watching the MJPEG test camera: what a user sees of it.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <chrono>
#include <fstream>
#include <string>

#include "tests/support/repeat_until.h"
#include "tests/web/browser_session.h"
#include "tests/web/watched_page.h"

namespace {

using std::chrono::seconds;

// The number of pictures the page has shown, once its picture is whole.
constexpr char kPicturesShown[] = R"(
    const p = document.getElementById('picture');
    return p.complete && p.naturalWidth === 640 ? Number(p.dataset.number) : 0;)";

// The colour in the middle of the shown picture, below the band.
constexpr char kPictureColour[] = R"(
    const p = document.getElementById('picture');
    const canvas = document.createElement('canvas');
    canvas.width = p.naturalWidth;
    canvas.height = p.naturalHeight;
    const context = canvas.getContext('2d');
    context.drawImage(p, 0, 0);
    return Array.from(context.getImageData(320, 300, 1, 1).data.slice(0, 3));)";

// Each line of the band overlay as [x1, y1, x2, y2] numbers, in document order.
constexpr char kBandLines[] = R"(
    return [...document.querySelectorAll('#band line')].map(
        (l) => ['x1', 'y1', 'x2', 'y2'].map((a) => Number(l.getAttribute(a))));)";

// The listed snapshots whose thumbnails have loaded.
constexpr char kThumbnailsShown[] = R"(
    return [...document.querySelectorAll('#snapshot-list img')].filter(
        (i) => i.complete && i.naturalWidth === 640).length;)";

// The state's class name and the reason text joined by "|", so one string shows both, for example
// "state gone|" followed by the reason.
constexpr char kSourceState[] = R"(
    return document.getElementById('source-state').className + '|' +
           document.getElementById('source-reason').textContent;)";

// True when each of the three channels is within 16 of `rgb`, read as 0xRRGGBB. For 0x336699 the
// shifts of 16, 8 and 0 give 0x33, 0x66 and 0x99.
bool looksLike(const QJsonValue& colour, unsigned rgb) {
    const QJsonArray bytes = colour.toArray();
    if (bytes.size() != 3) {
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int wanted = static_cast<int>((rgb >> (16 - 8 * i)) & 0xff);
        if (std::abs(bytes[i].toInt() - wanted) > 16) {
            return false;
        }
    }
    return true;
}

std::string stateShown(BrowserSession& browser) {
    return browser.run(kSourceState).toString().toStdString();
}

// Runs the real page against the test camera: the picture keeps updating and carries the band, the
// first snapshot is listed, and the camera going away and coming back shows up both in the state
// line and as a new snapshot.
TEST(PageInABrowser, ShowsThePictureTheBandTheSnapshotsAndTheCameraGoingAwayAndBack) {
    WatchedPage page;
    ASSERT_TRUE(page.ready()) << page.run().err();
    BrowserSession browser;
    ASSERT_TRUE(browser.ready()) << browser.problem();
    ASSERT_TRUE(browser.open(page.url()));

    // First any whole picture shown; then at least three more, proving that pictures keep coming
    // and that the first was not a single frame.
    ASSERT_TRUE(pollUntil([&] { return browser.run(kPicturesShown).toInt() > 0; }, seconds(15)));
    const int firstShown = browser.run(kPicturesShown).toInt();
    EXPECT_TRUE(pollUntil([&] { return browser.run(kPicturesShown).toInt() >= firstShown + 3; },
                          seconds(10)));
    EXPECT_TRUE(looksLike(browser.run(kPictureColour), kGrey))
        << browser.run(kPictureColour).toArray().size();

    // The band's two lines over picture rows 99 and 139, and the 24 zone
    // boundaries between them, over the picture.
    const QJsonArray lines = browser.run(kBandLines).toArray();
    // Two band lines plus 24 boundaries; any other count means the layout changed.
    ASSERT_EQ(lines.size(), 26);
    EXPECT_EQ(lines[0].toArray(), (QJsonArray{1, 99.5, 600, 99.5}));
    EXPECT_EQ(lines[1].toArray(), (QJsonArray{1, 139.5, 600, 139.5}));
    for (int k = 1; k <= 24; ++k) {
        // Boundary k stands at x = 24k + 0.5 and runs from y 100 to 139: k = 1 gives 24.5, k = 24
        // gives 576.5.
        EXPECT_EQ(lines[k + 1].toArray(), (QJsonArray{24 * k + 0.5, 100, 24 * k + 0.5, 139}));
    }
    // The band overlay must have exactly the picture's box and a nonzero width, so its lines fall
    // on the picture's pixels.
    EXPECT_TRUE(browser
                    .run(R"(
        const a = document.getElementById('band').getBoundingClientRect();
        const b = document.getElementById('picture').getBoundingClientRect();
        return a.width > 0 && a.left === b.left && a.top === b.top && a.width === b.width &&
               a.height === b.height;)")
                    .toBool());
    EXPECT_TRUE(
        browser.run("return document.querySelectorAll('#zones li').length === 25").toBool());

    // The first snapshot, of the grey camera against the black start.
    ASSERT_TRUE(pollUntil([&] { return browser.run(kThumbnailsShown).toInt() == 1; }, seconds(10)));
    // Watching, with an empty reason.
    EXPECT_EQ(stateShown(browser), "state watching|");

    // Once the camera stops, the state must turn to gone with a reason given, which the size check
    // below proves is not empty.
    page.camera().stop();
    ASSERT_TRUE(
        pollUntil([&] { return stateShown(browser).rfind("state gone|", 0) == 0; }, seconds(20)))
        << stateShown(browser);
    EXPECT_GT(stateShown(browser).size(), std::string("state gone|").size());

    // The camera comes back showing blue. The state turns to back with its "Was gone: " text, and
    // the picture's middle turns blue.
    ASSERT_TRUE(page.camera().start(kBlue));
    EXPECT_TRUE(pollUntil(
        [&] { return stateShown(browser).rfind("state back|Was gone: ", 0) == 0; }, seconds(20)))
        << stateShown(browser);
    EXPECT_TRUE(
        pollUntil([&] { return looksLike(browser.run(kPictureColour), kBlue); }, seconds(10)));
    // The blue against the grey background: a new snapshot, listed first.
    EXPECT_TRUE(pollUntil([&] { return browser.run(kThumbnailsShown).toInt() == 2; }, seconds(15)));
    // The newest snapshot is listed first, and its link points to number 2.
    EXPECT_TRUE(
        browser.run("return document.querySelector('#snapshot-list a').getAttribute('href')")
            .toString()
            .startsWith("snapshots/2?"));
}

// With a listen token the page asks for it before showing anything. After the token is entered,
// pictures come, and a fresh load of the page shows them without asking again.
TEST(PageInABrowser, AsksForTheTokenOnceAndThenShowsThePicture) {
    const std::string token = "the-token-of-this-page";
    const std::string tokenFile = tokenFileOf(token);
    WatchedPage page({"--listen-token-file", tokenFile}, token);
    ASSERT_TRUE(page.ready()) << page.run().err();
    BrowserSession browser;
    ASSERT_TRUE(browser.ready()) << browser.problem();
    ASSERT_TRUE(browser.open(page.url()));

    constexpr char kAsked[] = "return !document.getElementById('token-form').hidden";
    ASSERT_TRUE(pollUntil([&] { return browser.run(kAsked).toBool(); }, seconds(10)));
    // Nothing is shown while the token is still being asked for.
    EXPECT_EQ(browser.run(kPicturesShown).toInt(), 0);
    // Fills in the token and submits the form as a user would.
    browser.run("document.getElementById('token').value = '" + token +
                "'; document.getElementById('token-form').requestSubmit();");
    EXPECT_TRUE(pollUntil([&] { return browser.run(kPicturesShown).toInt() > 0; }, seconds(15)));
    EXPECT_FALSE(browser.run(kAsked).toBool());

    // A fresh load of the same page: the form stays hidden and pictures come.
    ASSERT_TRUE(browser.open(page.url()));
    EXPECT_TRUE(pollUntil([&] { return browser.run(kPicturesShown).toInt() > 0; }, seconds(15)));
    EXPECT_FALSE(browser.run(kAsked).toBool());
    // The token file made by tokenFileOf is removed here, at the end of the test.
    std::remove(tokenFile.c_str());
}

}  // namespace
