/*
 * Builds the topic names and JSON payloads published over MQTT by string concatenation, with
 * jsonString quoting each text value. Every discovery message goes through discovery(). It derives
 * a topic node from the device name and wraps each entity's own members in entityDocument's shared
 * identity, availability and device members. These messages are marked retained, so a subscriber
 * that arrives later still finds them. topicProblem checks a caller's topic with the mosquitto
 * library before anything is published to it.
 */
#include "mqtt/documents.h"

#include <mosquitto.h>

#include "web/state_document.h"

namespace mqtt {
namespace {

using web::jsonString;

// Home Assistant's own prefix, where it looks for devices.
constexpr char kDiscoveryPrefix[] = "homeassistant";

// What a discovery topic's node may hold.
std::string nodeOf(const std::string& name) {
    // Every byte outside A-Z, a-z, 0-9, _ and - becomes _, one byte at a time. The name "Front
    // door" gives the prefix followed by Front_door, and a two-byte UTF-8 letter gives two
    // underscores.
    std::string node = "brelk_";
    for (const char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '_' || c == '-';
        node += plain ? c : '_';
    }
    return node;
}

std::string member(const char* name, const std::string& json) {
    // member() supplies the leading comma, so a document must begin with a member written
    // directly, as entityDocument does with name. The json argument is inserted unquoted.
    return std::string(",\"") + name + "\":" + json;
}

// What every entity of the device has alike: its identity, its device and
// its availability.
std::string entityDocument(const Device& device, const std::string& entity,
                           const std::string& title, const std::string& own) {
    const std::string node = nodeOf(device.name);
    std::string json = "{\"name\":" + jsonString(title);
    json += member("unique_id", jsonString(node + "_" + entity));
    // own is spliced in raw, so it must be empty or begin with a comma, as member() output does.
    json += own;
    json += member("availability_topic", jsonString(stateTopic(device.prefix)));
    json += member("payload_available", jsonString(kOnline));
    json += member("payload_not_available", jsonString(kOffline));
    json += member("device", "{\"identifiers\":[" + jsonString(node) +
                                 "],\"name\":" + jsonString(device.name) +
                                 ",\"manufacturer\":\"brelk\",\"model\":\"brelk-watch\","
                                 "\"sw_version\":" +
                                 jsonString(device.version) + "}");
    json += member("origin",
                   "{\"name\":\"brelk-watch\",\"sw_version\":" + jsonString(device.version) + "}");
    return json + "}";
}

Message discovery(const Device& device, const char* component, const std::string& entity,
                  const std::string& title, const std::string& own) {
    // The topic has the form prefix/component/node/entity/config, where the node is the sanitised
    // device name.
    return {std::string(kDiscoveryPrefix) + "/" + component + "/" + nodeOf(device.name) + "/" +
                entity + "/config",
            entityDocument(device, entity, title, own), true, false};
}

}  // namespace

const char kOnline[] = "online";
const char kOffline[] = "offline";

std::string stateTopic(const std::string& prefix) {
    return prefix + "/state";
}
std::string motionTopic(const std::string& prefix) {
    return prefix + "/motion";
}
std::string eventTopic(const std::string& prefix) {
    return prefix + "/event";
}
std::string snapshotTopic(const std::string& prefix) {
    return prefix + "/snapshot";
}

std::string eventDocument(const SnapshotNews& news) {
    std::string json = "{\"time\":" + jsonString(news.time);
    json += member("event", std::to_string(news.event));
    json += member("snapshot_in_event", std::to_string(news.inEvent));
    json += member("snapshot", jsonString(news.path));
    json += member("total", std::to_string(news.total));
    json += member("threshold", std::to_string(news.threshold));
    std::string zones;
    for (const std::int32_t zone : news.zones) {
        // Zones are written as a JSON array of numbers: {3, 7} gives [3,7], and an empty list
        // gives [].
        zones += (zones.empty() ? "" : ",") + std::to_string(zone);
    }
    json += member("zones", "[" + zones + "]");
    return json + "}";
}

std::vector<Message> discoveryMessages(const Device& device) {
    return {
        discovery(device, "binary_sensor", "motion", "Motion",
                  member("state_topic", jsonString(motionTopic(device.prefix))) +
                      ",\"payload_on\":\"ON\",\"payload_off\":\"OFF\",\"device_class\":\"motion\""),
        discovery(device, "image", "snapshot", "Snapshot",
                  member("image_topic", jsonString(snapshotTopic(device.prefix))) +
                      member("content_type", jsonString(device.pictureType))),
        discovery(device, "sensor", "total", "Change",
                  member("state_topic", jsonString(eventTopic(device.prefix))) +
                      member("json_attributes_topic", jsonString(eventTopic(device.prefix))) +
                      ",\"value_template\":\"{{ value_json.total }}\","
                      "\"state_class\":\"measurement\",\"icon\":\"mdi:motion-sensor\""),
    };
}

std::string topicProblem(const std::string& topic) {
    if (topic.empty()) {
        return "an empty topic";
    }
    // The topic-syntax check and the UTF-8 check both come from the mosquitto library, and a
    // failure of either gives the same message.
    if (mosquitto_pub_topic_check2(topic.c_str(), topic.size()) != MOSQ_ERR_SUCCESS ||
        mosquitto_validate_utf8(topic.c_str(), static_cast<int>(topic.size())) !=
            MOSQ_ERR_SUCCESS) {
        return "'" + topic + "' holds + or #, or is no UTF-8 text";
    }
    return {};
}

}  // namespace mqtt
