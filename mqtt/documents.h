#pragma once

// What brelk-watch publishes under its topic prefix, and the discovery
// documents through which Home Assistant finds it without any set-up of its
// own: one device per brelk-watch, with a motion sensor, the latest
// snapshot and the total change, all of them available while PREFIX/state
// says "online".

#include <cstdint>
#include <string>
#include <vector>

#include "mqtt/message.h"

namespace mqtt {

// The topics under the prefix.
std::string stateTopic(const std::string& prefix);
std::string motionTopic(const std::string& prefix);
std::string eventTopic(const std::string& prefix);
std::string snapshotTopic(const std::string& prefix);

extern const char kOnline[];
extern const char kOffline[];

// A snapshot written during an event.
struct SnapshotNews {
    // ISO 8601, with the offset from UTC.
    std::string time;
    long event;
    // Its place in the event, from 1.
    long inEvent;
    std::string path;
    std::int32_t total;
    int threshold;
    std::vector<std::int32_t> zones;
};

std::string eventDocument(const SnapshotNews& news);

struct Device {
    // The brelk-watch instance's name, as --name gives it.
    std::string name;
    std::string prefix;
    std::string version;
    // The snapshots' MIME type.
    std::string pictureType;
};

// The retained configuration messages under homeassistant/.
std::vector<Message> discoveryMessages(const Device& device);

// Why `topic` cannot be published to, or empty when it can.
std::string topicProblem(const std::string& topic);

}  // namespace mqtt
