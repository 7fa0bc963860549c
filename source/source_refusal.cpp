#include "source/internal/source_refusal.h"

namespace frame_source {

void postSourceRefusal(GstElement* element, const std::string& reason) {
    GstStructure* details =
        gst_structure_new(kSourceRefused, "reason", G_TYPE_STRING, reason.c_str(), nullptr);
    gst_element_post_message(element, gst_message_new_application(GST_OBJECT(element), details));
}

}  // namespace frame_source
