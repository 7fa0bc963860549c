// A network camera for the benchmarks: serves the JPEG pictures of a folder
// in a loop as MJPEG over HTTP (multipart/x-mixed-replace), at a fixed rate,
// on 127.0.0.1, to one client at a time, as most IP cameras do. The pictures
// are encoded beforehand, so the camera itself costs next to nothing.
//   mjpeg_camera FOLDER PORT FRAMES-A-SECOND
// Serves until it is ended by a signal.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr char kResponseHead[] =
    "HTTP/1.0 200 OK\r\n"
    "Content-Type: multipart/x-mixed-replace;boundary=picture\r\n"
    "Cache-Control: no-cache\r\n"
    "\r\n";

std::vector<std::string> readPictures(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".jpg") {
            names.push_back(entry.path());
        }
    }
    std::sort(names.begin(), names.end());
    std::vector<std::string> pictures;
    for (const auto& name : names) {
        std::ifstream file(name, std::ios::binary);
        pictures.emplace_back(std::istreambuf_iterator<char>(file),
                              std::istreambuf_iterator<char>());
    }
    return pictures;
}

bool sendAll(int client, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t written = ::send(client, bytes.data() + sent, bytes.size() - sent, 0);
        if (written <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(written);
    }
    return true;
}

std::string part(const std::string& picture) {
    return "--picture\r\nContent-Type: image/jpeg\r\nContent-Length: " +
           std::to_string(picture.size()) + "\r\n\r\n" + picture + "\r\n";
}

// Each picture goes out at its own time on a fixed grid, so a slow send does
// not slow the rate down.
void stream(int client, const std::vector<std::string>& pictures, int framesPerSecond) {
    char request[4096];
    if (::recv(client, request, sizeof request, 0) <= 0 || !sendAll(client, kResponseHead)) {
        return;
    }
    const auto interval = std::chrono::nanoseconds(1000000000 / framesPerSecond);
    auto due = std::chrono::steady_clock::now();
    for (std::size_t index = 0;; index = (index + 1) % pictures.size()) {
        if (!sendAll(client, part(pictures[index]))) {
            return;
        }
        due += interval;
        std::this_thread::sleep_until(due);
    }
}

int listenOn(int port) {
    const int listening = ::socket(AF_INET, SOCK_STREAM, 0);
    const int reuse = 1;
    ::setsockopt(listening, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listening, 4) != 0) {
        return -1;
    }
    return listening;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: mjpeg_camera FOLDER PORT FRAMES-A-SECOND\n");
        return 2;
    }
    const std::vector<std::string> pictures = readPictures(argv[1]);
    const int framesPerSecond = std::atoi(argv[3]);
    if (pictures.empty() || framesPerSecond <= 0) {
        std::fprintf(stderr, "mjpeg_camera: no pictures in %s or no rate\n", argv[1]);
        return 1;
    }
    // A client that goes away ends its stream with a failed send, not the
    // camera.
    std::signal(SIGPIPE, SIG_IGN);
    const int listening = listenOn(std::atoi(argv[2]));
    if (listening < 0) {
        std::perror("mjpeg_camera: listen");
        return 1;
    }
    for (;;) {
        const int client = ::accept(listening, nullptr, nullptr);
        if (client >= 0) {
            stream(client, pictures, framesPerSecond);
            ::close(client);
        }
    }
}
