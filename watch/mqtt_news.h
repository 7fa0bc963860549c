#pragma once

// brelk-watch's events on an MQTT broker: the motion ON at an event's start
// and OFF at its end, a document for each snapshot with the snapshot itself
// beside it, and, unless left out, the discovery documents by which Home
// Assistant shows them.

#include <memory>
#include <string>

#include "mqtt/publisher.h"
#include "watch/snapshot_events.h"

struct WatchOptions;

class MqttNews : public EventListener {
  public:
    // Connects in the background: a broker that is down is tried again.
    explicit MqttNews(const WatchOptions& options);

    void eventStarted(const Event& event, const SavedSnapshot& first) override;
    void snapshotInEvent(const Event& event, const SavedSnapshot& snapshot) override;
    void eventEnded(const Event& event, const SavedSnapshot& last) override;

  private:
    void publishSnapshot(const Event& event, const SavedSnapshot& snapshot);

    std::string prefix_;
    int threshold_;
    mqtt::Publisher publisher_;
};
