#include "hostile_http_server.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

constexpr int kPollMilliseconds = 50;

std::string readRequest(int client) {
    std::string request;
    char buffer[1024];
    while (request.find("\r\n\r\n") == std::string::npos) {
        pollfd ready{client, POLLIN, 0};
        if (::poll(&ready, 1, 2000) <= 0) {
            break;
        }
        const ssize_t count = ::recv(client, buffer, sizeof buffer, 0);
        if (count <= 0) {
            break;
        }
        request.append(buffer, static_cast<std::size_t>(count));
    }
    return request;
}

// Whether the client closed its side (it may still not have read all).
bool peerClosed(int client) {
    pollfd closed{client, POLLRDHUP, 0};
    return ::poll(&closed, 1, 0) > 0 && (closed.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

}  // namespace

HostileHttpServer::HostileHttpServer(Script script) : script_(std::move(script)) {
    listening_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listening_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::listen(listening_, 4) == 0 &&
        ::getsockname(listening_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port_ = ntohs(address.sin_port);
    }
    thread_ = std::thread([this] { serve(); });
}

HostileHttpServer::~HostileHttpServer() {
    stopping_ = true;
    thread_.join();
    ::close(listening_);
}

std::string HostileHttpServer::uri() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/video.mjpg";
}

std::vector<std::string> HostileHttpServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

void HostileHttpServer::serve() {
    while (!stopping_) {
        pollfd ready{listening_, POLLIN, 0};
        if (::poll(&ready, 1, kPollMilliseconds) <= 0) {
            continue;
        }
        const int client = ::accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            continue;
        }
        // A client that stops reading leaves a send waiting; it is looked at
        // again now and then, for a stop or for the client having gone.
        const timeval sendWait{0, 200000};
        ::setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &sendWait, sizeof sendWait);
        const std::string request = readRequest(client);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            requests_.push_back(request);
        }
        script_(request, [this, client](const std::string& bytes) {
            std::size_t sent = 0;
            while (sent < bytes.size()) {
                if (stopping_) {
                    return false;
                }
                const ssize_t count =
                    ::send(client, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
                if (count < 0 && errno == EAGAIN && !peerClosed(client)) {
                    continue;
                }
                if (count <= 0) {
                    clientLeft_ = true;
                    return false;
                }
                sent += static_cast<std::size_t>(count);
                bytesSent_ += count;
            }
            return true;
        });
        ::close(client);
    }
}

const std::string& smallJpegPicture() {
    static const std::string picture = [] {
        std::string name =
            (std::filesystem::temp_directory_path() / "hostile-picture-XXXXXX").string();
        const int file = ::mkstemp(name.data());
        ::close(file);
        const std::string command =
            std::string(
                "timeout 30 gst-launch-1.0 -q videotestsrc num-buffers=1 ! "
                "video/x-raw,width=64,height=48 ! jpegenc ! filesink location=") +
            name;
        std::string bytes;
        if (std::system(command.c_str()) == 0) {
            std::ifstream in(name, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        std::remove(name.c_str());
        return bytes;
    }();
    return picture;
}
