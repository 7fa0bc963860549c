#pragma once

// Where the MQTT broker is, as the user names it: mqtt://HOST[:PORT], or
// mqtts://HOST[:PORT] for TLS checked against the system's certificates,
// with USER[:PASSWORD]@ before the host where the broker asks for a login.

#include <optional>
#include <string>

namespace mqtt {

struct BrokerAddress {
    bool tls = false;
    std::string host;
    int port = 1883;
    std::string user;
    std::string password;

    // The broker without its login, for messages.
    std::string forMessages() const;
};

// The address `url` names, or nullopt with `problem` saying why it is none.
std::optional<BrokerAddress> parseBrokerAddress(const std::string& url, std::string* problem);

}  // namespace mqtt
