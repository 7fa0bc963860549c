// The real brelk-watch on recordings, publishing to a real broker on
// 127.0.0.1 that the tests start, stop and start again.

#include <gtest/gtest.h>
#include <mosquitto.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/mqtt/home_assistant_view.h"
#include "tests/mqtt/test_broker.h"
#include "tests/mqtt/test_subscriber.h"
#include "tests/scan/test_recordings.h"
#include "tests/support/repeat_until.h"
#include "tests/support/text_files.h"
#include "tests/watch/watch_run.h"
#include "tests/watch/watch_test_folder.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;

constexpr seconds kRunLimit{30};

std::string text(const DiscoveredEntity& entity, const char* key) {
    return entity.config.value(key).toString().toStdString();
}

bool hasHeard(const std::vector<Heard>& heard, const std::string& topic,
              const std::string& payload) {
    for (const Heard& one : heard) {
        if (one.topic == topic && one.payload == payload) {
            return true;
        }
    }
    return false;
}

QJsonObject jsonObject(const std::string& text) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
}

// `frames` frames of each of the patterns, one after the other, in Motion
// JPEG: after a black start each change of pattern is one snapshot.
void makePatternsRecording(const std::string& path, const std::vector<const char*>& patterns,
                           int frames, int width = 64, int height = 48) {
    std::string description;
    for (const char* pattern : patterns) {
        description += "videotestsrc pattern=" + std::string(pattern) +
                       " num-buffers=" + std::to_string(frames) +
                       " ! video/x-raw,width=" + std::to_string(width) +
                       ",height=" + std::to_string(height) + ",framerate=25/1 ! c. ";
    }
    makeRecording(description + "concat name=c ! jpegenc ! avimux", path);
}

class MqttProgram : public WatchTestFolder {
  protected:
    MqttProgram() : WatchTestFolder("mqtt") {}

    std::string file(const std::string& name, const std::string& content) const {
        std::ofstream(inFolder(name)) << content;
        return inFolder(name);
    }
};

struct EventsCase {
    const char* gap;
    // The messages under brelk/front/, "event" and "snapshot" standing for
    // their documents.
    std::vector<std::string> expected;
};

class EventsOfARecording : public MqttProgram, public ::testing::WithParamInterface<EventsCase> {};

TEST_P(EventsOfARecording, ArePublishedInTheirOrderWithTheirSnapshotsAndFigures) {
    TestBroker broker(folder_);
    ASSERT_TRUE(broker.start());
    makePatternsRecording(inFolder("two.avi"), {"white", "black"}, 50);
    TestSubscriber subscriber(broker.port(), "brelk/front/#");
    ASSERT_TRUE(subscriber.subscribed(seconds(5)));

    const auto run =
        start({"--source", "two.avi", "--from-black", "--out", "snaps", "--csv", "found.csv",
               "--event-gap", GetParam().gap, "--name", "front", "--mqtt", broker.url()});
    ASSERT_EQ(run->exitStatus(kRunLimit), 0) << run->err();
    ASSERT_TRUE(subscriber.roundTrip("brelk/front/end", seconds(5)));
    EXPECT_EQ(run->err(), "");

    std::vector<std::string> shown;
    std::vector<std::string> events;
    std::vector<std::string> pictures;
    for (const auto& [topic, payload] : under(subscriber.heard(), "brelk/front/")) {
        if (topic == "brelk/front/end") {
            continue;
        }
        const std::string leaf = topic.substr(std::string("brelk/front/").size());
        if (leaf == "event") {
            events.push_back(payload);
        } else if (leaf == "snapshot") {
            pictures.push_back(payload);
        }
        shown.push_back(leaf == "event" || leaf == "snapshot" ? leaf : leaf + " " + payload);
    }
    EXPECT_EQ(shown, GetParam().expected);

    const std::vector<std::string> rows = linesOf(contentOf(inFolder("found.csv")));
    ASSERT_EQ(rows.size(), 3u);
    ASSERT_EQ(events.size(), 2u);
    ASSERT_EQ(pictures.size(), 2u);
    const bool oneEvent = std::string(GetParam().gap) == "100";
    for (std::size_t index = 0; index < events.size(); ++index) {
        SCOPED_TRACE(events[index]);
        const std::vector<std::string> row = partsOf(rows[index + 1], ',');
        const QJsonObject event = jsonObject(events[index]);
        const int number = static_cast<int>(index) + 1;
        EXPECT_EQ(event.value("time").toString().toStdString(), row[0]);
        EXPECT_EQ(event.value("event").toInt(), oneEvent ? 1 : number);
        EXPECT_EQ(event.value("snapshot_in_event").toInt(), oneEvent ? number : 1);
        EXPECT_EQ(event.value("snapshot").toString().toStdString(), row[2]);
        EXPECT_EQ(event.value("total").toInt(), std::stoi(row[5]));
        EXPECT_EQ(event.value("threshold").toInt(), 50000);
        const QJsonArray zones = event.value("zones").toArray();
        ASSERT_EQ(zones.size(), 25);
        for (int zone = 0; zone < 25; ++zone) {
            EXPECT_EQ(zones.at(zone).toInt(), std::stoi(row[6 + static_cast<std::size_t>(zone)]));
        }
        EXPECT_EQ(pictures[index], contentOf(inFolder(row[2])));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Gaps, EventsOfARecording,
    ::testing::Values(EventsCase{"1",
                                 {"state online", "motion ON", "event", "snapshot", "motion OFF",
                                  "motion ON", "event", "snapshot", "motion OFF", "state offline"}},
                      EventsCase{"100",
                                 {"state online", "motion ON", "event", "snapshot", "event",
                                  "snapshot", "motion OFF", "state offline"}}),
    [](const auto& info) { return info.index == 0 ? "TwoEvents" : "OneEventOfTwoSnapshots"; });

TEST_F(MqttProgram, HomeAssistantFindsTheMotionSensorTheSnapshotAndTheChangeOfOneDevice) {
    TestBroker broker(folder_);
    ASSERT_TRUE(broker.start());
    makePatternsRecording(inFolder("two.avi"), {"white", "black"}, 50);
    TestSubscriber subscriber(broker.port(), "brelk/#");
    ASSERT_TRUE(subscriber.subscribed(seconds(5)));
    const auto run = start({"--source", "two.avi", "--from-black", "--out", "snaps", "--event-gap",
                            "1", "--name", "Front door", "--mqtt", broker.url()});
    ASSERT_EQ(run->exitStatus(kRunLimit), 0) << run->err();

    const std::map<std::string, std::string> retained = retainedOn(broker.port(), "#");
    const Discovery discovery = discover(retained);
    EXPECT_EQ(discovery.faults, std::vector<std::string>());
    ASSERT_EQ(discovery.entities.size(), 3u);
    for (const DiscoveredEntity& entity : discovery.entities) {
        EXPECT_EQ(entity.deviceId, discovery.entities[0].deviceId);
        EXPECT_EQ(entity.deviceName, "Front door");
        EXPECT_EQ(entity.availabilityTopic, "brelk/Front door/state");
        // The watching has stopped: every entity is unavailable.
        EXPECT_EQ(retained.at(entity.availabilityTopic), text(entity, "payload_not_available"));
    }

    const DiscoveredEntity& motion = entityOf(discovery, "binary_sensor");
    EXPECT_EQ(motion.config.value("device_class").toString(), "motion");
    EXPECT_EQ(retained.at(motion.stateTopic), text(motion, "payload_off"));
    EXPECT_EQ(under(subscriber.heard(), motion.stateTopic).at(0).second,
              text(motion, "payload_on"));

    const DiscoveredEntity& image = entityOf(discovery, "image");
    EXPECT_EQ(image.config.value("content_type").toString(), "image/jpeg");
    EXPECT_EQ(retained.at(image.stateTopic), contentOf(inFolder("snaps/xx2.jpg")));

    // {{ value_json.total }} of the latest event document.
    const DiscoveredEntity& change = entityOf(discovery, "sensor");
    EXPECT_EQ(change.config.value("value_template").toString(), "{{ value_json.total }}");
    const auto events = under(subscriber.heard(), change.stateTopic);
    ASSERT_FALSE(events.empty());
    EXPECT_GT(jsonObject(events.back().second).value("total").toInt(), 50000);
}

TEST_F(MqttProgram, WithoutDiscoveryOnlyItsOwnTopicsUnderTheGivenPrefixAreRetained) {
    TestBroker broker(folder_);
    ASSERT_TRUE(broker.start());
    makeWhiteJpegRecording(inFolder("white.avi"), 64, 48, 30);
    const auto run =
        start({"--source", "white.avi", "--from-black", "--out", "snaps", "--format", "bmp",
               "--mqtt", broker.url(), "--mqtt-topic", "home/cams/garden", "--no-discovery"});
    ASSERT_EQ(run->exitStatus(kRunLimit), 0) << run->err();

    std::vector<std::string> topics;
    for (const auto& [topic, payload] : retainedOn(broker.port(), "#")) {
        topics.push_back(topic);
    }
    EXPECT_EQ(topics,
              (std::vector<std::string>{"home/cams/garden/motion", "home/cams/garden/snapshot",
                                        "home/cams/garden/state"}));
}

TEST_F(MqttProgram, ABrokerAwayAtTheStartOrMidRunIsToldOnceEachWayAndGetsTheStatesAgain) {
    TestBroker broker(folder_);
    makeWhiteJpegRecording(inFolder("white.avi"), 64, 48, 1500);
    const auto run = start({"--source", "white.avi", "--from-black", "--out", "snaps",
                            "--event-gap", "1", "--name", "front", "--mqtt", broker.url()});
    const std::string subject = "brelk-watch: mqtt://127.0.0.1:" + std::to_string(broker.port());
    const std::string retrying = "; trying again in 1 s, then ever less often, up to every 1 min";
    auto linesSaid = [&](std::size_t count) {
        return pollUntil([&] { return linesOf(run->err()).size() >= count; }, seconds(10));
    };
    ASSERT_TRUE(linesSaid(1)) << run->err();

    ASSERT_TRUE(broker.start());
    ASSERT_TRUE(linesSaid(2)) << run->err();
    // The event that came and went meanwhile is told by its end.
    ASSERT_TRUE(pollUntil(
        [&] {
            const auto retained = retainedOn(broker.port(), "brelk/front/#");
            return retained.count("brelk/front/motion") == 1 &&
                   retained.at("brelk/front/motion") == "OFF";
        },
        seconds(10)));

    // Restarted without the retained messages, which brelk-watch gives it
    // again.
    broker.stop();
    ASSERT_TRUE(linesSaid(3)) << run->err();
    ASSERT_TRUE(broker.start());
    ASSERT_TRUE(linesSaid(4)) << run->err();
    ASSERT_TRUE(
        pollUntil([&] { return retainedOn(broker.port(), "brelk/#").size() == 3; }, seconds(10)));
    const std::map<std::string, std::string> retained = retainedOn(broker.port(), "brelk/#");
    EXPECT_EQ(retained.at("brelk/front/state"), "online");
    EXPECT_EQ(retained.at("brelk/front/motion"), "OFF");
    EXPECT_EQ(retained.at("brelk/front/snapshot"), contentOf(inFolder("snaps/xx1.jpg")));

    run->signal(SIGTERM);
    EXPECT_EQ(run->exitStatus(seconds(5)), 0);
    EXPECT_EQ(linesOf(run->err()),
              (std::vector<std::string>{
                  subject + ": connection refused" + retrying, subject + ": back",
                  subject + ": the connection was lost" + retrying, subject + ": back"}));
    EXPECT_EQ(snapshotsIn(inFolder("snaps")), std::vector<std::string>{"xx1.jpg"});
    EXPECT_EQ(retainedOn(broker.port(), "brelk/front/state").at("brelk/front/state"), "offline");
}

TEST_F(MqttProgram, AWatcherThatDiesIsMadeOfflineByItsLastWill) {
    TestBroker broker(folder_);
    ASSERT_TRUE(broker.start());
    makeWhiteJpegRecording(inFolder("white.avi"), 64, 48, 500);
    const auto run = start({"--source", "white.avi", "--name", "front", "--mqtt", broker.url()});
    auto state = [&] {
        const auto retained = retainedOn(broker.port(), "brelk/front/state");
        return retained.empty() ? std::string() : retained.begin()->second;
    };
    ASSERT_TRUE(pollUntil([&] { return state() == "online"; }, seconds(10)));
    run->signal(SIGKILL);
    EXPECT_TRUE(pollUntil([&] { return state() == "offline"; }, seconds(10)));
}

class TlsBroker : public MqttProgram, public ::testing::WithParamInterface<bool> {};

TEST_P(TlsBroker, IsTalkedToOnlyWithACertificateTheSystemTrusts) {
    TestBroker broker(folder_, {}, TestBroker::Transport::Tls);
    ASSERT_TRUE(broker.start());
    TestSubscriber subscriber(broker.port(), "brelk/#");
    ASSERT_TRUE(subscriber.subscribed(seconds(5)));
    makeWhiteJpegRecording(inFolder("white.avi"), 64, 48, 50);
    const std::string url = "mqtts://127.0.0.1:" + std::to_string(broker.tlsPort());
    const bool trusted = GetParam();
    WatchSetup setup;
    if (trusted) {
        // OpenSSL's own place for the system's certificates, in its stead.
        setup.environment.push_back("SSL_CERT_FILE=" + broker.certificate());
    }
    const auto run = start({"--source", "white.avi", "--from-black", "--out", "snaps",
                            "--event-gap", "1", "--name", "front", "--mqtt", url},
                           setup);
    ASSERT_EQ(run->exitStatus(kRunLimit), 0) << run->err();
    EXPECT_EQ(snapshotsIn(inFolder("snaps")), std::vector<std::string>{"xx1.jpg"});
    ASSERT_TRUE(subscriber.roundTrip("brelk/end", seconds(5)));
    if (trusted) {
        EXPECT_EQ(run->err(), "");
        EXPECT_TRUE(hasHeard(subscriber.heard(), "brelk/front/motion", "OFF"));
    } else {
        EXPECT_EQ(linesOf(run->err()),
                  (std::vector<std::string>{
                      "brelk-watch: " + url +
                          ": a TLS error occurred; trying again in 1 s, then ever less often, "
                          "up to every 1 min",
                      "brelk-watch: " + url + ": 1 message of this run could not be sent"}));
        EXPECT_EQ(under(subscriber.heard(), "brelk/front/").size(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Certificates, TlsBroker, ::testing::Values(true, false),
                         [](const auto& info) {
                             return info.param ? "Trusted" : "OfNoOneTheSystemTrusts";
                         });

struct LoginCase {
    const char* name;
    bool asCredential;
    const char* password;
};

class LoginToTheBroker : public MqttProgram, public ::testing::WithParamInterface<LoginCase> {};

TEST_P(LoginToTheBroker, FromAFileOrTheCredentialIsTakenOrRefusedWhileTheWatchingGoesOn) {
    TestBroker broker(folder_, {"brelk", "s3cret"});
    ASSERT_TRUE(broker.start());
    TestSubscriber subscriber(broker.port(), "brelk/#", "brelk", "s3cret");
    ASSERT_TRUE(subscriber.subscribed(seconds(5)));
    makeWhiteJpegRecording(inFolder("white.avi"), 64, 48, 50);
    const std::string url = "mqtt://brelk:" + std::string(GetParam().password) +
                            "@127.0.0.1:" + std::to_string(broker.port()) + "\n";
    std::vector<std::string> arguments = {"--source", "white.avi", "--from-black",
                                          "--out",    "snaps",     "--event-gap",
                                          "1",        "--name",    "front"};
    WatchSetup setup;
    if (GetParam().asCredential) {
        fs::create_directories(inFolder("credentials"));
        file("credentials/mqtt", url);
        setup.environment.push_back("CREDENTIALS_DIRECTORY=" + inFolder("credentials"));
    } else {
        arguments.insert(arguments.end(), {"--mqtt-file", file("broker", url)});
    }
    const auto run = start(arguments, setup);
    ASSERT_EQ(run->exitStatus(kRunLimit), 0) << run->err();
    EXPECT_EQ(snapshotsIn(inFolder("snaps")), std::vector<std::string>{"xx1.jpg"});

    const bool accepted = std::string(GetParam().password) == "s3cret";
    if (accepted) {
        EXPECT_EQ(run->err(), "");
        EXPECT_TRUE(subscriber.awaitHeard(
            [](const auto& heard) { return hasHeard(heard, "brelk/front/motion", "OFF"); },
            seconds(5)));
    } else {
        const std::string subject =
            "brelk-watch: mqtt://127.0.0.1:" + std::to_string(broker.port());
        // The password shows nowhere; the event document waited in vain.
        EXPECT_EQ(
            linesOf(run->err()),
            (std::vector<std::string>{
                subject + ": the broker refused the connection: not authorised; trying again in "
                          "1 s, then ever less often, up to every 1 min",
                subject + ": 1 message of this run could not be sent"}));
        ASSERT_TRUE(subscriber.roundTrip("brelk/end", seconds(5)));
        EXPECT_EQ(under(subscriber.heard(), "brelk/front/").size(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LoginToTheBroker,
    ::testing::Values(LoginCase{"FileWithTheRightPassword", false, "s3cret"},
                      LoginCase{"CredentialWithTheRightPassword", true, "s3cret"},
                      LoginCase{"FileWithAWrongPassword", false, "guess"},
                      LoginCase{"CredentialWithAWrongPassword", true, "guess"}),
    [](const auto& info) { return std::string(info.param.name); });

// Subscribed to everything, and then reading nothing more: the broker
// holds what it cannot hand over.
class StalledSubscriber {
  public:
    explicit StalledSubscriber(int port) : client_(mosquitto_new(nullptr, true, nullptr)) {
        mosquitto_connect(client_, "127.0.0.1", port, 600);
        mosquitto_subscribe(client_, nullptr, "#", 1);
        for (int turn = 0; turn < 10; ++turn) {
            mosquitto_loop(client_, 50, 1);
        }
    }
    StalledSubscriber(const StalledSubscriber&) = delete;
    StalledSubscriber& operator=(const StalledSubscriber&) = delete;
    ~StalledSubscriber() { mosquitto_destroy(client_); }

  private:
    mosquitto* client_;
};

TEST_F(MqttProgram, ASubscriberThatStopsReadingHoldsUpNeitherTheWatchingNorTheOthers) {
    TestBroker broker(folder_);
    ASSERT_TRUE(broker.start());
    StalledSubscriber stalled(broker.port());
    TestSubscriber subscriber(broker.port(), "brelk/front/#");
    ASSERT_TRUE(subscriber.subscribed(seconds(5)));
    const std::vector<const char*> patterns = {"white", "black", "white", "black",
                                               "white", "black", "white", "black"};
    makePatternsRecording(inFolder("changes.avi"), patterns, 25, 640, 480);
    const auto run = start({"--source", "changes.avi", "--from-black", "--out", "snaps", "--format",
                            "bmp", "--event-gap", "0", "--name", "front", "--mqtt", broker.url()});
    ASSERT_EQ(run->exitStatus(kRunLimit), 0) << run->err();
    EXPECT_EQ(run->err(), "");

    const std::vector<std::string> snapshots = snapshotsIn(inFolder("snaps"));
    ASSERT_EQ(snapshots.size(), patterns.size());
    ASSERT_TRUE(subscriber.awaitHeard(
        [&](const auto& heard) {
            return under(heard, "brelk/front/snapshot").size() == snapshots.size();
        },
        seconds(10)));
    const auto pictures = under(subscriber.heard(), "brelk/front/snapshot");
    for (std::size_t index = 0; index < snapshots.size(); ++index) {
        EXPECT_EQ(pictures[index].second, contentOf(inFolder("snaps/" + snapshots[index])))
            << snapshots[index];
    }
    EXPECT_EQ(under(subscriber.heard(), "brelk/front/event").size(), snapshots.size());
}

}  // namespace
