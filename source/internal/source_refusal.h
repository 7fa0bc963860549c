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

// Redirects a camera may send one after the other before it is given up.
constexpr int kMostRedirects = 5;

// A camera that keeps sending the client on; `loop` names the addresses.
std::string redirectLoopReason(const std::string& loop);

// Posts the message named kSourceRefused, with `reason` in its "reason"
// field, from `element`. A `lasting` refusal would only come again if the
// source were tried again soon (its "lasting" field).
void postSourceRefusal(GstElement* element, const std::string& reason, bool lasting = false);

}  // namespace frame_source
