#pragma once

// Messages to an MQTT broker, sent from a thread of their own so that the
// caller never waits on the network: publish() queues and returns. A broker
// that is down at the start or goes away is tried again, ever less often,
// with one line on `messages` when it goes and one when it is back.
//
// A retained message stands for its topic's state: the newest one of a
// topic is kept and sent again at each connection, as a broker that was
// restarted may have lost it. Other messages wait in a bounded queue; what
// does not fit is dropped and counted.

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "mqtt/broker_address.h"
#include "mqtt/message.h"

namespace mqtt {

// The waits between tries: the first, doubled after each failure up to the
// longest.
constexpr std::chrono::seconds kFirstRetry{1};
constexpr std::chrono::seconds kLongestRetry{60};

struct PublisherSettings {
    BrokerAddress broker;
    std::string clientId;
    // Retained "online" at each connection, and the broker's last will
    // "offline", which it sends when the connection breaks off.
    std::string stateTopic;
    // The messages that are not retained, waiting to be sent.
    std::size_t queueLimit = 64;
    // Where the broker's coming and going is told, as `program`.
    std::FILE* messages = stderr;
    std::string program;
};

class Link;

class Publisher {
  public:
    explicit Publisher(const PublisherSettings& settings);
    Publisher(const Publisher&) = delete;
    Publisher& operator=(const Publisher&) = delete;
    // Says "offline", lets what is queued go out for a moment and leaves
    // the broker.
    ~Publisher();

    void publish(Message message);
    // Messages dropped so far, for a full queue.
    long dropped() const;

  private:
    std::shared_ptr<Link> link_;
    std::thread thread_;
};

}  // namespace mqtt
