#include "tests/web/watched_page.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "tests/support/repeat_until.h"
#include "tests/web/http_exchange.h"

namespace fs = std::filesystem;
using std::chrono::seconds;

WatchedPage::WatchedPage(const std::vector<std::string>& arguments, std::string token)
    : token_(std::move(token)) {
    folder_ = (fs::temp_directory_path() /
               ("page-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                  .string();
    fs::remove_all(folder_);
    fs::create_directories(folder_ + "/snaps");
    if (!camera_.start(kGrey)) {
        return;
    }
    // From brelk's black start the grey camera asks for a snapshot at once.
    std::vector<std::string> all = {"--source", camera_.uri(), "--from-black", "--out",
                                    "snaps",    "--listen",    "127.0.0.1:0"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    run_ = std::make_unique<WatchRun>(folder_, all);
    const std::regex said("the page is at http://127\\.0\\.0\\.1:([0-9]+)/");
    std::smatch found;
    std::string err;
    if (!pollUntil(
            [&] {
                err = run_->err();
                return std::regex_search(err, found, said);
            },
            seconds(10))) {
        return;
    }
    port_ = std::stoi(found[1]);
    if (!pollUntil([this] { return analyses() > 0; }, seconds(15))) {
        port_ = 0;
    }
}

WatchedPage::~WatchedPage() {
    run_.reset();
    fs::remove_all(folder_);
}

std::string WatchedPage::stateDocument() const {
    const std::string authorization =
        token_.empty() ? "" : "Authorization: Bearer " + token_ + "\r\n";
    return httpExchange(port_, getRequest(port_, "/state", authorization)).body;
}

long WatchedPage::analyses() const {
    std::smatch found;
    const std::string state = stateDocument();
    if (!std::regex_search(state, found, std::regex("\"analysis\":([0-9]+)"))) {
        return -1;
    }
    return std::stol(found[1]);
}

std::string tokenFileOf(const std::string& token) {
    const std::string path = (fs::temp_directory_path() /
                              ("page-token-" + std::to_string(::getpid()) + "-" +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                                 .string();
    std::ofstream(path) << token << "\n";
    return path;
}

int freeLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}
