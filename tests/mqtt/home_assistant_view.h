#pragma once

// What Home Assistant's MQTT discovery makes of the retained documents
// under homeassistant/: the entities, their device and where their states
// come from, with whatever would make it refuse a document.

#include <QJsonObject>
#include <map>
#include <string>
#include <vector>

struct DiscoveredEntity {
    // binary_sensor, image, sensor, ...
    std::string component;
    std::string uniqueId;
    std::string deviceId;
    std::string deviceName;
    std::string availabilityTopic;
    // The state_topic, or an image's image_topic.
    std::string stateTopic;
    QJsonObject config;
};

struct Discovery {
    std::vector<DiscoveredEntity> entities;
    // One line for each document Home Assistant would refuse, and why.
    std::vector<std::string> faults;
};

// `retained`: topic and payload of each retained message on the broker.
Discovery discover(const std::map<std::string, std::string>& retained);

// The entity of `component`, which the test requires to be there.
const DiscoveredEntity& entityOf(const Discovery& discovery, const std::string& component);
