// Where windows go on screens of every size: all of each frame on the
// available area, moved as little as that takes, and a window beside its
// owner where there is room.

#include "ui/window_placement.h"

#include <gtest/gtest.h>

#include <QMargins>
#include <QRect>
#include <ostream>
#include <string>

namespace {

// A caption bar and thin borders, as window managers draw them.
const QMargins kFrame(4, 24, 4, 4);

// Client areas of the two windows: 600 x 488 from the screen's corner at
// (600, 49), and 600 x 535 at (-630, -29) from its owner's client area.
QRect mainWindowAt(int x, int y) {
    return QRect(x, y, 600, 488);
}

QRect analysisWindowLeftOf(const QRect& owner) {
    return QRect(owner.left() - 630, owner.top() - 29, 600, 535);
}

struct AreaCase {
    const char* name;
    QRect available;
    QRect client;
    QMargins frame;
    QPoint expected;
};

std::ostream& operator<<(std::ostream& out, const AreaCase& area) {
    return out << area.name;
}

class PlaceOnArea : public testing::TestWithParam<AreaCase> {};

TEST_P(PlaceOnArea, MovesTheWholeFrameOntoTheAreaByTheLeast) {
    const AreaCase& area = GetParam();
    const QRect place = placeOnArea(area.client, area.frame, area.available);
    EXPECT_EQ(place.topLeft(), area.expected);
    EXPECT_EQ(place.size(), area.client.size());
}

INSTANTIATE_TEST_SUITE_P(
    Screens, PlaceOnArea,
    testing::Values(AreaCase{"LargeScreenLeavesItWhereItIs", QRect(0, 0, 1920, 1200),
                             mainWindowAt(600, 49), kFrame, QPoint(600, 49)},
                    AreaCase{"SmallScreenMovesItLeftUntilItsRightBorderIsOn",
                             QRect(0, 0, 1024, 768), mainWindowAt(600, 49), kFrame,
                             QPoint(1024 - 4 - 600, 49)},
                    AreaCase{"DoubleScaleMovesItLeftAndUpUntilItsBottomBorderIsOn",
                             QRect(0, 0, 960, 540), mainWindowAt(600, 49), kFrame,
                             QPoint(960 - 4 - 600, 540 - 4 - 488)},
                    AreaCase{"PanelAboveKeepsTheCaptionBelowIt", QRect(0, 30, 1024, 738),
                             mainWindowAt(600, 20), kFrame, QPoint(420, 30 + 24)},
                    AreaCase{"SecondScreenLeftOfTheFirst", QRect(-1280, 0, 1280, 1024),
                             mainWindowAt(-300, 49), kFrame, QPoint(-4 - 600, 49)},
                    AreaCase{"AreaSmallerThanTheWindowKeepsItsCaptionOn", QRect(0, 0, 500, 400),
                             mainWindowAt(600, 49), kFrame, QPoint(4, 24)},
                    AreaCase{"NoFrameYet", QRect(0, 0, 1024, 768), mainWindowAt(600, 49),
                             QMargins(), QPoint(424, 49)}),
    [](const testing::TestParamInfo<AreaCase>& info) { return std::string(info.param.name); });

struct OwnerCase {
    const char* name;
    QRect available;
    QRect ownerClient;
    QRect client;
    QMargins frame;
    QPoint expected;
};

std::ostream& operator<<(std::ostream& out, const OwnerCase& owner) {
    return out << owner.name;
}

class PlaceBesideOwner : public testing::TestWithParam<OwnerCase> {};

TEST_P(PlaceBesideOwner, KeepsItBesideItsOwnerWhereThereIsRoom) {
    const OwnerCase& owner = GetParam();
    const QRect ownerFrame = owner.ownerClient.marginsAdded(owner.frame);
    const QRect place = placeBesideOwner(owner.client, owner.frame, ownerFrame, owner.available);
    EXPECT_EQ(place.topLeft(), owner.expected);
    EXPECT_EQ(place.size(), owner.client.size());
}

const QRect kOwnerFarRight = mainWindowAt(700, 60);
const QRect kOwnerAtItsPlace = mainWindowAt(600, 49);
const QRect kOwnerOnASmallScreen = mainWindowAt(420, 49);
const QRect kOwnerAtDoubleScale = mainWindowAt(356, 48);
const QRect kOwnerAtTheLeft = mainWindowAt(100, 49);

INSTANTIATE_TEST_SUITE_P(
    Screens, PlaceBesideOwner,
    testing::Values(
        OwnerCase{"RoomOnTheLeftKeepsTheTemplatePlace", QRect(0, 0, 1920, 1200), kOwnerFarRight,
                  analysisWindowLeftOf(kOwnerFarRight), kFrame, QPoint(70, 31)},
        OwnerCase{"TopOffTheScreenMovesItDownOnly", QRect(0, 0, 1920, 1200), mainWindowAt(700, 40),
                  analysisWindowLeftOf(mainWindowAt(700, 40)), kFrame, QPoint(70, 24)},
        OwnerCase{"NoRoomOnTheLeftPutsItRightOfTheOwner", QRect(0, 0, 1920, 1200), kOwnerAtItsPlace,
                  analysisWindowLeftOf(kOwnerAtItsPlace), kFrame, QPoint(604 + 600 + 4, 24)},
        OwnerCase{"RoomLeftWithoutAFrameLeavesItTouchingTheOwner", QRect(0, 0, 1920, 1200),
                  kOwnerAtItsPlace, analysisWindowLeftOf(kOwnerAtItsPlace), QMargins(),
                  QPoint(0, 20)},
        OwnerCase{"SmallScreenHasRoomOnNeitherSide", QRect(0, 0, 1024, 768), kOwnerOnASmallScreen,
                  analysisWindowLeftOf(kOwnerOnASmallScreen), kFrame, QPoint(4, 24)},
        OwnerCase{"DoubleScaleKeepsItsCaptionOn", QRect(0, 0, 960, 540), kOwnerAtDoubleScale,
                  analysisWindowLeftOf(kOwnerAtDoubleScale), kFrame, QPoint(4, 24)},
        OwnerCase{"OwnerAtTheLeftOfAWideScreen", QRect(0, 0, 2560, 1440), kOwnerAtTheLeft,
                  analysisWindowLeftOf(kOwnerAtTheLeft), kFrame, QPoint(104 + 600 + 4, 24)},
        OwnerCase{"WindowOnTheRightWithNoRoomThereGoesLeft", QRect(0, 0, 1920, 1200),
                  mainWindowAt(1000, 49), QRect(1700, 100, 600, 535), QMargins(), QPoint(400, 100)},
        OwnerCase{"PanelOnTheLeftIsKeptClear", QRect(64, 0, 1856, 1200), mainWindowAt(690, 60),
                  analysisWindowLeftOf(mainWindowAt(690, 60)), kFrame, QPoint(64 + 4, 31)}),
    [](const testing::TestParamInfo<OwnerCase>& info) { return std::string(info.param.name); });

}  // namespace
