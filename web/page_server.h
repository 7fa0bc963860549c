#pragma once

// brelk-watch's read-only page and the HTTP server that serves it, on
// threads of its own: the page's files from the program itself, the
// figures as JSON, the shown picture as a JPEG made at most a few times a
// second and only while someone watches, and the snapshots listed, by their
// number. Nothing a request says changes anything, and no path of a request
// reaches the file system.

#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "web/bounded_server.h"
#include "web/listen_address.h"
#include "web/watch_view.h"

namespace web {

class PageServer {
  public:
    // Without `token` the page is open to whoever reaches the address, which
    // must then be this machine's own.
    PageServer(WatchView& view, std::optional<std::string> token,
               const ServerLimits& limits = ServerLimits());
    PageServer(const PageServer&) = delete;
    PageServer& operator=(const PageServer&) = delete;
    // Stops serving; a connection under way is cut short.
    ~PageServer();

    // Binds the address and serves from then on; false, with `problem`,
    // when it cannot be bound.
    bool start(const ListenAddress& address, std::string* problem);
    // The port bound, also when the address asked for any free one.
    int port() const { return port_; }

  private:
    struct Routes;

    WatchView& view_;
    std::unique_ptr<Routes> routes_;
    BoundedServer server_;
    int port_ = 0;
    std::thread thread_;
};

}  // namespace web
