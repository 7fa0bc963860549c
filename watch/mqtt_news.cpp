/*
 * Turns event callbacks into MQTT messages through one Publisher built from the watch options.
 * Unless discovery is turned off, the constructor first publishes the discovery messages.
 * eventStarted publishes motion ON and then the news of the first snapshot; snapshotInEvent
 * publishes the news of each later snapshot; eventEnded publishes OFF. Each snapshot produces an
 * event document followed by a message on the snapshot topic.
 */
#include "watch/mqtt_news.h"

#include "mqtt/documents.h"
#include "watch/local_time.h"
#include "watch/watch_options.h"

namespace {

mqtt::PublisherSettings publisherSettings(const WatchOptions& options) {
    mqtt::PublisherSettings settings;
    settings.broker = *options.mqtt;
    settings.clientId = "brelk-watch-" + options.name;
    settings.stateTopic = mqtt::stateTopic(mqttPrefix(options));
    settings.messages = stderr;
    settings.program = kBrelkWatch.name;
    return settings;
}

// "1.0" of "brelk-watch 1.0".
std::string versionNumber() {
    const std::string version = kBrelkWatch.version;
    // For "brelk-watch 1.0", rfind finds the space and the substring is "1.0". With no space, npos
    // + 1 wraps to 0 and the whole text is returned.
    return version.substr(version.rfind(' ') + 1);
}

}  // namespace

MqttNews::MqttNews(const WatchOptions& options)
    : prefix_(mqttPrefix(options)),
      threshold_(options.threshold),
      publisher_(publisherSettings(options)) {
    if (!options.discovery) {
        return;
    }
    // The advertised content type follows the snapshot format: JPEG, or otherwise BMP.
    const bool jpeg = options.snapshotFormat.picture == PictureFormat::Jpeg;
    for (mqtt::Message& message : mqtt::discoveryMessages(
             {options.name, prefix_, versionNumber(), jpeg ? "image/jpeg" : "image/bmp"})) {
        publisher_.publish(std::move(message));
    }
}

void MqttNews::eventStarted(const Event& event, const SavedSnapshot& first) {
    // ON goes out before the snapshot's news, so the motion comes before the event's first
    // document.
    publisher_.publish({mqtt::motionTopic(prefix_), "ON", true, false});
    publishSnapshot(event, first);
}

void MqttNews::snapshotInEvent(const Event& event, const SavedSnapshot& snapshot) {
    publishSnapshot(event, snapshot);
}

void MqttNews::eventEnded(const Event&, const SavedSnapshot&) {
    publisher_.publish({mqtt::motionTopic(prefix_), "OFF", true, false});
}

void MqttNews::publishSnapshot(const Event& event, const SavedSnapshot& snapshot) {
    // The threshold is the one given at the start; the zones are copied into the news's own
    // container.
    const mqtt::SnapshotNews news{localTimeText(snapshot.time),
                                  event.number,
                                  event.snapshots,
                                  snapshot.path,
                                  snapshot.total,
                                  threshold_,
                                  {snapshot.zones.begin(), snapshot.zones.end()}};
    publisher_.publish({mqtt::eventTopic(prefix_), mqtt::eventDocument(news), false, false});
    publisher_.publish({mqtt::snapshotTopic(prefix_), snapshot.path, true, true});
}
