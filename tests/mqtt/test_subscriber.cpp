#include "tests/mqtt/test_subscriber.h"

#include <mosquitto.h>
#include <unistd.h>

#include "tests/support/repeat_until.h"

namespace {

const std::string& markerTopic() {
    static const std::string topic = "brelk-test/marker/" + std::to_string(::getpid());
    return topic;
}

}  // namespace

TestSubscriber::TestSubscriber(int port, const std::string& filter, const std::string& user,
                               const std::string& password)
    : filter_(filter) {
    mosquitto_lib_init();
    client_ = mosquitto_new(nullptr, true, this);
    if (!user.empty()) {
        mosquitto_username_pw_set(client_, user.c_str(), password.c_str());
    }
    mosquitto_connect_callback_set(client_, [](mosquitto* client, void* self, int code) {
        if (code == 0) {
            auto& subscriber = *static_cast<TestSubscriber*>(self);
            mosquitto_subscribe(client, nullptr, subscriber.filter_.c_str(), 1);
            mosquitto_subscribe(client, nullptr, markerTopic().c_str(), 1);
        }
    });
    mosquitto_subscribe_callback_set(client_, [](mosquitto*, void* self, int, int, const int*) {
        auto& subscriber = *static_cast<TestSubscriber*>(self);
        std::lock_guard<std::mutex> lock(subscriber.mutex_);
        ++subscriber.subscriptions_;
    });
    mosquitto_message_callback_set(
        client_, [](mosquitto*, void* self, const mosquitto_message* message) {
            auto& subscriber = *static_cast<TestSubscriber*>(self);
            std::lock_guard<std::mutex> lock(subscriber.mutex_);
            subscriber.heard_.push_back({message->topic,
                                         std::string(static_cast<const char*>(message->payload),
                                                     static_cast<std::size_t>(message->payloadlen)),
                                         message->retain});
        });
    mosquitto_connect(client_, "127.0.0.1", port, 30);
    mosquitto_loop_start(client_);
}

TestSubscriber::~TestSubscriber() {
    mosquitto_disconnect(client_);
    mosquitto_loop_stop(client_, true);
    mosquitto_destroy(client_);
}

bool TestSubscriber::subscribed(std::chrono::milliseconds limit) {
    return pollUntil(
        [this] {
            std::lock_guard<std::mutex> lock(mutex_);
            return subscriptions_ == 2;
        },
        limit);
}

std::vector<Heard> TestSubscriber::heard() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return heard_;
}

bool TestSubscriber::awaitHeard(const std::function<bool(const std::vector<Heard>&)>& test,
                                std::chrono::milliseconds limit) {
    return pollUntil([&] { return test(heard()); }, limit);
}

bool TestSubscriber::roundTrip(const std::string& topic, std::chrono::milliseconds limit) {
    mosquitto_publish(client_, nullptr, topic.c_str(), 0, nullptr, 1, false);
    return awaitHeard(
        [&](const std::vector<Heard>& heard) {
            for (const Heard& one : heard) {
                if (one.topic == topic) {
                    return true;
                }
            }
            return false;
        },
        limit);
}

std::map<std::string, std::string> retainedOn(int port, const std::string& filter) {
    TestSubscriber newcomer(port, filter);
    std::map<std::string, std::string> retained;
    if (!newcomer.subscribed(std::chrono::seconds(5)) ||
        !newcomer.roundTrip(markerTopic(), std::chrono::seconds(5))) {
        return retained;
    }
    for (const Heard& heard : newcomer.heard()) {
        if (heard.retained) {
            retained[heard.topic] = heard.payload;
        }
    }
    return retained;
}

std::vector<std::pair<std::string, std::string>> under(const std::vector<Heard>& heard,
                                                       const std::string& prefix) {
    std::vector<std::pair<std::string, std::string>> found;
    for (const Heard& one : heard) {
        if (one.topic.rfind(prefix, 0) == 0) {
            found.emplace_back(one.topic, one.payload);
        }
    }
    return found;
}
