#include "test_camera_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int portOf(int socket) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

// A TCP socket bound to a port of the system's choice on 127.0.0.1.
int boundLoopbackSocket() {
    const int bound = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(bound, reinterpret_cast<sockaddr*>(&address), sizeof address);
    return bound;
}

}  // namespace

// The port the system hands out for a moment; the next one it hands out is
// another, so nobody takes this one up soon.
int closedLoopbackPort() {
    const int probe = boundLoopbackSocket();
    const int port = portOf(probe);
    ::close(probe);
    return port;
}

// The system completes the connections a listening socket queues, so a
// client connects and sends its request; nobody ever reads it.
int silentLoopbackPort() {
    static const int listening = [] {
        const int socket = boundLoopbackSocket();
        ::listen(socket, 64);
        return socket;
    }();
    return portOf(listening);
}
