/*
 * Parses a broker URL with GLib's URI parser into a BrokerAddress. Only the mqtt and mqtts schemes
 * are taken, with a host, an optional login and port, and nothing after the host but an empty path
 * or "/". forMessages rebuilds a form without the login for use in messages.
 */
#include "mqtt/broker_address.h"

#include <glib.h>

#include <memory>

namespace mqtt {
namespace {

constexpr int kPlainPort = 1883;
constexpr int kTlsPort = 8883;

struct UriDeleter {
    void operator()(GUri* uri) const { g_uri_unref(uri); }
};

std::string orEmpty(const char* text) {
    return text != nullptr ? text : "";
}

}  // namespace

std::string BrokerAddress::forMessages() const {
    const bool numeric = host.find(':') != std::string::npos;
    return std::string(tls ? "mqtts" : "mqtt") + "://" + (numeric ? "[" + host + "]" : host) + ":" +
           std::to_string(port);
}

std::optional<BrokerAddress> parseBrokerAddress(const std::string& url, std::string* problem) {
    GError* error = nullptr;
    std::unique_ptr<GUri, UriDeleter> uri(
        g_uri_parse(url.c_str(), G_URI_FLAGS_HAS_PASSWORD, &error));
    if (!uri) {
        g_error_free(error);
        *problem = "not a broker's address such as mqtt://HOST[:PORT]";
        return std::nullopt;
    }
    const std::string scheme = g_uri_get_scheme(uri.get());
    if (scheme != "mqtt" && scheme != "mqtts") {
        *problem = "the broker's address begins with mqtt:// or mqtts://";
        return std::nullopt;
    }
    BrokerAddress address;
    address.tls = scheme == "mqtts";
    address.host = orEmpty(g_uri_get_host(uri.get()));
    const std::string path = g_uri_get_path(uri.get());
    if (address.host.empty()) {
        *problem = "the broker's address names no host";
        return std::nullopt;
    }
    if ((!path.empty() && path != "/") || g_uri_get_query(uri.get()) != nullptr ||
        g_uri_get_fragment(uri.get()) != nullptr) {
        *problem = "the broker's address holds more than a login, a host and a port";
        return std::nullopt;
    }
    const int port = g_uri_get_port(uri.get());
    address.port = port > 0 ? port : (address.tls ? kTlsPort : kPlainPort);
    address.user = orEmpty(g_uri_get_user(uri.get()));
    address.password = orEmpty(g_uri_get_password(uri.get()));
    return address;
}

}  // namespace mqtt
