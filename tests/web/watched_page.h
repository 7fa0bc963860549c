#pragma once

// For tests: the real brelk-watch watching the MJPEG test camera on
// 127.0.0.1 with its page on a free port of 127.0.0.1, in a folder of its
// own.

#include <memory>
#include <string>
#include <vector>

#include "mjpeg_test_server.h"
#include "tests/watch/watch_run.h"

constexpr unsigned kGrey = 0x808080;
constexpr unsigned kBlue = 0x2040c0;

class WatchedPage {
  public:
    // Starts the camera in grey and brelk-watch with `arguments` besides the
    // camera, --out snaps and --listen 127.0.0.1:0; ready once the page is
    // served and has had its first analysis. The page's own requests present
    // `token` where it is given.
    explicit WatchedPage(const std::vector<std::string>& arguments = {}, std::string token = {});
    ~WatchedPage();

    bool ready() const { return port_ > 0; }
    int port() const { return port_; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    MjpegTestServer& camera() { return camera_; }
    WatchRun& run() { return *run_; }
    const std::string& folder() const { return folder_; }
    // The analyses so far, as the page's figures say.
    long analyses() const;
    // The state as the page's figures say.
    std::string stateDocument() const;

  private:
    std::string folder_;
    MjpegTestServer camera_;
    std::string token_;
    std::unique_ptr<WatchRun> run_;
    int port_ = 0;
};

// A file of this test's own that holds `token`, as --listen-token-file
// reads it.
std::string tokenFileOf(const std::string& token);

// A port of 127.0.0.1 nobody listened on a moment ago.
int freeLoopbackPort();
