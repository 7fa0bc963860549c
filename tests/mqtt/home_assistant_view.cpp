#include "tests/mqtt/home_assistant_view.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <set>
#include <stdexcept>

#include "tests/support/text_files.h"

namespace {

std::string text(const QJsonObject& object, const char* key) {
    return object.value(key).toString().toStdString();
}

bool plainId(const std::string& id) {
    return !id.empty() && id.find_first_not_of(
                              "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                              "0123456789_-") == std::string::npos;
}

// The topic an entity's state comes from, which each of these kinds needs.
std::string stateTopicOf(const std::string& component, const QJsonObject& config) {
    return text(config, component == "image" ? "image_topic" : "state_topic");
}

}  // namespace

Discovery discover(const std::map<std::string, std::string>& retained) {
    static const std::set<std::string> kKnown = {"binary_sensor", "image", "sensor", "camera"};
    Discovery discovery;
    std::set<std::string> uniqueIds;
    for (const auto& [topic, payload] : retained) {
        const std::vector<std::string> levels = partsOf(topic, '/');
        if (levels.empty() || levels[0] != "homeassistant") {
            continue;
        }
        auto refuse = [&](const std::string& why) {
            discovery.faults.push_back(topic + ": " + why);
        };
        // homeassistant/COMPONENT/[NODE/]OBJECT/config
        if ((levels.size() != 4 && levels.size() != 5) || levels.back() != "config" ||
            !plainId(levels[levels.size() - 2]) || (levels.size() == 5 && !plainId(levels[2]))) {
            refuse("not a discovery topic");
            continue;
        }
        if (kKnown.count(levels[1]) == 0) {
            refuse("unknown component");
            continue;
        }
        QJsonParseError error{};
        const QJsonDocument document =
            QJsonDocument::fromJson(QByteArray::fromStdString(payload), &error);
        if (error.error != QJsonParseError::NoError || !document.isObject()) {
            refuse("not a JSON object");
            continue;
        }
        DiscoveredEntity entity;
        entity.component = levels[1];
        entity.config = document.object();
        entity.uniqueId = text(entity.config, "unique_id");
        const QJsonObject device = entity.config.value("device").toObject();
        entity.deviceId = device.value("identifiers").toArray().at(0).toString().toStdString();
        entity.deviceName = text(device, "name");
        entity.availabilityTopic = text(entity.config, "availability_topic");
        entity.stateTopic = stateTopicOf(entity.component, entity.config);
        if (entity.uniqueId.empty() || !uniqueIds.insert(entity.uniqueId).second) {
            refuse("no unique_id of its own");
        } else if (entity.deviceId.empty()) {
            refuse("a device without identifiers");
        } else if (entity.stateTopic.empty() ||
                   entity.stateTopic.find_first_of("+#") != std::string::npos) {
            refuse("no topic to publish its state to");
        } else {
            discovery.entities.push_back(std::move(entity));
        }
    }
    return discovery;
}

const DiscoveredEntity& entityOf(const Discovery& discovery, const std::string& component) {
    for (const DiscoveredEntity& entity : discovery.entities) {
        if (entity.component == component) {
            return entity;
        }
    }
    throw std::runtime_error("no " + component + " was discovered");
}
