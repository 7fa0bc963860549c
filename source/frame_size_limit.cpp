/*
 * Guards decoding against frames and pictures too large to hold, using pad probes that drop data
 * and post a refusal on the owning element. refuseOversizedFrames probes the entry pad and,
 * through deep-element-added, the sink pads of every element added inside the pipeline. Each probe
 * judges the width and height in caps events and, for JPEG buffers, the size in the picture's
 * header; a refused pad is marked so its later data is dropped. boundPictureBytes counts the bytes
 * entering a demuxer, resets the count whenever a picture leaves, and refuses once the count
 * passes kLargestPictureBytes. parseJpegBeforeDecoding ranks jpegparse high, so sizes reach the
 * caps before decoding.
 */
#include "source/internal/frame_size_limit.h"

#include <atomic>

#include "source/internal/jpeg_frame_header.h"
#include "source/internal/source_refusal.h"

namespace frame_source {
namespace {

// Key of the per-pad flag stored as object data; any non-null value means the pad was refused.
constexpr const char* kRefusedMark = "frame-source-refused";

std::string sizeText(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

// The reason for the caps of `event`, when they declare too large a frame.
std::string problemWithCaps(GstEvent* event) {
    GstCaps* caps = nullptr;
    gst_event_parse_caps(event, &caps);
    // Caps that fix nothing carry no size to judge, so they pass.
    if (caps == nullptr || gst_caps_is_empty(caps) || gst_caps_is_any(caps)) {
        return {};
    }
    const GstStructure* stream = gst_caps_get_structure(caps, 0);
    int width = 0;
    int height = 0;
    // Caps without both a width and a height pass; the size may still be checked from a JPEG
    // header later.
    if (!gst_structure_get_int(stream, "width", &width) ||
        !gst_structure_get_int(stream, "height", &height)) {
        return {};
    }
    return problemWithFrameSize(width, height);
}

void postRefusal(GstPad* pad, const std::string& reason) {
    // Takes a reference that is released after posting; a pad without a parent element posts
    // nothing.
    GstElement* element = gst_pad_get_parent_element(pad);
    if (element != nullptr) {
        postSourceRefusal(element, reason);
        gst_object_unref(element);
    }
}

// Bytes a demuxer took in since it last gave a picture out; both happen on
// its one streaming thread.
struct PictureBytes {
    GstElement* demuxer;
    std::atomic<std::uint64_t> taken{0};
    // Once set it is never cleared, so every later buffer into the demuxer is dropped.
    std::atomic<bool> refused{false};
};

std::uint64_t bytesOf(GstPadProbeInfo* info) {
    if ((GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_BUFFER) != 0) {
        return gst_buffer_get_size(GST_PAD_PROBE_INFO_BUFFER(info));
    }
    // The probes using this are registered only for buffers and buffer lists, so anything that is
    // not a buffer is a list.
    return gst_buffer_list_calculate_size(GST_PAD_PROBE_INFO_BUFFER_LIST(info));
}

GstPadProbeReturn countTaken(GstPad*, GstPadProbeInfo* info, gpointer data) {
    auto* bytes = static_cast<PictureBytes*>(data);
    if (bytes->refused) {
        return GST_PAD_PROBE_DROP;
    }
    // The running total is compared after adding; a total exactly at the limit still passes.
    if ((bytes->taken += bytesOf(info)) <= kLargestPictureBytes) {
        return GST_PAD_PROBE_OK;
    }
    bytes->refused = true;
    // Shifting by 20 divides by 1,048,576, giving whole megabytes rounded down.
    postSourceRefusal(bytes->demuxer, "a picture of the stream runs past " +
                                          std::to_string(kLargestPictureBytes >> 20) +
                                          " MB without an end");
    return GST_PAD_PROBE_DROP;
}

GstPadProbeReturn countGiven(GstPad*, GstPadProbeInfo*, gpointer data) {
    // Any buffer leaving on any source pad resets the shared count, so the limit applies to the
    // bytes taken in between two outputs.
    static_cast<PictureBytes*>(data)->taken = 0;
    return GST_PAD_PROBE_OK;
}

constexpr auto kData =
    static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_BUFFER_LIST);

// Runs for each source pad the demuxer adds; all of them share the one counter.
void onPictureStream(GstElement*, GstPad* pad, gpointer data) {
    gst_pad_add_probe(pad, kData, countGiven, data, nullptr);
}

bool carriesJpeg(GstPad* pad) {
    GstCaps* caps = gst_pad_get_current_caps(pad);
    // Only the first structure of the caps is looked at.
    const bool jpeg = caps != nullptr && !gst_caps_is_empty(caps) &&
                      gst_structure_has_name(gst_caps_get_structure(caps, 0), "image/jpeg");
    if (caps != nullptr) {
        gst_caps_unref(caps);
    }
    return jpeg;
}

// Where no parser put the size into the caps, a JPEG decoder would find it
// only while it decodes.
std::string problemWithPicture(GstPad* pad, GstBuffer* buffer) {
    if (!carriesJpeg(pad)) {
        return {};
    }
    GstMapInfo map;
    // A buffer that cannot be mapped for reading passes unchecked.
    if (!gst_buffer_map(buffer, &map, GST_MAP_READ)) {
        return {};
    }
    int width = 0;
    int height = 0;
    const bool declared = jpegDeclaredSize(map.data, map.size, &width, &height);
    gst_buffer_unmap(buffer, &map);
    // A header that declares no size passes.
    return declared ? problemWithFrameSize(width, height) : std::string();
}

void refuse(GstPad* pad, const std::string& problem) {
    // The mark is set before the refusal is posted, so data arriving meanwhile is already dropped.
    g_object_set_data(G_OBJECT(pad), kRefusedMark, GINT_TO_POINTER(1));
    postRefusal(pad, problem);
}

GstPadProbeReturn watchData(GstPad* pad, GstPadProbeInfo* info, gpointer) {
    if (g_object_get_data(G_OBJECT(pad), kRefusedMark) != nullptr) {
        const bool event =
            (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM) != 0;
        // End and flush events still pass, so that the pipeline can stop.
        return event && GST_EVENT_TYPE(GST_PAD_PROBE_INFO_EVENT(info)) != GST_EVENT_CAPS
                   ? GST_PAD_PROBE_OK
                   : GST_PAD_PROBE_DROP;
    }
    // Buffers are judged by their JPEG header; events other than caps and any buffer lists pass
    // below.
    if ((GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_BUFFER) != 0) {
        const std::string problem = problemWithPicture(pad, GST_PAD_PROBE_INFO_BUFFER(info));
        if (problem.empty()) {
            return GST_PAD_PROBE_OK;
        }
        refuse(pad, problem);
        return GST_PAD_PROBE_DROP;
    }
    if ((GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM) == 0) {
        return GST_PAD_PROBE_OK;
    }
    GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
    if (GST_EVENT_TYPE(event) != GST_EVENT_CAPS) {
        return GST_PAD_PROBE_OK;
    }
    const std::string problem = problemWithCaps(event);
    if (problem.empty()) {
        return GST_PAD_PROBE_OK;
    }
    refuse(pad, problem);
    return GST_PAD_PROBE_DROP;
}

void watchPad(GstPad* pad) {
    gst_pad_add_probe(
        pad,
        static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM |
                                     GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_BUFFER_LIST),
        watchData, nullptr, nullptr);
}

void watchSinkPads(GstElement* element) {
    GstIterator* pads = gst_element_iterate_sink_pads(element);
    GValue item = G_VALUE_INIT;
    while (gst_iterator_next(pads, &item) == GST_ITERATOR_OK) {
        watchPad(GST_PAD(g_value_get_object(&item)));
        // Resetting releases the pad reference the iterator put into the value before the next pad
        // is fetched.
        g_value_reset(&item);
    }
    g_value_unset(&item);
    gst_iterator_free(pads);
}

// Parsers, demuxers and decoders are added inside decodebin as it finds
// the streams; their sink pads are there from the start.
void onElementAdded(GstBin*, GstBin*, GstElement* element, gpointer) {
    watchSinkPads(element);
}

}  // namespace

std::string problemWithFrameSize(int width, int height) {
    // Multiplying in long long avoids int overflow: 100000 x 100000 is 10^10 pixels.
    const long long pixels = static_cast<long long>(width) * height;
    // Both limits must hold: a frame within the side limit can still be refused for its pixel
    // count.
    if (width <= kLargestFrameSide && height <= kLargestFrameSide &&
        pixels <= kLargestFramePixels) {
        return {};
    }
    return "frames of " + sizeText(width, height) +
           " pixels, larger than brelk takes (64 megapixels, " + std::to_string(kLargestFrameSide) +
           " pixels a side)";
}

void refuseOversizedFrames(GstElement* pipeline, GstPad* entry) {
    // deep-element-added also fires for elements added inside nested bins such as decodebin, so
    // their sink pads get watched as they appear.
    g_signal_connect(pipeline, "deep-element-added", G_CALLBACK(onElementAdded), nullptr);
    watchPad(entry);
}

void boundPictureBytes(GstElement* demuxer) {
    // Owned by the demuxer's object data and deleted by the destroy notify when that data goes;
    // the probes and signal handler only borrow it.
    auto* bytes = new PictureBytes{demuxer};
    g_object_set_data_full(G_OBJECT(demuxer), "frame-source-picture-bytes", bytes,
                           [](gpointer data) { delete static_cast<PictureBytes*>(data); });
    GstPad* sink = gst_element_get_static_pad(demuxer, "sink");
    // The pad reference from gst_element_get_static_pad is released right after adding the probe;
    // the probe stays on the pad.
    gst_pad_add_probe(sink, kData, countTaken, bytes, nullptr);
    gst_object_unref(sink);
    g_signal_connect(demuxer, "pad-added", G_CALLBACK(onPictureStream), bytes);
}

void parseJpegBeforeDecoding() {
    GstPluginFeature* parser = GST_PLUGIN_FEATURE(gst_element_factory_find("jpegparse"));
    // Without the jpegparse plugin, ranks stay as they are.
    if (parser == nullptr) {
        return;
    }
    // One above primary, so autoplugging picks the parser ahead of primary-ranked elements and the
    // size reaches the caps, where problemWithCaps sees it.
    gst_plugin_feature_set_rank(parser, GST_RANK_PRIMARY + 1);
    gst_object_unref(parser);
}

}  // namespace frame_source
