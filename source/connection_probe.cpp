#include "source/internal/connection_probe.h"

#include <fcntl.h>
#include <glib.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace frame_source {
namespace {

constexpr int kProbeTimeoutMs = 1000;

int defaultPort(const char* scheme) {
    if (g_ascii_strcasecmp(scheme, "rtsps") == 0) {
        return 322;
    }
    if (g_ascii_strcasecmp(scheme, "rtsp") == 0) {
        return 554;
    }
    return g_ascii_strcasecmp(scheme, "https") == 0 ? 443 : 80;
}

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

ConnectionAnswer connectOnce(const addrinfo& address) {
    const int socket =
        ::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket < 0) {
        return ConnectionAnswer::kUnreachable;
    }
    int error = 0;
    if (::connect(socket, address.ai_addr, address.ai_addrlen) != 0) {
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

}  // namespace

ConnectionAnswer probeConnection(const std::string& uri) {
    GUri* parsed = g_uri_parse(uri.c_str(), G_URI_FLAGS_NONE, nullptr);
    if (parsed == nullptr || g_uri_get_host(parsed) == nullptr) {
        if (parsed != nullptr) {
            g_uri_unref(parsed);
        }
        return ConnectionAnswer::kUnknownHost;
    }
    const int port =
        g_uri_get_port(parsed) > 0 ? g_uri_get_port(parsed) : defaultPort(g_uri_get_scheme(parsed));
    const std::string service = std::to_string(port);
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* addresses = nullptr;
    const int looked = ::getaddrinfo(g_uri_get_host(parsed), service.c_str(), &hints, &addresses);
    g_uri_unref(parsed);
    if (looked != 0 || addresses == nullptr) {
        return ConnectionAnswer::kUnknownHost;
    }
    const ConnectionAnswer answer = connectOnce(*addresses);
    ::freeaddrinfo(addresses);
    return answer;
}

}  // namespace frame_source
