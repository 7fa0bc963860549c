/*
 * Builds one watching run's view and page server, in that order, reading the optional token before
 * anything binds.
 */
#include "web/watch_page.h"

#include "web/page_token.h"

namespace web {

WatchPage::WatchPage(const std::string& sourceName, std::optional<std::string> token)
    : view_(sourceName), server_(view_, std::move(token)) {}

std::unique_ptr<WatchPage> WatchPage::start(const ListenAddress& address,
                                            const std::string& tokenFile,
                                            const std::string& sourceName, std::string* problem) {
    std::optional<std::string> token;
    if (!tokenFile.empty()) {
        token = readTokenFile(tokenFile, problem);
        if (!token) {
            *problem = tokenFile + ": " + *problem;
            return nullptr;
        }
    }
    std::unique_ptr<WatchPage> page(new WatchPage(sourceName, std::move(token)));
    if (!page->server_.start(address, problem)) {
        return nullptr;
    }
    // Built from the port actually bound, so a request for port 0 shows the real one.
    page->address_ = "http://" + hostAndPort(address.host, page->server_.port()) + "/";
    return page;
}

}  // namespace web
