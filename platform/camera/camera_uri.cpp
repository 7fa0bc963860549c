/*
 * Says what is wrong with a URI as a camera source, led by its printable form when it has text.
 */
#include "platform/api/camera_uri.h"

#include "source/source_name.h"

std::string problemWithUri(const char* uri) {
    const frame_source::SourceName source = frame_source::SourceName::uri(uri);
    const std::string problem = source.problem();
    if (problem.empty() || source.text().empty()) {
        return problem;
    }
    return source.forMessages() + ": " + problem;
}
