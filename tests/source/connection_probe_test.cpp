#include "source/internal/connection_probe.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace {

using frame_source::ConnectionAnswer;

// A socket bound to a loopback address and port, taking connections or,
// without listen(), refusing them.
class BoundSocket {
  public:
    BoundSocket(int family, in_port_t port, bool listening) {
        descriptor_ = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_storage address{};
        socklen_t length = 0;
        if (family == AF_INET6) {
            const int only = 1;
            ::setsockopt(descriptor_, IPPROTO_IPV6, IPV6_V6ONLY, &only, sizeof only);
            auto& v6 = reinterpret_cast<sockaddr_in6&>(address);
            v6.sin6_family = AF_INET6;
            v6.sin6_port = port;
            v6.sin6_addr = in6addr_loopback;
            length = sizeof v6;
        } else {
            auto& v4 = reinterpret_cast<sockaddr_in&>(address);
            v4.sin_family = AF_INET;
            v4.sin_port = port;
            v4.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            length = sizeof v4;
        }
        bound_ = ::bind(descriptor_, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
                 (!listening || ::listen(descriptor_, 4) == 0) &&
                 ::getsockname(descriptor_, reinterpret_cast<sockaddr*>(&address), &length) == 0;
        port_ = family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(address).sin6_port
                                   : reinterpret_cast<sockaddr_in&>(address).sin_port;
    }
    ~BoundSocket() { ::close(descriptor_); }
    BoundSocket(const BoundSocket&) = delete;
    BoundSocket& operator=(const BoundSocket&) = delete;

    bool bound() const { return bound_; }
    in_port_t port() const { return port_; }
    std::string portText() const { return std::to_string(ntohs(port_)); }

  private:
    int descriptor_ = -1;
    bool bound_ = false;
    in_port_t port_ = 0;
};

// GIO gives "localhost" as ::1 before 127.0.0.1; the camera takes
// connections on the second only, and the first refuses them.
TEST(ConnectionProbeTest, TriesEveryAddressOfTheHostUntilOneTakesTheConnection) {
    const BoundSocket camera(AF_INET, 0, true);
    ASSERT_TRUE(camera.bound());
    const BoundSocket refusing(AF_INET6, camera.port(), false);
    if (!refusing.bound()) {
        GTEST_SKIP() << "no IPv6 loopback here";
    }
    const BoundSocket closed(AF_INET, 0, false);
    ASSERT_TRUE(closed.bound());

    const struct {
        std::string uri;
        ConnectionAnswer answer;
    } cases[] = {
        {"rtsp://localhost:" + camera.portText() + "/live", ConnectionAnswer::kAccepted},
        {"http://127.0.0.1:" + camera.portText() + "/video.mjpg", ConnectionAnswer::kAccepted},
        {"rtsp://[::1]:" + camera.portText() + "/live", ConnectionAnswer::kRefused},
        {"rtsp://localhost:" + closed.portText() + "/live", ConnectionAnswer::kRefused},
        {"not a uri", ConnectionAnswer::kUnknownHost},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(frame_source::probeConnection(c.uri), c.answer) << c.uri;
    }
}

}  // namespace
