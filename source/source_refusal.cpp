/*
 * Builds the reason text for a redirect loop, and posts a refusal as an application message on the
 * element's bus, with its reason and whether it lasts.
 */
#include "source/internal/source_refusal.h"

namespace frame_source {

std::string redirectLoopReason(const std::string& loop) {
    return "the camera redirects in a loop: " + loop;
}

void postSourceRefusal(GstElement* element, const std::string& reason, bool lasting) {
    GstStructure* details =
        gst_structure_new(kSourceRefused, "reason", G_TYPE_STRING, reason.c_str(), "lasting",
                          G_TYPE_BOOLEAN, lasting ? TRUE : FALSE, nullptr);
    gst_element_post_message(element, gst_message_new_application(GST_OBJECT(element), details));
}

}  // namespace frame_source
