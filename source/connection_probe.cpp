#include "source/internal/connection_probe.h"

#include <dirent.h>
#include <fcntl.h>
#include <glib.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace frame_source {
namespace {

constexpr int kProbeTimeoutMs = 1000;

ConnectionAnswer answerOf(int error) {
    switch (error) {
        case 0:
            return ConnectionAnswer::kAccepted;
        case ECONNREFUSED:
            return ConnectionAnswer::kRefused;
        case ETIMEDOUT:
            return ConnectionAnswer::kNoAnswer;
        default:
            return ConnectionAnswer::kUnreachable;
    }
}

socklen_t lengthOf(const sockaddr_storage& address) {
    return address.ss_family == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
}

ConnectionAnswer connectOnce(const sockaddr_storage& address) {
    const int socket = ::socket(address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket < 0) {
        return ConnectionAnswer::kUnreachable;
    }
    int error = 0;
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), lengthOf(address)) != 0) {
        error = errno;
        if (error == EINPROGRESS) {
            pollfd waiting{socket, POLLOUT, 0};
            if (::poll(&waiting, 1, kProbeTimeoutMs) <= 0) {
                error = ETIMEDOUT;
            } else {
                socklen_t length = sizeof error;
                ::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length);
            }
        }
    }
    ::close(socket);
    return answerOf(error);
}

bool samePeer(const sockaddr_storage& peer, const sockaddr_storage& address) {
    if (peer.ss_family != address.ss_family) {
        return false;
    }
    if (peer.ss_family == AF_INET) {
        const auto& a = reinterpret_cast<const sockaddr_in&>(peer);
        const auto& b = reinterpret_cast<const sockaddr_in&>(address);
        return a.sin_port == b.sin_port && a.sin_addr.s_addr == b.sin_addr.s_addr;
    }
    const auto& a = reinterpret_cast<const sockaddr_in6&>(peer);
    const auto& b = reinterpret_cast<const sockaddr_in6&>(address);
    return a.sin6_port == b.sin6_port &&
           std::memcmp(&a.sin6_addr, &b.sin6_addr, sizeof a.sin6_addr) == 0;
}

}  // namespace

int defaultPortOf(const char* scheme) {
    if (g_ascii_strcasecmp(scheme, "rtsps") == 0) {
        return 322;
    }
    if (g_ascii_strcasecmp(scheme, "rtsp") == 0) {
        return 554;
    }
    return g_ascii_strcasecmp(scheme, "https") == 0 ? 443 : 80;
}

std::vector<sockaddr_storage> addressesOf(const std::string& uri) {
    GUri* parsed = g_uri_parse(uri.c_str(), G_URI_FLAGS_NONE, nullptr);
    if (parsed == nullptr || g_uri_get_host(parsed) == nullptr) {
        if (parsed != nullptr) {
            g_uri_unref(parsed);
        }
        return {};
    }
    const int port = g_uri_get_port(parsed) > 0 ? g_uri_get_port(parsed)
                                                : defaultPortOf(g_uri_get_scheme(parsed));
    const std::string service = std::to_string(port);
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const int looked = ::getaddrinfo(g_uri_get_host(parsed), service.c_str(), &hints, &found);
    g_uri_unref(parsed);
    std::vector<sockaddr_storage> addresses;
    for (const addrinfo* at = looked == 0 ? found : nullptr; at != nullptr; at = at->ai_next) {
        if (at->ai_family == AF_INET || at->ai_family == AF_INET6) {
            sockaddr_storage address{};
            std::memcpy(&address, at->ai_addr, at->ai_addrlen);
            addresses.push_back(address);
        }
    }
    if (found != nullptr) {
        ::freeaddrinfo(found);
    }
    return addresses;
}

ConnectionAnswer probeConnection(const std::string& uri) {
    const std::vector<sockaddr_storage> addresses = addressesOf(uri);
    ConnectionAnswer answer = ConnectionAnswer::kUnknownHost;
    for (const sockaddr_storage& address : addresses) {
        answer = connectOnce(address);
        if (answer == ConnectionAnswer::kAccepted) {
            break;
        }
    }
    return answer;
}

void shutDownConnectionsTo(const std::string& uri) {
    const std::vector<sockaddr_storage> addresses = addressesOf(uri);
    DIR* descriptors = ::opendir("/proc/self/fd");
    if (descriptors == nullptr) {
        return;
    }
    while (const dirent* entry = ::readdir(descriptors)) {
        const int descriptor = std::atoi(entry->d_name);
        struct stat kind {};
        sockaddr_storage peer{};
        socklen_t length = sizeof peer;
        if (descriptor <= 2 || descriptor == ::dirfd(descriptors) ||
            ::fstat(descriptor, &kind) != 0 || !S_ISSOCK(kind.st_mode) ||
            ::getpeername(descriptor, reinterpret_cast<sockaddr*>(&peer), &length) != 0) {
            continue;
        }
        for (const sockaddr_storage& address : addresses) {
            if (samePeer(peer, address)) {
                ::shutdown(descriptor, SHUT_RDWR);
            }
        }
    }
    ::closedir(descriptors);
}

}  // namespace frame_source
