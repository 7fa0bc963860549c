/*
 * Finds out how a camera's host answers a plain connection, and cuts this process's own
 * connections to a host. Both turn the URI into a host and port, filling in the scheme's usual
 * port when the URI gives none. probeConnection makes one connection attempt and sorts its error
 * into a ConnectionAnswer. shutDownConnectionsTo resolves the same host to addresses, then walks
 * the process's open descriptors and shuts down every socket whose peer is one of them.
 */
#include "source/internal/connection_probe.h"

#include <dirent.h>
#include <gio/gio.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace frame_source {
namespace {

// Seconds the probe waits for a connection before its attempt counts as unanswered.
constexpr guint kProbeTimeoutSeconds = 1;

ConnectionAnswer answerOf(const GError* error) {
    if (error == nullptr) {
        return ConnectionAnswer::kAccepted;
    }
    // Any resolver error, whatever its code, means the name itself could not be looked up.
    if (error->domain == G_RESOLVER_ERROR) {
        return ConnectionAnswer::kUnknownHost;
    }
    if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CONNECTION_REFUSED)) {
        return ConnectionAnswer::kRefused;
    }
    if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_TIMED_OUT)) {
        return ConnectionAnswer::kNoAnswer;
    }
    // Every other failure, such as no route to the network, lands here.
    return ConnectionAnswer::kUnreachable;
}

// The host and port `uri` names, with the scheme's port where it names none;
// nullptr without a host.
GSocketConnectable* hostOf(const std::string& uri) {
    // A URI without a scheme gives nullptr, which callers treat as an unknown host or as no
    // addresses.
    const char* scheme = g_uri_peek_scheme(uri.c_str());
    return scheme == nullptr
               ? nullptr
               : g_network_address_parse_uri(uri.c_str(),
                                             static_cast<guint16>(defaultPortOf(scheme)), nullptr);
}

std::vector<sockaddr_storage> addressesOf(const std::string& uri) {
    std::vector<sockaddr_storage> addresses;
    GSocketConnectable* host = hostOf(uri);
    if (host == nullptr) {
        return addresses;
    }
    GSocketAddressEnumerator* found = g_socket_connectable_enumerate(host);
    // With no error to fill in, the loop ends at the last address or at the first lookup failure,
    // keeping what was found so far.
    while (GSocketAddress* address = g_socket_address_enumerator_next(found, nullptr, nullptr)) {
        sockaddr_storage native{};
        // An address that does not fit a sockaddr_storage is skipped.
        if (g_socket_address_to_native(address, &native, sizeof native, nullptr)) {
            addresses.push_back(native);
        }
        g_object_unref(address);
    }
    g_object_unref(found);
    g_object_unref(host);
    return addresses;
}

bool samePeer(const sockaddr_storage& peer, const sockaddr_storage& address) {
    if (peer.ss_family != address.ss_family) {
        return false;
    }
    // Only port and address are compared; for IPv6 the flow info and scope id are ignored.
    if (peer.ss_family == AF_INET) {
        const auto& a = reinterpret_cast<const sockaddr_in&>(peer);
        const auto& b = reinterpret_cast<const sockaddr_in&>(address);
        return a.sin_port == b.sin_port && a.sin_addr.s_addr == b.sin_addr.s_addr;
    }
    // Any family other than IPv4 is read as IPv6 here.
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

ConnectionAnswer probeConnection(const std::string& uri) {
    GSocketConnectable* host = hostOf(uri);
    if (host == nullptr) {
        return ConnectionAnswer::kUnknownHost;
    }
    GSocketClient* client = g_socket_client_new();
    g_socket_client_set_timeout(client, kProbeTimeoutSeconds);
    GError* error = nullptr;
    // Blocks the calling thread for up to kProbeTimeoutSeconds.
    GSocketConnection* connection = g_socket_client_connect(client, host, nullptr, &error);
    const ConnectionAnswer answer = answerOf(error);
    g_clear_error(&error);
    // The connection only served as proof that the host answered and is released at once.
    if (connection != nullptr) {
        g_object_unref(connection);
    }
    g_object_unref(client);
    g_object_unref(host);
    return answer;
}

void shutDownConnectionsTo(const std::string& uri) {
    const std::vector<sockaddr_storage> addresses = addressesOf(uri);
    // Without a readable descriptor list nothing is shut down.
    DIR* descriptors = ::opendir("/proc/self/fd");
    if (descriptors == nullptr) {
        return;
    }
    while (const dirent* entry = ::readdir(descriptors)) {
        // The entries "." and ".." give 0, which the next check skips along with standard input,
        // output and error.
        const int descriptor = std::atoi(entry->d_name);
        struct stat kind {};
        sockaddr_storage peer{};
        socklen_t length = sizeof peer;
        // Only sockets with a peer address qualify; listening and unconnected sockets fail
        // getpeername.
        if (descriptor <= 2 || descriptor == ::dirfd(descriptors) ||
            ::fstat(descriptor, &kind) != 0 || !S_ISSOCK(kind.st_mode) ||
            ::getpeername(descriptor, reinterpret_cast<sockaddr*>(&peer), &length) != 0) {
            continue;
        }
        for (const sockaddr_storage& address : addresses) {
            // shutdown instead of close: the descriptor stays open for whoever owns it, while
            // further reads and writes on it end.
            if (samePeer(peer, address)) {
                ::shutdown(descriptor, SHUT_RDWR);
            }
        }
    }
    ::closedir(descriptors);
}

}  // namespace frame_source
