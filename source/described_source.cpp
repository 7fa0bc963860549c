#include "source/described_source.h"

#include "source/internal/described_element.h"

namespace frame_source {
namespace {

GstElement* sourceOfDescription(const std::string& description, std::string* failure) {
    // Caps at the end of a description, as in "videotestsrc ! video/x-raw,width=320",
    // belong to a link, so the description is closed with an element that
    // passes everything on.
    const std::string closed = description + " ! identity";
    GError* error = nullptr;
    GstElement* source = gst_parse_bin_from_description(closed.c_str(), TRUE, &error);
    if (error != nullptr) {
        *failure = std::string("the source description is wrong: ") + error->message;
        g_error_free(error);
        if (source != nullptr) {
            gst_object_unref(gst_object_ref_sink(source));
        }
        return nullptr;
    }
    return source;
}

}  // namespace

SourceName describedSource(const std::string& description) {
    describedElementMaker = sourceOfDescription;
    return SourceName(SourceKind::kDescribed, description);
}

}  // namespace frame_source
