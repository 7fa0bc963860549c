#pragma once

// The page of one watching run: what the tick hands over and the server
// that shows it.

#include <memory>
#include <string>

#include "web/listen_address.h"
#include "web/page_server.h"
#include "web/watch_view.h"

namespace web {

class WatchPage {
  public:
    // Reads the token from `tokenFile` (empty: none), binds `address` and
    // serves from then on; nothing, with `problem`, when it cannot.
    static std::unique_ptr<WatchPage> start(const ListenAddress& address,
                                            const std::string& tokenFile,
                                            const std::string& sourceName, std::string* problem);

    WatchView& view() { return view_; }
    // "http://127.0.0.1:8080/"
    const std::string& address() const { return address_; }

  private:
    WatchPage(const std::string& sourceName, std::optional<std::string> token);

    WatchView view_;
    // After the view, so that it stops serving before the view goes.
    PageServer server_;
    std::string address_;
};

}  // namespace web
