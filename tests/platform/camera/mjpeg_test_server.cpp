/*
 * Serves the MJPEG test stream from a background thread over a loopback TCP socket. start encodes
 * one JPEG of the colour, binds and listens, reads back the port, and launches serve. serve polls
 * the listening socket, accepts a client and hands it to stream until that client is done, then
 * takes the next. The caller's thread reaches the serving thread only through the atomic
 * stopping_, and picture_ and login_ are set before the thread starts. stop sets the flag, joins
 * the thread and only then closes the socket.
 */
#include "mjpeg_test_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QBuffer>
#include <QImage>
#include <chrono>

namespace {

// Each poll waits at most 50 ms, so serve notices stopping_ within about that time. stream also
// drops a client that sends no request within it.
constexpr int kPollMs = 50;
constexpr auto kPictureInterval = std::chrono::milliseconds(40);
// Bounds a test that forgets to stop the server.
constexpr auto kLongestStream = std::chrono::minutes(2);

QByteArray jpegOf(unsigned rgb) {
    QImage image(640, 480, QImage::Format_RGB32);
    image.fill(QColor::fromRgb(static_cast<QRgb>(rgb)));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A fresh 640 × 480 image filled with the colour, saved as JPEG at quality 95 into memory.
    image.save(&buffer, "JPG", 95);
    return bytes;
}

bool sendAll(int socket, const QByteArray& bytes) {
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        // send may take only part of the bytes, so the loop carries on from where it stopped.
        // MSG_NOSIGNAL turns a closed peer into an error instead of SIGPIPE, which would end the
        // process.
        const ssize_t n = ::send(socket, bytes.constData() + sent,
                                 static_cast<size_t>(bytes.size() - sent), MSG_NOSIGNAL);
        if (n <= 0) {
            return false;
        }
        sent += n;
    }
    return true;
}

bool readable(int socket) {
    pollfd ready{socket, POLLIN, 0};
    return ::poll(&ready, 1, kPollMs) > 0;
}

}  // namespace

MjpegTestServer::~MjpegTestServer() {
    stop();
}

bool MjpegTestServer::start(unsigned rgb) {
    // A second start first stops the running server.
    stop();
    picture_ = jpegOf(rgb);
    const int listening = ::socket(AF_INET, SOCK_STREAM, 0);
    const int reuse = 1;
    ::setsockopt(listening, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // port_ is 0 on the first start, so the system picks a free port, and getsockname reads back
    // the one chosen. Later starts bind that same port, which SO_REUSEADDR allows while old
    // connections linger.
    address.sin_port = htons(static_cast<uint16_t>(port_));
    socklen_t length = sizeof address;
    if (::bind(listening, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(listening, 4) != 0 ||
        ::getsockname(listening, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(listening);
        return false;
    }
    port_ = ntohs(address.sin_port);
    listening_ = listening;
    stopping_ = false;
    thread_ = std::thread([this, listening] { serve(listening); });
    return true;
}

void MjpegTestServer::stop() {
    if (listening_ < 0) {
        return;
    }
    stopping_ = true;
    // The thread is joined before the socket is closed, so it never polls a closed descriptor.
    thread_.join();
    ::close(listening_);
    listening_ = -1;
}

void MjpegTestServer::requireLogin(const std::string& user, const std::string& password) {
    // Stored as the exact header line, with the Base64 of user, colon and password after "Basic".
    // stream then looks for this line byte for byte.
    login_ = "Authorization: Basic " + QByteArray::fromStdString(user + ":" + password).toBase64();
}

std::string MjpegTestServer::uri() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/video.mjpg";
}

void MjpegTestServer::serve(int listening) {
    while (!stopping_) {
        if (!readable(listening)) {
            continue;
        }
        const int client = ::accept(listening, nullptr, nullptr);
        if (client >= 0) {
            stream(client);
            ::close(client);
        }
    }
}

// Every path serves the stream; a client that has not logged in is asked to,
// as a camera's web server does.
void MjpegTestServer::stream(int client) {
    char request[4096];
    const ssize_t received =
        readable(client) ? ::recv(client, request, sizeof request, 0) : ssize_t{0};
    if (received <= 0) {
        return;
    }
    // Only the first recv, up to 4096 bytes, is searched for the exact login line.
    if (!login_.isEmpty() && !QByteArray(request, received).contains(login_)) {
        sendAll(client,
                "HTTP/1.0 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"camera\"\r\n"
                "Content-Length: 0\r\n\r\n");
        return;
    }
    const QByteArray header =
        "HTTP/1.0 200 OK\r\n"
        "Content-Type: multipart/x-mixed-replace; boundary=picture\r\n"
        "Cache-Control: no-cache\r\n\r\n";
    // Every part is the same JPEG with its length, built once and sent again each time.
    const QByteArray part = "--picture\r\nContent-Type: image/jpeg\r\nContent-Length: " +
                            QByteArray::number(picture_.size()) + "\r\n\r\n" + picture_ + "\r\n";
    if (!sendAll(client, header)) {
        return;
    }
    const auto end = std::chrono::steady_clock::now() + kLongestStream;
    // The loop ends on stop, after kLongestStream, or when a send fails because the client left.
    // Sleeping 40 ms between parts gives about 25 pictures a second.
    while (!stopping_ && std::chrono::steady_clock::now() < end && sendAll(client, part)) {
        std::this_thread::sleep_for(kPictureInterval);
    }
}
