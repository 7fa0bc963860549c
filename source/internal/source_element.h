#pragma once

// Inside the frame source library only: the GStreamer element that reads a
// named source and hands on what it sends, still encoded.

#include <string>

#include "source/source_name.h"

typedef struct _GstElement GstElement;

namespace frame_source {

// A new, floating element for `name`, with one source pad once it knows
// what the source sends; nullptr with the reason in `failure` when there is
// no such source. A URI only ever sets the element's location, so nothing in
// it can add elements.
GstElement* makeSourceElement(const SourceName& name, std::string* failure);

}  // namespace frame_source
