// The analysis window's settings, fields and keys, driven as a user does.

#include "analysis/snapshot.h"
#include "platform/api/window.h"
#include "platform/testing/testing.h"
#include "program_run.h"
#include "resources/resource.h"
#include "ui/win2_dlg.h"

namespace {

constexpr const char* kNotANumber = "Geben Sie eine ganze Zahl ein.";

struct SpinCase {
    const char* name;
    const char* typedThreshold;
    const char* typedFilter;
    int spin;
    bool upper;
    const char* thresholdShown;
    const char* filterShown;
    bool refused;
};

void PrintTo(const SpinCase& c, std::ostream* os) {
    *os << c.name;
}

class SpinStep : public ProgramRun, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(SpinStep, ReadsBothFieldsStepsAndWritesThemBack) {
    const SpinCase c = GetParam();
    run([&] {
        typeInto(IDC_THRESHOLD, c.typedThreshold);
        typeInto(IDC_FILTER, c.typedFilter);
        platform::testing::clickUpDownArrow(analysisWindowHandle(), c.spin, c.upper);
        EXPECT_EQ(fieldText(IDC_THRESHOLD), c.thresholdShown);
        EXPECT_EQ(fieldText(IDC_FILTER), c.filterShown);
        EXPECT_TRUE(platform::testing::isVisible(analysisWindowHandle()));
    });
    if (c.refused) {
        ASSERT_EQ(messageBoxes_->shown().size(), 1u);
        EXPECT_EQ(messageBoxes_->shown().front().text, kNotANumber);
    } else {
        EXPECT_TRUE(messageBoxes_->shown().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpinStep,
    ::testing::Values(
        SpinCase{"ThresholdDown", "6000", "4", IDC_THRESHOLD_SPIN, false, "5000", "4", false},
        SpinCase{"ThresholdDownAtTheFloor", "5000", "4", IDC_THRESHOLD_SPIN, false, "5000", "4",
                 false},
        SpinCase{"ThresholdUpFromTheFloor", "5000", "4", IDC_THRESHOLD_SPIN, true, "6000", "4",
                 false},
        SpinCase{"TypedLowThresholdUp", "3000", "4", IDC_THRESHOLD_SPIN, true, "6000", "4", false},
        SpinCase{"TrailingLettersIgnored", "12345abc", "4", IDC_THRESHOLD_SPIN, false, "11345", "4",
                 false},
        SpinCase{"FilterStepReadsTheThresholdToo", "3000", "4", IDC_FILTER_SPIN, true, "3000", "8",
                 false},
        SpinCase{"TypedFilterHalved", "50000", "5", IDC_FILTER_SPIN, false, "50000", "2", false},
        SpinCase{"TypedFilterDoubled", "50000", "50", IDC_FILTER_SPIN, true, "50000", "100", false},
        SpinCase{"FilterAboveTheRangeStays", "50000", "100", IDC_FILTER_SPIN, true, "50000", "100",
                 false},
        SpinCase{"FilterZeroStays", "50000", "0", IDC_FILTER_SPIN, true, "50000", "0", false},
        SpinCase{"BeyondIntSaturates", "99999999999", "4", IDC_THRESHOLD_SPIN, true, "2147483647",
                 "4", false},
        // A refused threshold stops the reading: the filter typed is not read
        // and both fields show the members again.
        SpinCase{"BlankThresholdRefused", "   ", "16", IDC_FILTER_SPIN, false, "50000", "2", true},
        SpinCase{"LettersInTheFilterRefused", "7000", "abc", IDC_THRESHOLD_SPIN, false, "6000", "4",
                 true},
        SpinCase{"LoneSignRefused", "-", "4", IDC_THRESHOLD_SPIN, true, "51000", "4", true}),
    [](const ::testing::TestParamInfo<SpinCase>& info) { return info.param.name; });

class AnalysisWindowKeys : public ProgramRun {};

TEST_F(AnalysisWindowKeys, EnterOnTheSaveButtonRequestsASnapshotAndTheWindowStays) {
    run([&] {
        ASSERT_EQ(platform::testing::focusedControlId(analysisWindowHandle()), IDC_SAVE_BUTTON);
        platform::testing::pressKey(analysisWindowHandle(), VK_RETURN);
        EXPECT_EQ(saveRequested, 1);
        EXPECT_TRUE(platform::testing::isVisible(analysisWindowHandle()));
        tick();
    });
    EXPECT_EQ(snapshotFiles(), (std::vector<std::string>{"xx1.jpg"}));
}

TEST_F(AnalysisWindowKeys, EnterInAFieldReadsBothAndHides) {
    run([&] {
        typeInto(IDC_THRESHOLD, "7000");
        typeInto(IDC_FILTER, "8");
        SetFocus(GetDlgItem(analysisWindowHandle(), IDC_FILTER));
        platform::testing::pressKey(analysisWindowHandle(), VK_RETURN);
        EXPECT_EQ(analysisWindow.m_threshold, 7000);
        EXPECT_EQ(analysisWindow.m_filter, 8);
        EXPECT_FALSE(platform::testing::isVisible(analysisWindowHandle()));
    });
    EXPECT_TRUE(messageBoxes_->shown().empty());
}

TEST_F(AnalysisWindowKeys, EnterWithABlankFieldIsRefusedAndTheWindowStays) {
    run([&] {
        typeInto(IDC_THRESHOLD, "  ");
        SetFocus(GetDlgItem(analysisWindowHandle(), IDC_FILTER));
        platform::testing::pressKey(analysisWindowHandle(), VK_RETURN);
        EXPECT_TRUE(platform::testing::isVisible(analysisWindowHandle()));
        EXPECT_EQ(fieldText(IDC_THRESHOLD), "  ");
        EXPECT_EQ(platform::testing::focusedControlId(analysisWindowHandle()), IDC_THRESHOLD);
        EXPECT_EQ(
            platform::testing::selectedText(GetDlgItem(analysisWindowHandle(), IDC_THRESHOLD)),
            "  ");
        EXPECT_EQ(analysisWindow.m_threshold, 50000);
    });
    ASSERT_EQ(messageBoxes_->shown().size(), 1u);
    EXPECT_EQ(messageBoxes_->shown().front().text, kNotANumber);
}

TEST_F(AnalysisWindowKeys, EscHidesTheWindowAndAutomaticSnapshotsStop) {
    cameraSource_ = movingScene();
    run([&] {
        tick();
        ASSERT_EQ(saveRequested, 1) << "the first paint after a tick sees the scene appear";
        platform::testing::pressKey(analysisWindowHandle(), VK_ESCAPE);
        EXPECT_FALSE(platform::testing::isVisible(analysisWindowHandle()));
        const int cooldown = saveCooldown;
        ticks(60);
        EXPECT_EQ(saveCooldown, cooldown) << "no paints while hidden";
        EXPECT_EQ(imageNumber, 2) << "the request made before hiding is still taken";
        EXPECT_TRUE(platform::testing::isVisible(mainWindow()));
    });
    EXPECT_EQ(snapshotFiles(), (std::vector<std::string>{"xx1.jpg"}));
}

}  // namespace
