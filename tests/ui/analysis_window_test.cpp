// The analysis window's settings, fields and keys, driven as a user does.

#include <QLineEdit>
#include <QPushButton>

#include "analysis/snapshot.h"
#include "program_run.h"
#include "source/described_source.h"

namespace {

// The text of the one box that a refused field brings up; the tests compare it whole.
constexpr const char* kNotANumber = "Geben Sie eine ganze Zahl ein.";

enum Spin { kThresholdSpin, kFilterSpin };

// One row of the spin table: what is typed into both fields, which spin's arrow is clicked and
// whether it is the upper one, what both fields show afterwards, and whether a box refused the
// input.
struct SpinCase {
    const char* name;
    const char* typedThreshold;
    const char* typedFilter;
    Spin spin;
    bool upper;
    const char* thresholdShown;
    const char* filterShown;
    bool refused;
};

// Makes gtest print a case by its name instead of its bytes.
void PrintTo(const SpinCase& c, std::ostream* os) {
    *os << c.name;
}

class SpinStep : public ProgramRun, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(SpinStep, ReadsBothFieldsStepsAndWritesThemBack) {
    const SpinCase c = GetParam();
    run([&] {
        // Both fields are filled before the click, because a step reads both fields, not only the
        // one its spin belongs to, and writes both back.
        typeInto(analysis()->thresholdField(), c.typedThreshold);
        typeInto(analysis()->filterField(), c.typedFilter);
        clickArrow(
            c.spin == kThresholdSpin ? analysis()->thresholdSpin() : analysis()->filterSpin(),
            c.upper);
        EXPECT_EQ(textOf(analysis()->thresholdField()), c.thresholdShown);
        EXPECT_EQ(textOf(analysis()->filterField()), c.filterShown);
        EXPECT_TRUE(analysis()->isVisible());
    });
    // A refusal shows exactly one box, and accepted input shows none.
    if (c.refused) {
        ASSERT_EQ(messageBoxes_->shown().size(), 1u);
        EXPECT_EQ(messageBoxes_->shown().front().text, kNotANumber);
    } else {
        EXPECT_TRUE(messageBoxes_->shown().empty());
    }
}

// The threshold steps by 1000 and does not go below 5000: 6000 down gives 5000, 3000 up gives 6000
// as if from the floor, and "12345abc" down gives 11345. The filter halves and doubles: 5 down
// gives 2, and 50 up gives 100, while 100 and 0 stay. On a refusal the members' 50000 and 4 are
// stepped instead, so "-" up shows 51000.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpinStep,
    ::testing::Values(
        SpinCase{"ThresholdDown", "6000", "4", kThresholdSpin, false, "5000", "4", false},
        SpinCase{"ThresholdDownAtTheFloor", "5000", "4", kThresholdSpin, false, "5000", "4", false},
        SpinCase{"ThresholdUpFromTheFloor", "5000", "4", kThresholdSpin, true, "6000", "4", false},
        SpinCase{"TypedLowThresholdUp", "3000", "4", kThresholdSpin, true, "6000", "4", false},
        SpinCase{"TrailingLettersIgnored", "12345abc", "4", kThresholdSpin, false, "11345", "4",
                 false},
        SpinCase{"FilterStepReadsTheThresholdToo", "3000", "4", kFilterSpin, true, "3000", "8",
                 false},
        SpinCase{"TypedFilterHalved", "50000", "5", kFilterSpin, false, "50000", "2", false},
        SpinCase{"TypedFilterDoubled", "50000", "50", kFilterSpin, true, "50000", "100", false},
        SpinCase{"FilterAboveTheRangeStays", "50000", "100", kFilterSpin, true, "50000", "100",
                 false},
        SpinCase{"FilterZeroStays", "50000", "0", kFilterSpin, true, "50000", "0", false},
        SpinCase{"BeyondIntSaturates", "99999999999", "4", kThresholdSpin, true, "2147483647", "4",
                 false},
        // A refused threshold stops the reading: the filter typed is not read
        // and both fields show the members again.
        SpinCase{"BlankThresholdRefused", "   ", "16", kFilterSpin, false, "50000", "2", true},
        SpinCase{"LettersInTheFilterRefused", "7000", "abc", kThresholdSpin, false, "6000", "4",
                 true},
        SpinCase{"LoneSignRefused", "-", "4", kThresholdSpin, true, "51000", "4", true}),
    [](const ::testing::TestParamInfo<SpinCase>& info) { return info.param.name; });

class AnalysisWindowKeys : public ProgramRun {};

// The save button has the focus when the window comes up, so Enter presses it; the tick afterwards
// lets the requested snapshot be written as xx1.jpg.
TEST_F(AnalysisWindowKeys, EnterOnTheSaveButtonRequestsASnapshotAndTheWindowStays) {
    run([&] {
        ASSERT_EQ(analysis()->focusWidget(), static_cast<QWidget*>(analysis()->saveButton()));
        pressKey(analysis(), Qt::Key_Return);
        EXPECT_EQ(saveRequested, 1);
        EXPECT_TRUE(analysis()->isVisible());
        tick();
    });
    EXPECT_EQ(snapshotFiles(), (std::vector<std::string>{"xx1.jpg"}));
}

// Three Tabs go round the whole chain and end back on the save button.
TEST_F(AnalysisWindowKeys, TabGoesFromTheSaveButtonToTheThresholdAndTheFilter) {
    run([&] {
        std::vector<QWidget*> focused;
        for (int press = 0; press < 3; ++press) {
            pressKey(analysis(), Qt::Key_Tab);
            focused.push_back(analysis()->focusWidget());
        }
        EXPECT_EQ(focused,
                  (std::vector<QWidget*>{analysis()->thresholdField(), analysis()->filterField(),
                                         analysis()->saveButton()}));
    });
}

// Enter in a field, unlike Enter on the button, reads both fields into the members and hides the
// window without a box.
TEST_F(AnalysisWindowKeys, EnterInAFieldReadsBothAndHides) {
    run([&] {
        typeInto(analysis()->thresholdField(), "7000");
        typeInto(analysis()->filterField(), "8");
        analysis()->filterField()->setFocus();
        pressKey(analysis(), Qt::Key_Return);
        EXPECT_EQ(analysis()->m_threshold, 7000);
        EXPECT_EQ(analysis()->m_filter, 8);
        EXPECT_FALSE(analysis()->isVisible());
    });
    EXPECT_TRUE(messageBoxes_->shown().empty());
}

// A blank threshold keeps its text, takes back the focus with all of that text selected, and
// leaves the member at 50000.
TEST_F(AnalysisWindowKeys, EnterWithABlankFieldIsRefusedAndTheWindowStays) {
    run([&] {
        typeInto(analysis()->thresholdField(), "  ");
        analysis()->filterField()->setFocus();
        pressKey(analysis(), Qt::Key_Return);
        EXPECT_TRUE(analysis()->isVisible());
        EXPECT_EQ(textOf(analysis()->thresholdField()), "  ");
        EXPECT_EQ(analysis()->focusWidget(), static_cast<QWidget*>(analysis()->thresholdField()));
        EXPECT_EQ(analysis()->thresholdField()->selectedText(), "  ");
        EXPECT_EQ(analysis()->m_threshold, 50000);
    });
    ASSERT_EQ(messageBoxes_->shown().size(), 1u);
    EXPECT_EQ(messageBoxes_->shown().front().text, kNotANumber);
}

// movingScene makes the first painted tick request a snapshot. Once the window is hidden nothing
// paints, so saveCooldown stays the same through 60 ticks, while the request already made is still
// carried out and moves imageNumber to 2. No second file follows.
TEST_F(AnalysisWindowKeys, EscHidesTheWindowAndAutomaticSnapshotsStop) {
    cameraSource_ = frame_source::describedSource(movingScene());
    run([&] {
        tick();
        ASSERT_EQ(saveRequested, 1) << "the first paint after a tick sees the scene appear";
        pressKey(analysis(), Qt::Key_Escape);
        EXPECT_FALSE(analysis()->isVisible());
        const int cooldown = saveCooldown;
        ticks(60);
        EXPECT_EQ(saveCooldown, cooldown) << "no paints while hidden";
        EXPECT_EQ(imageNumber, 2) << "the request made before hiding is still taken";
        EXPECT_TRUE(mainWindow()->isVisible());
    });
    EXPECT_EQ(snapshotFiles(), (std::vector<std::string>{"xx1.jpg"}));
}

}  // namespace
