/*
 * Serves the page from a BoundedServer on one thread of its own. A pre-routing check screens every
 * request, then routes hand out the built-in files, the state JSON, a shared JPEG of the shown
 * picture and listed snapshots. Routes holds what the handlers share; the server's lambdas reach
 * it by reference, and it is owned through a pointer so that its address stays fixed. start()
 * binds, fills the allowed Host names from the port actually bound, and only then starts the
 * listening thread; the destructor stops the server and joins that thread.
 */
#include "web/page_server.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <mutex>
#include <set>

#include "cli/command_line.h"
#include "web/page_files.h"
#include "web/page_token.h"
#include "web/picture_jpeg.h"
#include "web/state_document.h"

namespace web {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// However many watch, the picture is made at most this often.
constexpr milliseconds kPictureInterval{250};
// How long a request for the picture waits for the tick's next one.
constexpr milliseconds kPictureWait{500};

const httplib::Headers kPageHeaders = {
    {"X-Content-Type-Options", "nosniff"},
    {"Referrer-Policy", "no-referrer"},
    {"X-Frame-Options", "DENY"},
    {"Content-Security-Policy",
     "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; "
     "connect-src 'self'; frame-ancestors 'none'; base-uri 'none'; form-action 'none'"},
};

// The page's shell, served without a token so that the page can load and ask for one.
bool isShellFile(const std::string& path) {
    return path == "/" || pageFile(path) != nullptr;
}

// The latest picture as a JPEG, shared by everyone watching: made from the
// tick's next picture when the last is older than kPictureInterval.
class PagePicture {
  public:
    explicit PagePicture(WatchView& view) : view_(view) {}

    // Holding mutex_ across the wait means one request at a time asks the view for a picture while
    // others queue and then find the fresh JPEG: requests 100 ms apart share one, and after 250 ms
    // the next waits up to 500 ms. On a timeout or a failed encoding the older JPEG, or null
    // before the first, is returned and made_ stays, so the next call tries again.
    std::shared_ptr<const std::string> latest() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (jpeg_ && Clock::now() - made_ < kPictureInterval) {
            return jpeg_;
        }
        if (view_.nextPicture(&picture_, kPictureWait)) {
            std::string encoded = pictureJpeg(picture_);
            if (!encoded.empty()) {
                jpeg_ = std::make_shared<const std::string>(std::move(encoded));
                made_ = Clock::now();
            }
        }
        return jpeg_;
    }

  private:
    WatchView& view_;
    std::mutex mutex_;
    Picture picture_;
    std::shared_ptr<const std::string> jpeg_;
    Clock::time_point made_;
};

// What a snapshot's first bytes say it is: snapshots may be BMP pictures
// under a .jpg name.
const char* pictureType(const char* head, ssize_t length) {
    // A short or failed pread gives a length under 2, such as -1, which falls through to
    // application/octet-stream.
    if (length >= 2 && head[0] == 'B' && head[1] == 'M') {
        return "image/bmp";
    }
    if (length >= 2 && static_cast<unsigned char>(head[0]) == 0xff &&
        static_cast<unsigned char>(head[1]) == 0xd8) {
        return "image/jpeg";
    }
    return "application/octet-stream";
}

// What changes from one request to the next is never kept; a snapshot never
// changes, so that its thumbnail is fetched once.
void changing(httplib::Response& res) {
    res.set_header("Cache-Control", "no-store");
}
void lasting(httplib::Response& res) {
    res.set_header("Cache-Control", "private, max-age=86400, immutable");
}

void plainAnswer(httplib::Response& res, int status, const char* text) {
    changing(res);
    res.status = status;
    res.set_content(std::string(text) + "\n", "text/plain; charset=utf-8");
}

}  // namespace

struct PageServer::Routes {
    Routes(WatchView& view, std::optional<std::string> token)
        : view(view), token(std::move(token)), picture(view) {}

    // Runs before routing for every request; Handled sends the answer built here, Unhandled lets
    // the routes below run.
    httplib::Server::HandlerResponse screen(const httplib::Request& req, httplib::Response& res) {
        if (req.method != "GET" && req.method != "HEAD") {
            res.set_header("Allow", "GET, HEAD");
            plainAnswer(res, 405, "Only GET and HEAD");
            return httplib::Server::HandlerResponse::Handled;
        }
        // Any declared body is refused rather than read, even one that a route would ignore.
        if ((req.has_header("Content-Length") && req.get_header_value("Content-Length") != "0") ||
            req.has_header("Transfer-Encoding")) {
            plainAnswer(res, 413, "No request takes a body");
            return httplib::Server::HandlerResponse::Handled;
        }
        // Open to this machine alone, the page still refuses what a page of
        // another site could make a browser send here under another name.
        if (!token && !allowedHosts.count(req.get_header_value("Host"))) {
            plainAnswer(res, 421, "Not this server's name");
            return httplib::Server::HandlerResponse::Handled;
        }
        // With a token the Host is not checked, but every path beyond the shell needs the token,
        // from the Authorization header or else the cookie.
        if (token && !isShellFile(req.path) &&
            !sameToken(*token, presentedToken(req.get_header_value("Authorization"),
                                              req.get_header_value("Cookie")))) {
            res.set_header("WWW-Authenticate", "Bearer");
            plainAnswer(res, 401, "Token needed");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    }

    void file(const httplib::Request& req, httplib::Response& res) {
        // Only the built-in table is consulted, with "/" standing for /index.html.
        const PageFile* page = pageFile(req.path == "/" ? "/index.html" : req.path);
        if (page == nullptr) {
            plainAnswer(res, 404, "Not found");
            return;
        }
        changing(res);
        res.set_content(page->content.data(), page->content.size(),
                        std::string(page->contentType).c_str());
    }

    void state(httplib::Response& res) {
        changing(res);
        res.set_content(stateDocument(view.figures(), view.source(), view.snapshots()),
                        "application/json");
    }

    void latestPicture(httplib::Response& res) {
        // The lambda keeps its own shared_ptr, so the bytes stay alive while they are written even
        // if latest() has since replaced them.
        const std::shared_ptr<const std::string> jpeg = picture.latest();
        if (!jpeg) {
            plainAnswer(res, 503, "No picture yet");
            return;
        }
        changing(res);
        res.set_content_provider(
            jpeg->size(), "image/jpeg",
            [jpeg](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                return sink.write(jpeg->data() + offset, length);
            });
    }

    void snapshot(const httplib::Request& req, httplib::Response& res) {
        int number = 0;
        const std::optional<ListedSnapshot> listed =
            cli::parseWholeNumber(req.matches[1].str().c_str(), &number) ? view.snapshot(number)
                                                                         : std::nullopt;
        // The path comes from the view's list, never from the request; O_NOFOLLOW refuses a
        // symlink as the last component, and fstat then refuses anything but a regular file.
        const int fd =
            listed ? ::open(listed->path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC) : -1;
        struct stat status {};
        if (fd < 0 || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
            if (fd >= 0) {
                ::close(fd);
            }
            plainAnswer(res, 404, "No such snapshot");
            return;
        }
        char head[2];
        const char* type = pictureType(head, ::pread(fd, head, sizeof head, 0));
        // The descriptor is closed by the deleter once the last copy of the provider lambda is
        // gone, whether or not the response was sent whole.
        const auto file = std::shared_ptr<int>(new int(fd), [](int* held) {
            ::close(*held);
            delete held;
        });
        lasting(res);
        res.set_content_provider(
            static_cast<std::size_t>(status.st_size), type,
            [file](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                char chunk[64 * 1024];
                // Reads at most 64 KiB at the offset asked for; an error or end of file short of
                // the size that fstat gave returns false, which ends the response.
                const ssize_t got = ::pread(*file, chunk, std::min(length, sizeof chunk),
                                            static_cast<off_t>(offset));
                return got > 0 && sink.write(chunk, static_cast<std::size_t>(got));
            });
    }

    WatchView& view;
    const std::optional<std::string> token;
    std::set<std::string> allowedHosts;
    PagePicture picture;
};

PageServer::PageServer(WatchView& view, std::optional<std::string> token,
                       const ServerLimits& limits)
    : view_(view), routes_(std::make_unique<Routes>(view, std::move(token))), server_(limits) {
    Routes& routes = *routes_;
    server_.set_default_headers(kPageHeaders);
    server_.set_pre_routing_handler([&routes](const httplib::Request& req, httplib::Response& res) {
        return routes.screen(req, res);
    });
    // These come before the route "/[a-z.]*", which would also match "/state" and "/picture.jpg",
    // since httplib tries handlers in the order they were added.
    server_.Get("/state",
                [&routes](const httplib::Request&, httplib::Response& res) { routes.state(res); });
    server_.Get("/picture.jpg", [&routes](const httplib::Request&, httplib::Response& res) {
        routes.latestPicture(res);
    });
    server_.Get(R"(/snapshots/([1-9][0-9]{0,9}))",
                [&routes](const httplib::Request& req, httplib::Response& res) {
                    routes.snapshot(req, res);
                });
    server_.Get(R"(/[a-z.]*)", [&routes](const httplib::Request& req, httplib::Response& res) {
        routes.file(req, res);
    });
    // Answers that httplib makes without a body, such as 404 for an unmatched path, get the same
    // plain text and no-store header as the others.
    server_.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (res.body.empty()) {
            plainAnswer(res, res.status, res.status == 404 ? "Not found" : "Refused");
        }
    });
}

PageServer::~PageServer() {
    // Stopping first lets listen_after_bind return so that the thread can be joined; members are
    // then destroyed with server_ going before routes_.
    server_.stopAll();
    if (thread_.joinable()) {
        thread_.join();
    }
}

bool PageServer::start(const ListenAddress& address, std::string* problem) {
    port_ = server_.bindTo(address.host, address.port);
    if (port_ <= 0) {
        *problem = "cannot listen on " + hostAndPort(address.host, address.port) +
                   " (the port is taken, or the address is not this machine's)";
        return false;
    }
    routes_->allowedHosts = {hostAndPort(address.host, port_),
                             "localhost:" + std::to_string(port_)};
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    return true;
}

}  // namespace web
