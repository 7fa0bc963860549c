/*
 * Publishes MQTT messages from any thread through one background sending thread that owns the
 * mosquitto client. Publisher creates a shared Link and runs Link::run on its thread. publish()
 * only stores the message under the mutex and writes to an eventfd to wake the poll loop. Retained
 * messages are kept one per topic and resent after each reconnection, while the others wait in a
 * bounded queue; takeNext interleaves the two by a shared order counter. run() reconnects with
 * growing delays, and the destructor's stop() publishes the offline state and lets serve() flush
 * for a bounded time.
 */
#include "mqtt/publisher.h"

#include <mosquitto.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>

#include "messages/problem_line.h"
#include "mqtt/documents.h"

namespace mqtt {

namespace {

constexpr int kKeepAliveSeconds = 30;
// At least once: what the broker has not acknowledged is sent again.
constexpr int kQualityOfService = 1;
// Messages handed to the library but not yet acknowledged; beyond them the
// rest wait in the queue, where its bound holds.
constexpr std::size_t kInFlightLimit = 16;
// What the last messages may take at the stop.
constexpr std::chrono::seconds kFarewellLimit{2};

std::once_flag libraryStarted;

// The library's texts are sentences; a problem line's reason is not.
std::string asReason(const char* sentence) {
    std::string reason = sentence;
    if (!reason.empty() && reason.back() == '.') {
        reason.pop_back();
    }
    // A sentence such as "Connection refused." becomes "connection refused"; only an ASCII capital
    // at the start is lowered.
    if (!reason.empty() && reason[0] >= 'A' && reason[0] <= 'Z') {
        reason[0] = static_cast<char>(reason[0] - 'A' + 'a');
    }
    return reason;
}

std::string reasonOf(int code, int error) {
    // MOSQ_ERR_ERRNO means a system call failed, so the errno the caller saved gives the reason.
    if (code == MOSQ_ERR_ERRNO) {
        return asReason(std::strerror(error));
    }
    if (code == MOSQ_ERR_CONN_LOST) {
        return "the connection was lost";
    }
    return asReason(mosquitto_strerror(code));
}

std::string messagesCounted(long count) {
    return std::to_string(count) + (count == 1 ? " message" : " messages");
}

std::optional<std::string> fileContent(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(file), {});
}

}  // namespace

// Everything the sending thread works with, shared with the publisher so
// that a thread that outlives it at the stop (a host name still being
// looked up) finds it whole.
class Link {
  public:
    explicit Link(const PublisherSettings& settings);
    ~Link();

    void publish(Message message);
    void stop();
    // Runs until stopped; the caller's thread becomes the sending thread.
    void run();
    // Whether run() came to its end within `limit`.
    bool awaitEnd(std::chrono::steady_clock::duration limit);
    long dropped() const;

  private:
    enum class State { Down, Connecting, Up };

    struct Retained {
        Message message;
        long order;
        bool unsent;
    };
    struct Queued {
        Message message;
        long order;
    };

    static void connected(mosquitto* client, void* self, int code);
    static void acknowledged(mosquitto* client, void* self, int id);

    bool stopping() const;
    bool connect(std::string* reason);
    // Polls and serves the connection until it breaks off, or the stop has
    // let the last messages go.
    std::string serve();
    bool takeNext(Message* message);
    void sendWhatFits();
    bool allSent() const;
    void wake() const;
    void tellLost(const std::string& reason, std::chrono::seconds retry);
    void tellBack();
    void tellUnsent();

    PublisherSettings settings_;
    mosquitto* client_ = nullptr;
    int wakeFd_ = -1;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Queued> queue_;
    std::map<std::string, Retained> retained_;
    long nextOrder_ = 0;
    long dropped_ = 0;
    bool stopping_ = false;
    bool ended_ = false;

    // The sending thread's alone.
    State state_ = State::Down;
    std::string refusal_;
    std::set<int> inFlight_;
    bool outageTold_ = false;
    long droppedWhenTold_ = 0;
    std::optional<std::chrono::steady_clock::time_point> farewellBy_;
};

// The library is initialised once per process, however many links are made. If mosquitto_new
// fails, client_ stays null and run() skips its loop, going straight to tellUnsent.
Link::Link(const PublisherSettings& settings) : settings_(settings) {
    std::call_once(libraryStarted, [] { mosquitto_lib_init(); });
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    client_ = mosquitto_new(settings_.clientId.c_str(), true, this);
    if (client_ == nullptr) {
        return;
    }
    mosquitto_connect_callback_set(client_, &Link::connected);
    mosquitto_publish_callback_set(client_, &Link::acknowledged);
    // The will is the retained offline state. The broker publishes it if the connection drops
    // without a clean disconnect, so subscribers see offline however the program ends.
    mosquitto_will_set(client_, settings_.stateTopic.c_str(), std::strlen(kOffline), kOffline,
                       kQualityOfService, true);
    const BrokerAddress& broker = settings_.broker;
    if (!broker.user.empty()) {
        // A user with an empty password is sent with no password at all rather than an empty one.
        mosquitto_username_pw_set(client_, broker.user.c_str(),
                                  broker.password.empty() ? nullptr : broker.password.c_str());
    }
    if (broker.tls) {
        mosquitto_int_option(client_, MOSQ_OPT_TLS_USE_OS_CERTS, 1);
    }
    // The online state is stored as a retained message with the first order number before the
    // thread starts, so it goes out first once connected.
    publish({settings_.stateTopic, kOnline, true, false});
}

Link::~Link() {
    if (client_ != nullptr) {
        mosquitto_destroy(client_);
    }
    if (wakeFd_ >= 0) {
        ::close(wakeFd_);
    }
}

void Link::publish(Message message) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const long order = nextOrder_++;
        // A retained message replaces any earlier one on its topic, even one not yet sent, and
        // takes a new order number. Retained messages are never dropped; other messages are
        // counted as dropped once the queue holds queueLimit.
        if (message.retained) {
            const std::string topic = message.topic;
            retained_[topic] = {std::move(message), order, true};
        } else if (queue_.size() < settings_.queueLimit) {
            queue_.push_back({std::move(message), order});
        } else {
            ++dropped_;
            return;
        }
    }
    // wake() runs outside the lock. Its eventfd write makes the sending thread's poll return, so
    // the message need not wait out the one-second poll timeout.
    wake();
}

void Link::stop() {
    // The offline state is published before stopping_ is set, so serve() counts it among what must
    // go out before it disconnects.
    publish({settings_.stateTopic, kOffline, true, false});
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    // notify_all cuts short a retry wait in run(), and wake() interrupts a poll in serve().
    changed_.notify_all();
    wake();
}

bool Link::stopping() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return stopping_;
}

long Link::dropped() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return dropped_;
}

bool Link::awaitEnd(std::chrono::steady_clock::duration limit) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, limit, [this] { return ended_; });
}

void Link::wake() const {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(wakeFd_, &one, sizeof one);
}

void Link::run() {
    // The delay starts at kFirstRetry and doubles after each failed attempt, capped at
    // kLongestRetry. It starts over after a connection that had come up.
    std::chrono::seconds retry = kFirstRetry;
    while (client_ != nullptr && !stopping()) {
        std::string reason;
        if (connect(&reason)) {
            reason = serve();
        }
        // wasUp must be read before state_ is reset, since it decides whether the next wait starts
        // over.
        const bool wasUp = state_ == State::Up;
        state_ = State::Down;
        if (stopping()) {
            break;
        }
        if (wasUp) {
            retry = kFirstRetry;
        }
        // tellLost speaks only once per outage, so repeated failures print one line until tellBack
        // clears the flag.
        tellLost(reason, retry);
        std::unique_lock<std::mutex> lock(mutex_);
        // The wait ends early when stop() sets stopping_ and notifies.
        changed_.wait_for(lock, retry, [this] { return stopping_; });
        retry = std::min(retry * 2, kLongestRetry);
    }
    tellUnsent();
    std::lock_guard<std::mutex> lock(mutex_);
    ended_ = true;
    changed_.notify_all();
}

bool Link::connect(std::string* reason) {
    // refusal_ is cleared so that a refusal from an earlier attempt is not reported as this
    // attempt's failure.
    refusal_.clear();
    // The connection is only begun here. Its outcome arrives through connected() while serve()
    // drives the loop.
    const int code = mosquitto_connect_async(client_, settings_.broker.host.c_str(),
                                             settings_.broker.port, kKeepAliveSeconds);
    if (code != MOSQ_ERR_SUCCESS) {
        *reason = reasonOf(code, errno);
        return false;
    }
    state_ = State::Connecting;
    return true;
}

std::string Link::serve() {
    for (;;) {
        if (state_ == State::Up) {
            sendWhatFits();
        }
        if (stopping()) {
            // The farewell deadline is set on the first pass after the stop and kept across later
            // passes.
            if (!farewellBy_) {
                farewellBy_ = std::chrono::steady_clock::now() + kFarewellLimit;
            }
            // When not up, there is nothing to send with, so the link disconnects at once.
            // Otherwise it waits until the queue, the in-flight set and the unsent retained
            // messages are all empty, or until the deadline passes.
            if (state_ != State::Up || allSent() ||
                std::chrono::steady_clock::now() >= *farewellBy_) {
                mosquitto_disconnect(client_);
                return {};
            }
        }
        pollfd watched[2] = {{mosquitto_socket(client_), POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        // POLLOUT is asked for only while the library has data pending, so poll does not keep
        // waking for a socket that is merely writable.
        if (mosquitto_want_write(client_)) {
            watched[0].events |= POLLOUT;
        }
        ::poll(watched, 2, 1000);
        if ((watched[1].revents & POLLIN) != 0) {
            // Reading the eventfd resets its counter, so the next poll blocks again.
            std::uint64_t count;
            [[maybe_unused]] const ssize_t got = ::read(wakeFd_, &count, sizeof count);
        }
        int code = MOSQ_ERR_SUCCESS;
        if ((watched[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            code = mosquitto_loop_read(client_, 1);
        }
        if (code == MOSQ_ERR_SUCCESS && (watched[0].revents & POLLOUT) != 0) {
            code = mosquitto_loop_write(client_, 1);
        }
        if (code == MOSQ_ERR_SUCCESS) {
            code = mosquitto_loop_misc(client_);
        }
        if (code != MOSQ_ERR_SUCCESS) {
            const int error = errno;
            mosquitto_disconnect(client_);
            // A broker's refusal, recorded by connected(), is reported in preference to the loop's
            // own error code.
            return refusal_.empty() ? reasonOf(code, error) : refusal_;
        }
    }
}

// Runs on the sending thread from inside mosquitto_loop_read, which is why state_, refusal_ and
// inFlight_ are touched without the mutex.
void Link::connected(mosquitto*, void* self, int code) {
    Link& link = *static_cast<Link*>(self);
    if (code != 0) {
        std::string why = mosquitto_connack_string(code);
        const std::string refused = "Connection Refused: ";
        // The "Connection Refused: " prefix is cut, since the reason already says the broker
        // refused.
        if (why.rfind(refused, 0) == 0) {
            why.erase(0, refused.size());
        }
        link.refusal_ = "the broker refused the connection: " + asReason(why.c_str());
        return;
    }
    link.state_ = State::Up;
    // Packet ids from the lost connection no longer count toward the in-flight limit.
    link.inFlight_.clear();
    {
        std::lock_guard<std::mutex> lock(link.mutex_);
        for (auto& [topic, retained] : link.retained_) {
            // Every retained message is marked unsent, so each connection resends the latest
            // message on each topic.
            retained.unsent = true;
        }
    }
    link.tellBack();
}

void Link::acknowledged(mosquitto*, void* self, int id) {
    static_cast<Link*>(self)->inFlight_.erase(id);
}

// The oldest of what waits, retained or not, so that the order holds.
bool Link::takeNext(Message* message) {
    std::lock_guard<std::mutex> lock(mutex_);
    Retained* oldest = nullptr;
    for (auto& [topic, retained] : retained_) {
        if (retained.unsent && (oldest == nullptr || retained.order < oldest->order)) {
            oldest = &retained;
        }
    }
    // The queue front wins only when it is older. With the front at order 7 and an unsent retained
    // message at order 5, the retained one goes first.
    if (!queue_.empty() && (oldest == nullptr || queue_.front().order < oldest->order)) {
        *message = std::move(queue_.front().message);
        queue_.pop_front();
        return true;
    }
    if (oldest == nullptr) {
        return false;
    }
    // A retained message is copied, not moved, and stays in the map so it can be resent after a
    // reconnection.
    oldest->unsent = false;
    *message = oldest->message;
    return true;
}

void Link::sendWhatFits() {
    Message message;
    // At most kInFlightLimit (16) unacknowledged messages are handed to the library; the rest stay
    // in the queue or the retained map.
    while (inFlight_.size() < kInFlightLimit && takeNext(&message)) {
        std::optional<std::string> payload = message.payload;
        if (message.payloadIsFile) {
            // A snapshot removed meanwhile, by the retention, has no news.
            payload = fileContent(message.payload);
            if (!payload) {
                // A file that cannot be opened skips that message without adding to the dropped
                // count.
                continue;
            }
        }
        int id = 0;
        if (mosquitto_publish(client_, &id, message.topic.c_str(),
                              static_cast<int>(payload->size()), payload->data(), kQualityOfService,
                              message.retained) == MOSQ_ERR_SUCCESS) {
            inFlight_.insert(id);
        }
    }
}

bool Link::allSent() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.empty() && inFlight_.empty() &&
           std::none_of(retained_.begin(), retained_.end(),
                        [](const auto& entry) { return entry.second.unsent; });
}

void Link::tellLost(const std::string& reason, std::chrono::seconds retry) {
    if (outageTold_) {
        return;
    }
    outageTold_ = true;
    // The dropped count at the start of the outage lets tellBack report only the messages lost
    // during it.
    droppedWhenTold_ = dropped();
    sayProblem(settings_.messages, settings_.program, settings_.broker.forMessages(),
               reason + "; trying again in " + std::to_string(retry.count()) +
                   " s, then ever less often, up to every " +
                   std::to_string(
                       std::chrono::duration_cast<std::chrono::minutes>(kLongestRetry).count()) +
                   " min");
}

void Link::tellBack() {
    if (!outageTold_) {
        return;
    }
    outageTold_ = false;
    const long lost = dropped() - droppedWhenTold_;
    sayProblem(settings_.messages, settings_.program, settings_.broker.forMessages(),
               lost == 0 ? "back"
                         : "back; " + messagesCounted(lost) +
                               " did not fit into the queue meanwhile and were dropped");
}

// What never reached the broker, said once at the end.
void Link::tellUnsent() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Counts the messages dropped over the whole run plus those still left in the queue.
    const long unsent = dropped_ + static_cast<long>(queue_.size());
    if (unsent > 0) {
        sayProblem(settings_.messages, settings_.program, settings_.broker.forMessages(),
                   messagesCounted(unsent) + " of this run could not be sent");
    }
}

Publisher::Publisher(const PublisherSettings& settings) : link_(std::make_shared<Link>(settings)) {
    // The thread holds its own shared_ptr to the link, so a detached thread still finds the link
    // whole after the publisher is gone.
    thread_ = std::thread([link = link_] { link->run(); });
}

Publisher::~Publisher() {
    link_->stop();
    // The farewell's limit, and a little for a connection still being made.
    if (link_->awaitEnd(kFarewellLimit + std::chrono::seconds(1))) {
        thread_.join();
    } else {
        thread_.detach();
    }
}

void Publisher::publish(Message message) {
    link_->publish(std::move(message));
}

long Publisher::dropped() const {
    return link_->dropped();
}

}  // namespace mqtt
