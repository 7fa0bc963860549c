#include "watch/snapshot_events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// What the listeners heard, one word each: "start 1 xx1.jpg 1" is event 1
// started with xx1.jpg, its first snapshot.
class HeardEvents : public EventListener {
  public:
    explicit HeardEvents(std::vector<std::string>& heard) : heard_(heard) {}

    void eventStarted(const Event& event, const SavedSnapshot& first) override {
        say("start", event, first);
    }
    void snapshotInEvent(const Event& event, const SavedSnapshot& snapshot) override {
        say("in", event, snapshot);
    }
    void eventEnded(const Event& event, const SavedSnapshot& last) override {
        say("end", event, last);
    }

  private:
    void say(const char* what, const Event& event, const SavedSnapshot& snapshot) {
        heard_.push_back(std::string(what) + " " + std::to_string(event.number) + " " +
                         snapshot.path + " " + std::to_string(event.snapshots));
    }
    std::vector<std::string>& heard_;
};

class SnapshotEventsTest : public ::testing::Test {
  protected:
    SnapshotEventsTest() {
        events_.addListener(first_);
        events_.addListener(second_);
    }

    // A snapshot, or a tick without one, `at` after the start.
    void snapshot(SnapshotEvents::Clock::duration at, const std::string& name) {
        events_.snapshotSaved({name, {}, 1000, {}}, start_ + at);
    }
    void tick(SnapshotEvents::Clock::duration at) { events_.tick(start_ + at); }

    SnapshotEvents events_{seconds(10)};
    std::vector<std::string> heard_;
    std::vector<std::string> heardSecond_;
    HeardEvents first_{heard_};
    HeardEvents second_{heardSecond_};
    SnapshotEvents::Clock::time_point start_;
};

TEST_F(SnapshotEventsTest, SnapshotsLessThanTheGapApartMakeOneEventThatEndsAfterIt) {
    snapshot(seconds(0), "xx1.jpg");
    snapshot(milliseconds(800), "xx2.jpg");
    // Just under the gap after the last one: the same event.
    snapshot(milliseconds(10799), "xx3.jpg");
    tick(milliseconds(20798));
    // The gap after the last one has passed.
    tick(milliseconds(20799));
    snapshot(seconds(40), "xx4.jpg");

    EXPECT_EQ(heard_,
              (std::vector<std::string>{"start 1 xx1.jpg 1", "in 1 xx2.jpg 2", "in 1 xx3.jpg 3",
                                        "end 1 xx3.jpg 3", "start 2 xx4.jpg 1"}));
    EXPECT_EQ(heardSecond_, heard_);
}

// A snapshot that comes after the gap ends the event before, also when no
// tick came in between.
TEST_F(SnapshotEventsTest, ASnapshotAfterTheGapEndsTheEventBeforeItStartsItsOwn) {
    snapshot(seconds(0), "xx1.jpg");
    snapshot(seconds(10), "xx2.jpg");
    events_.finish();
    events_.finish();

    EXPECT_EQ(heard_, (std::vector<std::string>{"start 1 xx1.jpg 1", "end 1 xx1.jpg 1",
                                                "start 2 xx2.jpg 1", "end 2 xx2.jpg 1"}));
}

TEST(SnapshotEvents, AGapOfZeroMakesEachSnapshotAnEventOfItsOwn) {
    SnapshotEvents events(seconds(0));
    std::vector<std::string> heard;
    HeardEvents listener(heard);
    events.addListener(listener);
    const SnapshotEvents::Clock::time_point start;
    events.snapshotSaved({"xx1.jpg", {}, 1, {}}, start);
    events.tick(start + milliseconds(40));
    events.snapshotSaved({"xx2.jpg", {}, 1, {}}, start + milliseconds(40));

    EXPECT_EQ(heard, (std::vector<std::string>{"start 1 xx1.jpg 1", "end 1 xx1.jpg 1",
                                               "start 2 xx2.jpg 1"}));
}

}  // namespace
