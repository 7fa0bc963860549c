#pragma once

// The element of a source described in GStreamer's launch syntax is made by
// the described-source library alone (described_source.h), which only
// brelk-demo and the tests link: it sets this maker when it names such a
// source. In the shipped programs it stays empty, and they hold no parser of
// descriptions.

#include <gst/gst.h>

#include <string>

namespace frame_source {

using DescribedElementMaker = GstElement* (*)(const std::string& description, std::string* failure);

// Set before the first such source opens, on the thread that names it.
extern DescribedElementMaker describedElementMaker;

}  // namespace frame_source
