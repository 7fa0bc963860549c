#pragma once

// Inside the frame source library only: a source refused while it runs, on
// a streaming thread, for what it sends. The reason goes to the bus as an
// application message, which the pipeline takes as its failure.

#include <gst/gst.h>

#include <string>

namespace frame_source {

constexpr const char* kSourceRefused = "frame-source-refused";

// Why a camera's redirect is not followed when a user and password are
// given for it.
constexpr const char* kRedirectNotFollowed =
    "the camera sends on to another address, which is not followed with a user and password: "
    "name that address instead";

// Posts the message named kSourceRefused, with `reason` in its "reason"
// field, from `element`.
void postSourceRefusal(GstElement* element, const std::string& reason);

}  // namespace frame_source
