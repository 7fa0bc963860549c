/*
 * Starts chromedriver as a child process on a free loopback port and waits until it answers, then
 * opens one headless chromium session through its WebDriver HTTP interface, with a profile folder
 * of its own under the temporary directory. command sends each request to /session/<id>/<path> and
 * unwraps the "value" field of the answer; open, run and screenshot are built on it. A failure
 * while starting leaves problem_ set and session_ empty, so ready() is false. The destructor ends
 * the session, stops the driver and removes the profile.
 */
#include "tests/web/browser_session.h"

#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "tests/support/repeat_until.h"
#include "tests/web/watched_page.h"

namespace fs = std::filesystem;

namespace {

QJsonValue valueOf(const std::string& body) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(body)).object().value("value");
}

std::string json(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

}  // namespace

BrowserSession::BrowserSession() {
    profile_ = (fs::temp_directory_path() / ("browser-" + std::to_string(::getpid()))).string();
    fs::remove_all(profile_);
    fs::create_directories(profile_);
    const int port = freeLoopbackPort();
    driver_ = ::fork();
    if (driver_ == 0) {
        // Nothing of the test's own, such as a test camera's listening
        // socket, may stay open in the browser.
        ::close_range(3, ~0U, 0);
        const std::string portOption = "--port=" + std::to_string(port);
        ::execlp("chromedriver", "chromedriver", portOption.c_str(), "--allowed-ips=127.0.0.1",
                 "--silent", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    client_ = std::make_unique<httplib::Client>("127.0.0.1", port);
    client_->set_read_timeout(std::chrono::seconds(60));
    // Get returns null until chromedriver listens, so /status is tried again until anything
    // answers, for at most 20 s.
    if (!pollUntil([this] { return client_->Get("/status") != nullptr; },
                   std::chrono::seconds(20))) {
        problem_ = "chromedriver did not start";
        return;
    }
    // Chromium runs headless with a fixed window size and the per-process profile folder as its
    // user data, which the destructor removes.
    const QJsonObject options{
        {"binary", "/usr/bin/chromium"},
        {"args", QJsonArray{"--headless=new", "--no-sandbox", "--disable-gpu",
                            "--disable-dev-shm-usage", "--window-size=1100,820",
                            QString::fromStdString("--user-data-dir=" + profile_)}},
    };
    const QJsonObject capabilities{
        {"capabilities",
         QJsonObject{{"alwaysMatch",
                      QJsonObject{{"browserName", "chrome"}, {"goog:chromeOptions", options}}}}}};
    const auto answer = client_->Post("/session", json(capabilities), "application/json");
    if (!answer) {
        problem_ = "chromedriver did not answer";
        return;
    }
    // The session id comes inside "value"; when there is none, the raw answer body is kept as the
    // problem.
    session_ = valueOf(answer->body).toObject().value("sessionId").toString().toStdString();
    if (session_.empty()) {
        problem_ = answer->body;
    }
}

// The session is deleted while the driver still runs; then the driver is terminated and waited
// for, and the profile is removed.
BrowserSession::~BrowserSession() {
    if (!session_.empty()) {
        client_->Delete("/session/" + session_);
    }
    if (driver_ > 0) {
        ::kill(driver_, SIGTERM);
        ::waitpid(driver_, nullptr, 0);
    }
    fs::remove_all(profile_);
}

QJsonValue BrowserSession::command(const std::string& method, const std::string& path,
                                   const std::string& body) {
    const std::string where = "/session/" + session_ + path;
    const auto answer =
        method == "GET" ? client_->Get(where) : client_->Post(where, body, "application/json");
    // When no answer came at all, the result is a null QJsonValue.
    return answer ? valueOf(answer->body) : QJsonValue();
}

bool BrowserSession::open(const std::string& url) {
    // A navigation's answer carries a null value; any other value there, such as an error object,
    // makes this false.
    return command("POST", "/url", json({{"url", QString::fromStdString(url)}})).isNull();
}

QJsonValue BrowserSession::run(const std::string& script) {
    return command("POST", "/execute/sync",
                   json({{"script", QString::fromStdString(script)}, {"args", QJsonArray()}}));
}

std::string BrowserSession::screenshot() {
    // The screenshot comes as a base64 string in "value" and is decoded into the raw image bytes.
    return QByteArray::fromBase64(command("GET", "/screenshot", "").toString().toLatin1())
        .toStdString();
}
