#pragma once

// For tests: a real browser, Debian's chromium without a display, driven
// through chromedriver on 127.0.0.1, both started by the test and ended with
// it.

#include <sys/types.h>

#include <QJsonValue>
#include <memory>
#include <string>

namespace httplib {
class Client;
}

class BrowserSession {
  public:
    BrowserSession();
    ~BrowserSession();
    BrowserSession(const BrowserSession&) = delete;
    BrowserSession& operator=(const BrowserSession&) = delete;

    bool ready() const { return !session_.empty(); }
    // What went wrong while starting.
    const std::string& problem() const { return problem_; }

    bool open(const std::string& url);
    // The value of `script`'s return statement, run in the page.
    QJsonValue run(const std::string& script);
    // A PNG of the window.
    std::string screenshot();

  private:
    QJsonValue command(const std::string& method, const std::string& path, const std::string& body);

    std::string profile_;
    pid_t driver_ = -1;
    std::unique_ptr<httplib::Client> client_;
    std::string session_;
    std::string problem_;
};
