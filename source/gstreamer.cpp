/*
 * Starts GStreamer at most once per process, along with the plugin base utilities, the debug
 * category and the JPEG parser's rank, and tells every caller whether that start succeeded.
 */
#include "source/internal/gstreamer.h"

#include <gst/gst.h>
#include <gst/pbutils/pbutils.h>

#include <mutex>

#include "source/internal/frame_size_limit.h"

GST_DEBUG_CATEGORY(brelk_debug);

namespace frame_source {

bool gstreamerStarted(std::string* problem) {
    static std::once_flag once;
    static std::string failure;
    std::call_once(once, [] {
        GError* error = nullptr;
        if (!gst_init_check(nullptr, nullptr, &error)) {
            failure = std::string("GStreamer cannot start: ") +
                      (error != nullptr ? error->message : "unknown error");
            g_clear_error(&error);
            return;
        }
        gst_pb_utils_init();
        GST_DEBUG_CATEGORY_INIT(brelk_debug, "brelk", 0, "brelk's frame sources");
        parseJpegBeforeDecoding();
    });
    // The failure text is static, so later calls report the same problem without retrying; on
    // success, problem is left untouched.
    if (!failure.empty() && problem != nullptr) {
        *problem = failure;
    }
    return failure.empty();
}

}  // namespace frame_source
