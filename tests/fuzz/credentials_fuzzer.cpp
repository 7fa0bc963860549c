// Feeds any text as a source's URI to the parser that takes its user and
// password apart and to the two that leave them out: the URI the camera's
// element is given, and what a message prints. Neither may keep anything
// the parser reads as a user or password, and leaving them out twice must
// change nothing more.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "messages/printable.h"
#include "source/source_name.h"

namespace {

bool holdsCredentials(const std::string& uri) {
    const frame_source::Credentials credentials = frame_source::credentialsOf(uri);
    return !credentials.user.empty() || !credentials.password.empty();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string uri(reinterpret_cast<const char*>(data), size);
    const std::string forElement = frame_source::withoutCredentials(uri);
    const std::string forMessage = withoutUserInformation(uri);
    if (holdsCredentials(forElement) || holdsCredentials(forMessage) ||
        frame_source::withoutCredentials(forElement) != forElement ||
        withoutUserInformation(forMessage) != forMessage) {
        std::abort();
    }
    printable(uri);
    return 0;
}
