#include "scripted_rtsp_camera.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

constexpr int kPollMilliseconds = 50;
constexpr std::uint32_t kRtpClockRate = 90000;
// "admin:secret" in Base64.
constexpr char kGoodLogin[] = "Authorization: Basic YWRtaW46c2VjcmV0";

bool sendAll(int client, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t count =
            ::send(client, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (count <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(count);
    }
    return true;
}

// Takes what the client sent so far; false once it has gone.
bool receiveInto(int client, std::string& received, int waitMilliseconds) {
    pollfd ready{client, POLLIN, 0};
    if (::poll(&ready, 1, waitMilliseconds) <= 0) {
        return true;
    }
    char buffer[4096];
    const ssize_t count = ::recv(client, buffer, sizeof buffer, 0);
    if (count <= 0) {
        return false;
    }
    received.append(buffer, static_cast<std::size_t>(count));
    return true;
}

// The next whole request of `received`, taken out of it; interleaved data
// the client sends (its RTCP reports) is dropped. Empty while none is whole.
std::string nextRequest(std::string& received) {
    while (!received.empty() && received[0] == '$') {
        if (received.size() < 4) {
            return {};
        }
        const std::size_t length = (static_cast<unsigned char>(received[2]) << 8) |
                                   static_cast<unsigned char>(received[3]);
        if (received.size() < 4 + length) {
            return {};
        }
        received.erase(0, 4 + length);
    }
    const std::size_t end = received.find("\r\n\r\n");
    if (end == std::string::npos) {
        return {};
    }
    std::string request = received.substr(0, end + 4);
    received.erase(0, end + 4);
    return request;
}

std::string sequenceOf(const std::string& request) {
    const std::size_t at = request.find("CSeq:");
    if (at == std::string::npos) {
        return "0";
    }
    const std::size_t end = request.find("\r\n", at);
    return request.substr(at + 5, end - at - 5);
}

std::string answer(const std::string& request, const std::string& status,
                   const std::string& headers = {}, const std::string& body = {}) {
    std::string reply = "RTSP/1.0 " + status + "\r\nCSeq:" + sequenceOf(request) + "\r\n" + headers;
    if (!body.empty()) {
        reply += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    }
    return reply + "\r\n" + body;
}

std::string sessionDescription() {
    return "v=0\r\no=- 1 1 IN IP4 127.0.0.1\r\ns=scripted\r\nc=IN IP4 0.0.0.0\r\nt=0 0\r\n"
           "m=video 0 RTP/AVP 26\r\na=rtpmap:26 JPEG/90000\r\na=control:stream=0\r\n";
}

// `packet` as the camera's `number`th frame, interleaved on channel 0.
std::string framed(const std::string& packet, std::uint32_t number, std::uint32_t timestamp) {
    std::string rtp = packet;
    rtp[2] = static_cast<char>(number >> 8);
    rtp[3] = static_cast<char>(number);
    for (int i = 0; i < 4; ++i) {
        rtp[4 + i] = static_cast<char>(timestamp >> (24 - 8 * i));
    }
    std::string frame = {'$', '\0', static_cast<char>(rtp.size() >> 8),
                         static_cast<char>(rtp.size())};
    return frame + rtp;
}

}  // namespace

ScriptedRtspCamera::ScriptedRtspCamera(const RtspCameraBehaviour& behaviour)
    : behaviour_(behaviour), refusingLogins_(behaviour.asksForLogin) {
    smallJpegRtpPacket();
    listening_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listening_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::listen(listening_, 8) == 0 &&
        ::getsockname(listening_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port_ = ntohs(address.sin_port);
    }
    thread_ = std::thread([this] { serve(); });
}

ScriptedRtspCamera::~ScriptedRtspCamera() {
    stopping_ = true;
    thread_.join();
    ::close(listening_);
}

std::string ScriptedRtspCamera::uri() const {
    return "rtsp://127.0.0.1:" + std::to_string(port_) + "/live";
}

std::string ScriptedRtspCamera::uriWithLogin() const {
    return "rtsp://admin:secret@127.0.0.1:" + std::to_string(port_) + "/live";
}

void ScriptedRtspCamera::serve() {
    while (!stopping_) {
        pollfd ready{listening_, POLLIN, 0};
        if (::poll(&ready, 1, kPollMilliseconds) <= 0) {
            continue;
        }
        const int client = ::accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            continue;
        }
        ++connections_;
        converse(client);
        ::close(client);
    }
}

void ScriptedRtspCamera::converse(int client) {
    std::string received;
    while (!stopping_ && receiveInto(client, received, kPollMilliseconds)) {
        for (std::string request = nextRequest(received); !request.empty();
             request = nextRequest(received)) {
            const bool loginRefused =
                behaviour_.asksForLogin &&
                (refusingLogins_ || request.find(kGoodLogin) == std::string::npos);
            std::string reply;
            if (request.rfind("OPTIONS", 0) == 0) {
                reply =
                    answer(request, "200 OK",
                           "Public: OPTIONS, DESCRIBE, SETUP, PLAY, TEARDOWN, GET_PARAMETER\r\n");
            } else if (request.rfind("DESCRIBE", 0) == 0 && loginRefused) {
                ++refusedLogins_;
                reply = answer(request, "401 Unauthorized",
                               "WWW-Authenticate: Basic realm=\"camera\"\r\n");
            } else if (request.rfind("DESCRIBE", 0) == 0) {
                reply = answer(request, "200 OK",
                               "Content-Type: application/sdp\r\nContent-Base: " + uri() + "/\r\n",
                               sessionDescription());
            } else if (request.rfind("SETUP", 0) == 0) {
                reply = answer(request, "200 OK",
                               "Transport: RTP/AVP/TCP;unicast;interleaved=0-1\r\n"
                               "Session: 12345678;timeout=60\r\n");
            } else if (request.rfind("PLAY", 0) == 0) {
                if (sendAll(client, answer(request, "200 OK", "Session: 12345678\r\n"))) {
                    stream(client);
                }
                return;
            } else {
                reply = answer(request, "200 OK", "Session: 12345678\r\n");
            }
            if (!sendAll(client, reply)) {
                return;
            }
        }
    }
}

// Sends frames at the behaviour's pace until the client goes; requests that
// come meanwhile (keep-alives, the teardown) are answered.
void ScriptedRtspCamera::stream(int client) {
    const auto interval = std::chrono::microseconds(1000000 / behaviour_.framesSentPerSecond);
    const std::uint32_t timestampStep =
        kRtpClockRate / static_cast<std::uint32_t>(behaviour_.framesPerTimestampSecond);
    std::string received;
    auto next = std::chrono::steady_clock::now();
    for (std::uint32_t number = 0; !stopping_; ++number) {
        const bool silent = behaviour_.framesBeforeSilence >= 0 &&
                            number >= static_cast<std::uint32_t>(behaviour_.framesBeforeSilence);
        if (!silent &&
            !sendAll(client, framed(smallJpegRtpPacket(), number, number * timestampStep))) {
            return;
        }
        next += interval;
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(
            next - std::chrono::steady_clock::now());
        if (!receiveInto(client, received, std::max<int>(0, static_cast<int>(wait.count())))) {
            return;
        }
        for (std::string request = nextRequest(received);
             behaviour_.answersWhileSending && !request.empty(); request = nextRequest(received)) {
            if (!sendAll(client, answer(request, "200 OK", "Session: 12345678\r\n")) ||
                request.rfind("TEARDOWN", 0) == 0) {
                return;
            }
        }
        std::this_thread::sleep_until(next);
    }
}

const std::string& smallJpegRtpPacket() {
    static const std::string packet = [] {
        std::string name =
            (std::filesystem::temp_directory_path() / "scripted-rtp-XXXXXX").string();
        const int file = ::mkstemp(name.data());
        ::close(file);
        const std::string command = std::string(
                                        "timeout 30 gst-launch-1.0 -q videotestsrc num-buffers=1 ! "
                                        "video/x-raw,format=I420,width=64,height=48 ! jpegenc ! "
                                        "rtpjpegpay ! filesink location=") +
                                    name;
        std::string bytes;
        if (std::system(command.c_str()) == 0) {
            std::ifstream in(name, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        std::remove(name.c_str());
        return bytes;
    }();
    return packet;
}
