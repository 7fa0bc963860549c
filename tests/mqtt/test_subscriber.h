#pragma once

// A subscriber on the test broker through libmosquitto, keeping what it
// hears in its order.

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

struct mosquitto;

struct Heard {
    std::string topic;
    std::string payload;
    bool retained;
};

class TestSubscriber {
  public:
    // Subscribes to `filter` on the broker at `port` of 127.0.0.1, as
    // `user`, where that is given.
    TestSubscriber(int port, const std::string& filter, const std::string& user = {},
                   const std::string& password = {});
    TestSubscriber(const TestSubscriber&) = delete;
    TestSubscriber& operator=(const TestSubscriber&) = delete;
    ~TestSubscriber();

    // Whether the broker confirmed the subscription within `limit`.
    bool subscribed(std::chrono::milliseconds limit);
    std::vector<Heard> heard() const;
    // Waits until what it heard passes `test`, at most `limit`.
    bool awaitHeard(const std::function<bool(const std::vector<Heard>&)>& test,
                    std::chrono::milliseconds limit);
    // Publishes, and waits until it hears it back on its own subscription:
    // whatever the broker sent before has arrived.
    bool roundTrip(const std::string& topic, std::chrono::milliseconds limit);

  private:
    mosquitto* client_;
    std::string filter_;
    mutable std::mutex mutex_;
    std::vector<Heard> heard_;
    // The filter's and the marker's.
    int subscriptions_ = 0;
};

// The retained message of each topic under `filter`, as one who subscribes
// now gets them.
std::map<std::string, std::string> retainedOn(int port, const std::string& filter);

// The topics and payloads of `heard` on topics beginning with `prefix`.
std::vector<std::pair<std::string, std::string>> under(const std::vector<Heard>& heard,
                                                       const std::string& prefix);
