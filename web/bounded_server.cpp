#include "web/bounded_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace web {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Set on the accepting thread while it turns away a connection past the
// limit.
thread_local bool turningAway = false;
// When the connection a worker serves was accepted: its time runs from then,
// also while it waited for the worker.
thread_local Clock::time_point acceptedAt;

constexpr int kWorkerNiceness = 10;

constexpr char kBusy[] =
    "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n"
    "Retry-After: 1\r\n\r\n";

// Workers that serve the accepted connections in order; a connection past
// `capacity` is handed back to the accepting thread at once, marked to be
// turned away.
class BoundedQueue : public httplib::TaskQueue {
  public:
    BoundedQueue(int workers, int capacity) : capacity_(static_cast<std::size_t>(capacity)) {
        for (int i = 0; i < workers; ++i) {
            threads_.emplace_back([this] { work(); });
        }
    }

    void enqueue(std::function<void()> job) override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (waiting_.size() + busy_ < capacity_) {
                waiting_.push_back({std::move(job), Clock::now()});
                wake_.notify_one();
                return;
            }
        }
        turningAway = true;
        job();
        turningAway = false;
    }

    // Every connection taken is still served, or cut short by the stop.
    void shutdown() override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ending_ = true;
        }
        wake_.notify_all();
        for (std::thread& thread : threads_) {
            thread.join();
        }
    }

  private:
    void work() {
        // Where the machine is busy, the tick comes before whoever watches.
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), kWorkerNiceness);
        for (;;) {
            Waiting job;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [this] { return ending_ || !waiting_.empty(); });
                if (waiting_.empty()) {
                    return;
                }
                job = std::move(waiting_.front());
                waiting_.pop_front();
                ++busy_;
            }
            acceptedAt = job.since;
            job.serve();
            std::lock_guard<std::mutex> lock(mutex_);
            --busy_;
        }
    }

    const std::size_t capacity_;
    std::mutex mutex_;
    std::condition_variable wake_;
    struct Waiting {
        std::function<void()> serve;
        Clock::time_point since;
    };
    std::deque<Waiting> waiting_;
    std::size_t busy_ = 0;
    bool ending_ = false;
    std::vector<std::thread> threads_;
};

int millisecondsUntil(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::max<long long>(left, 0));
}

// One connection's socket, read through a buffer as cpp-httplib expects,
// every wait bounded by the connection's deadlines and cut short by a stop.
class DeadlineStream : public httplib::Stream {
  public:
    DeadlineStream(int sock, int stopFd, const ServerLimits& limits)
        : sock_(sock),
          stopFd_(stopFd),
          limits_(limits),
          requestDeadline_(acceptedAt + limits.requestTime),
          responseDeadline_(acceptedAt + limits.responseTime) {}

    bool is_readable() const override {
        return buffered_ < filled_ || waitFor(POLLIN, requestDeadline_);
    }
    bool is_writable() const override { return waitFor(POLLOUT, writeDeadline()); }

    ssize_t read(char* ptr, std::size_t size) override {
        if (buffered_ == filled_) {
            // Past the limit the request reads as ended there, which the
            // server answers as too long or malformed.
            const std::size_t room = limits_.requestBytes - std::min(limits_.requestBytes, taken_);
            if (room == 0) {
                return 0;
            }
            if (!waitFor(POLLIN, requestDeadline_)) {
                return -1;
            }
            const ssize_t got = ::recv(sock_, buffer_, std::min(sizeof buffer_, room), 0);
            if (got <= 0) {
                return got;
            }
            taken_ += static_cast<std::size_t>(got);
            buffered_ = 0;
            filled_ = static_cast<std::size_t>(got);
        }
        const std::size_t n = std::min(size, filled_ - buffered_);
        std::copy_n(buffer_ + buffered_, n, ptr);
        buffered_ += n;
        return static_cast<ssize_t>(n);
    }

    ssize_t write(const char* ptr, std::size_t size) override {
        if (!waitFor(POLLOUT, writeDeadline())) {
            return -1;
        }
        return ::send(sock_, ptr, size, MSG_NOSIGNAL);
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        addressOf(::getpeername, ip, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        addressOf(::getsockname, ip, port);
    }
    socket_t socket() const override { return sock_; }

  private:
    Clock::time_point writeDeadline() const {
        return std::min(responseDeadline_, Clock::now() + limits_.writeStall);
    }

    bool waitFor(short events, Clock::time_point deadline) const {
        pollfd fds[2] = {{sock_, events, 0}, {stopFd_, POLLIN, 0}};
        for (;;) {
            const int ready = ::poll(fds, 2, millisecondsUntil(deadline));
            if (ready < 0 && errno == EINTR) {
                continue;
            }
            return ready > 0 && fds[1].revents == 0 && fds[0].revents != 0;
        }
    }

    template <typename Query>
    void addressOf(Query query, std::string& ip, int& port) const {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        char text[INET6_ADDRSTRLEN] = "";
        port = 0;
        if (query(sock_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            if (address.ss_family == AF_INET) {
                const auto* v4 = reinterpret_cast<const sockaddr_in*>(&address);
                ::inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
                port = ntohs(v4->sin_port);
            } else if (address.ss_family == AF_INET6) {
                const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&address);
                ::inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
                port = ntohs(v6->sin6_port);
            }
        }
        ip = text;
    }

    const int sock_;
    const int stopFd_;
    const ServerLimits& limits_;
    const Clock::time_point requestDeadline_;
    const Clock::time_point responseDeadline_;
    char buffer_[4096];
    std::size_t buffered_ = 0;
    std::size_t filled_ = 0;
    std::size_t taken_ = 0;
};

// Lets the client read the response before the socket goes: closing with
// its unread request bytes still queued would reset the connection and lose
// the answer. What is left of the request is read and dropped for a moment.
void closeGently(int sock) {
    ::shutdown(sock, SHUT_WR);
    const Clock::time_point until = Clock::now() + milliseconds(200);
    char drained[4096];
    pollfd fd{sock, POLLIN, 0};
    while (::poll(&fd, 1, millisecondsUntil(until)) > 0 &&
           ::recv(sock, drained, sizeof drained, 0) > 0) {
    }
    ::close(sock);
}

}  // namespace

BoundedServer::BoundedServer(const ServerLimits& limits) : limits_(limits) {
    if (::pipe2(stopPipe_, O_CLOEXEC) != 0) {
        stopPipe_[0] = stopPipe_[1] = -1;
    }
    new_task_queue = [this] { return new BoundedQueue(limits_.workers, limits_.connections); };
    set_keep_alive_max_count(1);
    set_payload_max_length(0);
}

BoundedServer::~BoundedServer() {
    stopAll();
    for (const int fd : stopPipe_) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

int BoundedServer::bindTo(const std::string& host, int port) {
    const int bound = port == 0 ? bind_to_any_port(host) : (bind_to_port(host, port) ? port : -1);
    // cpp-httplib's own backlog of 5 would leave a burst of clients
    // unanswered until their connections time out.
    if (bound > 0 && ::listen(svr_sock_, limits_.connections) != 0) {
        return -1;
    }
    return bound;
}

void BoundedServer::stopAll() {
    if (stopPipe_[1] >= 0) {
        const char byte = 0;
        [[maybe_unused]] const ssize_t written = ::write(stopPipe_[1], &byte, 1);
        ::close(stopPipe_[1]);
        stopPipe_[1] = -1;
    }
    stop();
}

bool BoundedServer::process_and_close_socket(socket_t sock) {
    if (turningAway) {
        [[maybe_unused]] const ssize_t sent =
            ::send(sock, kBusy, sizeof kBusy - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        ::close(sock);
        return false;
    }
    DeadlineStream stream(sock, stopPipe_[0], limits_);
    bool closed = false;
    // Pictures do not shrink, and compressing the figures twice a second
    // would cost more than sending them.
    const bool served = process_request(stream, true, closed, [](httplib::Request& request) {
        request.headers.erase("Accept-Encoding");
    });
    closeGently(sock);
    return served;
}

}  // namespace web
