#pragma once

#include <string>

namespace mqtt {

struct Message {
    std::string topic;
    // The payload itself, or, for a file's content, its path: the file is
    // read when the message goes out, away from the caller's thread.
    std::string payload;
    bool retained = false;
    bool payloadIsFile = false;
};

}  // namespace mqtt
