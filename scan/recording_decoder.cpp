#include "scan/recording_decoder.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>

#include "scan/stream_problems.h"

namespace {

// The camera mode of brelk's read-back: 640 x 480, in the pixel order of the
// frame store.
constexpr char kFrameCaps[] = "video/x-raw,format=BGRx,width=640,height=480";
// Frames decoded ahead of the scan. Enough to ride over a slow frame on
// either side; a full queue holds the decoder back.
constexpr int kQueuedFrames = 4;
constexpr std::chrono::milliseconds kPollInterval{100};
// Longer than any single frame takes to decode, even a large one on a slow
// machine.
constexpr std::chrono::seconds kStallLimit{30};
// Containers round their duration; a video that stops within this of it
// was complete.
constexpr double kEndTolerance = 0.5;

bool startsWith(const char* text, const char* prefix) {
    return text != nullptr && std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

const char* mediaTypeOf(GstCaps* caps) {
    return caps != nullptr && !gst_caps_is_empty(caps)
               ? gst_structure_get_name(gst_caps_get_structure(caps, 0))
               : nullptr;
}

std::optional<double> secondsOf(GstClockTime time) {
    if (!GST_CLOCK_TIME_IS_VALID(time)) {
        return std::nullopt;
    }
    return static_cast<double>(time) / GST_SECOND;
}

}  // namespace

struct DecoderPipeline {
    GstElement* pipeline = nullptr;
    // Where the decoder's video stream goes in.
    GstElement* videoEntry = nullptr;
    GstElement* sink = nullptr;
    GstBus* bus = nullptr;

    // Set on the streaming thread while the decoder finds the recording's
    // streams, read on the scanning thread.
    std::atomic<bool> videoLinked{false};
    std::atomic<bool> audioSeen{false};
    std::atomic<bool> streamsComplete{false};
    // Seen on the bus: the decoder for the video stream is not installed.
    bool videoDecoderMissing = false;

    GstSample* sample = nullptr;
    GstVideoFrame mapped;
    VideoFrame frame{};
    std::optional<double> frameSeconds;
    bool seenFrame = false;
    double framesPerSecond = 0;
    std::optional<double> duration;
    std::optional<long> frameCount;
    // Where the last frame ends in the recording.
    double endSeconds = 0;
    std::string failure;
};

namespace {

void onPadAdded(GstElement*, GstPad* pad, gpointer data) {
    auto* state = static_cast<DecoderPipeline*>(data);
    GstCaps* caps = gst_pad_get_current_caps(pad);
    if (caps == nullptr) {
        caps = gst_pad_query_caps(pad, nullptr);
    }
    const char* media = mediaTypeOf(caps);
    if (startsWith(media, "video/")) {
        GstPad* convertSink = gst_element_get_static_pad(state->videoEntry, "sink");
        if (!gst_pad_is_linked(convertSink) && gst_pad_link(pad, convertSink) == GST_PAD_LINK_OK) {
            state->videoLinked = true;
        }
        gst_object_unref(convertSink);
    } else if (startsWith(media, "audio/")) {
        state->audioSeen = true;
    }
    if (caps != nullptr) {
        gst_caps_unref(caps);
    }
}

void onNoMorePads(GstElement*, gpointer data) {
    static_cast<DecoderPipeline*>(data)->streamsComplete = true;
}

GstElement* makeElement(const char* factory) {
    return gst_element_factory_make(factory, nullptr);
}

void build(DecoderPipeline& state, const std::string& uri) {
    state.pipeline = gst_pipeline_new(nullptr);
    GstElement* decode = makeElement("uridecodebin");
    // Decoding, and converting and scaling, on threads of their own beside
    // the scan's, so that two cores share the three.
    state.videoEntry = makeElement("queue");
    GstElement* convert = makeElement("videoconvert");
    GstElement* scale = makeElement("videoscale");
    GstElement* filter = makeElement("capsfilter");
    state.sink = makeElement("appsink");
    bool complete = true;
    for (GstElement* element : {decode, state.videoEntry, convert, scale, filter, state.sink}) {
        if (element != nullptr) {
            gst_bin_add(GST_BIN(state.pipeline), element);
        }
        complete = complete && element != nullptr;
    }
    if (!complete) {
        state.failure = "GStreamer lacks its base plugins";
        return;
    }
    g_object_set(decode, "uri", uri.c_str(), nullptr);
    GstCaps* caps = gst_caps_from_string(kFrameCaps);
    g_object_set(filter, "caps", caps, nullptr);
    gst_caps_unref(caps);
    // Not played against a clock: frames come as fast as they decode.
    g_object_set(state.sink, "sync", FALSE, "max-buffers", kQueuedFrames, "drop", FALSE,
                 "enable-last-sample", FALSE, nullptr);
    g_signal_connect(decode, "pad-added", G_CALLBACK(onPadAdded), &state);
    g_signal_connect(decode, "no-more-pads", G_CALLBACK(onNoMorePads), &state);
    if (!gst_element_link_many(state.videoEntry, convert, scale, filter, state.sink, nullptr)) {
        state.failure = "cannot convert its video to 640x480";
        return;
    }
    state.bus = gst_element_get_bus(state.pipeline);
    // A refused start leaves its reason on the bus, which next() reads.
    gst_element_set_state(state.pipeline, GST_STATE_PLAYING);
}

bool isMissingVideoDecoder(GstMessage* message) {
    const GstStructure* details = gst_message_get_structure(message);
    if (details == nullptr || !gst_structure_has_name(details, "missing-plugin") ||
        g_strcmp0(gst_structure_get_string(details, "type"), "decoder") != 0) {
        return false;
    }
    GstCaps* caps = nullptr;
    gst_structure_get(details, "detail", GST_TYPE_CAPS, &caps, nullptr);
    const bool video = startsWith(mediaTypeOf(caps), "video/");
    if (caps != nullptr) {
        gst_caps_unref(caps);
    }
    return video;
}

std::string noVideoReason(const DecoderPipeline& state) {
    if (state.videoDecoderMissing) {
        return "no decoder installed for its video";
    }
    return state.audioSeen ? kOnlyAudio : kNotAVideo;
}

// Reads what the bus holds; true when it reports an error, with the
// reason in `failure`.
bool busReportsError(DecoderPipeline& state) {
    const auto kinds = static_cast<GstMessageType>(GST_MESSAGE_ERROR | GST_MESSAGE_ELEMENT);
    while (GstMessage* message = gst_bus_pop_filtered(state.bus, kinds)) {
        if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ELEMENT) {
            state.videoDecoderMissing = state.videoDecoderMissing || isMissingVideoDecoder(message);
            gst_message_unref(message);
            continue;
        }
        GError* error = nullptr;
        gst_message_parse_error(message, &error, nullptr);
        // Streams that nothing takes stop the pipeline with an error of
        // their own, which may come before the decoder has found them all.
        const bool videoless = !state.videoLinked && (state.audioSeen || state.streamsComplete);
        state.failure =
            videoless || state.videoDecoderMissing ? noVideoReason(state) : reasonForError(error);
        g_error_free(error);
        gst_message_unref(message);
        return true;
    }
    return false;
}

void release(DecoderPipeline& state) {
    if (state.sample == nullptr) {
        return;
    }
    gst_video_frame_unmap(&state.mapped);
    gst_sample_unref(state.sample);
    state.sample = nullptr;
}

std::optional<double> queryDuration(DecoderPipeline& state) {
    gint64 duration = 0;
    if (!gst_element_query_duration(state.sink, GST_FORMAT_TIME, &duration) || duration <= 0) {
        return std::nullopt;
    }
    return secondsOf(static_cast<GstClockTime>(duration));
}

void learnTheRecording(DecoderPipeline& state, const GstVideoInfo& info) {
    if (info.fps_n > 0 && info.fps_d > 0) {
        state.framesPerSecond = static_cast<double>(info.fps_n) / info.fps_d;
    }
    state.duration = queryDuration(state);
    if (state.duration && state.framesPerSecond > 0) {
        state.frameCount = std::lround(*state.duration * state.framesPerSecond);
    }
}

bool take(DecoderPipeline& state, GstSample* sample) {
    GstVideoInfo info;
    if (!gst_video_info_from_caps(&info, gst_sample_get_caps(sample)) ||
        !gst_video_frame_map(&state.mapped, &info, gst_sample_get_buffer(sample), GST_MAP_READ)) {
        gst_sample_unref(sample);
        state.failure = "a decoded frame cannot be read";
        return false;
    }
    state.sample = sample;
    state.frame = {static_cast<const std::uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&state.mapped, 0)),
                   GST_VIDEO_FRAME_WIDTH(&state.mapped), GST_VIDEO_FRAME_HEIGHT(&state.mapped),
                   GST_VIDEO_FRAME_PLANE_STRIDE(&state.mapped, 0)};
    if (!state.seenFrame) {
        state.seenFrame = true;
        learnTheRecording(state, info);
    }

    GstBuffer* buffer = gst_sample_get_buffer(sample);
    const GstSegment* segment = gst_sample_get_segment(sample);
    const GstClockTime pts = GST_BUFFER_PTS(buffer);
    state.frameSeconds = secondsOf(segment != nullptr && GST_CLOCK_TIME_IS_VALID(pts)
                                       ? gst_segment_to_stream_time(segment, GST_FORMAT_TIME, pts)
                                       : pts);
    if (state.frameSeconds) {
        const std::optional<double> length = secondsOf(GST_BUFFER_DURATION(buffer));
        const double fallback = state.framesPerSecond > 0 ? 1 / state.framesPerSecond : 0;
        state.endSeconds = *state.frameSeconds + length.value_or(fallback);
    }
    return true;
}

// At the end of the stream: a recording whose video stops well before the
// duration its container gives was cut short.
DecodeStep finish(DecoderPipeline& state) {
    if (!state.duration) {
        state.duration = queryDuration(state);
    }
    if (state.duration && state.endSeconds + kEndTolerance < *state.duration) {
        state.failure = truncatedReason(state.endSeconds, *state.duration);
        return DecodeStep::Failed;
    }
    return DecodeStep::End;
}

}  // namespace

RecordingDecoder::RecordingDecoder(const std::string& uri) : pipeline_(new DecoderPipeline) {
    build(*pipeline_, uri);
}

RecordingDecoder::~RecordingDecoder() {
    DecoderPipeline& state = *pipeline_;
    release(state);
    if (state.pipeline != nullptr) {
        gst_element_set_state(state.pipeline, GST_STATE_NULL);
        gst_object_unref(state.pipeline);
    }
    if (state.bus != nullptr) {
        gst_object_unref(state.bus);
    }
}

DecodeStep RecordingDecoder::next() {
    DecoderPipeline& state = *pipeline_;
    release(state);
    if (state.bus == nullptr) {
        return DecodeStep::Failed;
    }
    const auto giveUp = std::chrono::steady_clock::now() + kStallLimit;
    while (std::chrono::steady_clock::now() < giveUp) {
        GstSample* sample = gst_app_sink_try_pull_sample(
            GST_APP_SINK(state.sink), std::chrono::nanoseconds(kPollInterval).count());
        if (sample != nullptr) {
            return take(state, sample) ? DecodeStep::Frame : DecodeStep::Failed;
        }
        if (busReportsError(state)) {
            return DecodeStep::Failed;
        }
        if (gst_app_sink_is_eos(GST_APP_SINK(state.sink))) {
            return finish(state);
        }
        if (state.streamsComplete && !state.videoLinked) {
            state.failure = noVideoReason(state);
            return DecodeStep::Failed;
        }
    }
    state.failure = kStalled;
    return DecodeStep::Failed;
}

const VideoFrame& RecordingDecoder::frame() const {
    return pipeline_->frame;
}

std::optional<double> RecordingDecoder::frameSeconds() const {
    return pipeline_->frameSeconds;
}

std::optional<long> RecordingDecoder::frameCount() const {
    return pipeline_->frameCount;
}

const std::string& RecordingDecoder::failure() const {
    return pipeline_->failure;
}
