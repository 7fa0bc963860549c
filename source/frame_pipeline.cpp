#include "source/internal/frame_pipeline.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

#include "source/internal/failure_reason.h"
#include "source/internal/frame_size_limit.h"
#include "source/internal/gstreamer.h"
#include "source/internal/sample_frame.h"
#include "source/internal/source_element.h"
#include "source/internal/source_refusal.h"

namespace frame_source {
namespace {

// Frames stay in the decoder's format: videoconvert only steps in for the
// rare format outside this list, the 8-bit ones cameras and decoders give.
constexpr const char* kFrameCaps =
    "video/x-raw,format={BGRA,BGRx,RGBA,RGBx,ARGB,xRGB,ABGR,xBGR,RGB,BGR,I420,YV12,NV12,NV21,"
    "Y42B,Y444,Y41B,NV16,NV24,YUY2,UYVY,YVYU,GRAY8}";
// Frames decoded ahead of a reader that takes every frame: enough to ride
// over a slow frame on either side.
constexpr std::size_t kQueuedFrames = 4;

bool startsWith(const char* text, const char* prefix) {
    return text != nullptr && std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

const char* mediaTypeOf(GstCaps* caps) {
    return caps != nullptr && !gst_caps_is_empty(caps)
               ? gst_structure_get_name(gst_caps_get_structure(caps, 0))
               : nullptr;
}

void discardFloating(GstElement* element) {
    if (element != nullptr) {
        gst_object_unref(gst_object_ref_sink(element));
    }
}

// Taking every frame, the shown picture is made on two threads, so that it
// keeps up with a decoder on all cores; a live source's pictures come at
// their frame rate, and one thread serves them with the least overhead.
unsigned shownPictureThreads(Delivery delivery) {
    return delivery == Delivery::kEveryFrame ? 2 : 1;
}

}  // namespace

struct FramePipeline::State {
    SourceName name;
    Delivery delivery;
    GstElement* pipeline = nullptr;
    // Where decodebin's video stream goes in.
    GstElement* videoEntry = nullptr;
    GstElement* sink = nullptr;
    GstBus* bus = nullptr;
    std::string failure;
    FailureEvidence evidence;
    bool ended = false;

    ~State() {
        if (pipeline != nullptr) {
            gst_object_unref(pipeline);
        }
        if (bus != nullptr) {
            gst_object_unref(bus);
        }
    }

    // Set on streaming threads while decodebin finds the streams.
    std::atomic<bool> videoLinked{false};
    std::atomic<bool> audioSeen{false};
    std::atomic<bool> streamsComplete{false};

    // Between the appsink's streaming thread and the reader.
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<FramePtr> frames;
    bool stopping = false;
    // The sink has seen the end of the stream: no frame follows.
    bool streamEnded = false;
    long framesDecoded = 0;
    double framesPerSecond = 0;
    // Touched by the appsink's streaming thread only.
    ShownPictureMaker shownMaker;

    State(const SourceName& sourceName, Delivery how)
        : name(sourceName), delivery(how), shownMaker(shownPictureThreads(how)) {}
};

namespace {

using State = FramePipeline::State;

void onPadAdded(GstElement*, GstPad* pad, gpointer data) {
    auto* state = static_cast<State*>(data);
    GstCaps* caps = gst_pad_get_current_caps(pad);
    if (caps == nullptr) {
        caps = gst_pad_query_caps(pad, nullptr);
    }
    const char* media = mediaTypeOf(caps);
    if (startsWith(media, "video/")) {
        GstPad* entry = gst_element_get_static_pad(state->videoEntry, "sink");
        if (!gst_pad_is_linked(entry) && gst_pad_link(pad, entry) == GST_PAD_LINK_OK) {
            state->videoLinked = true;
        }
        gst_object_unref(entry);
    } else if (startsWith(media, "audio/")) {
        state->audioSeen = true;
    }
    if (caps != nullptr) {
        gst_caps_unref(caps);
    }
}

void onNoMorePads(GstElement*, gpointer data) {
    static_cast<State*>(data)->streamsComplete = true;
}

std::optional<double> streamSecondsOf(GstSample* sample) {
    const GstClockTime pts = GST_BUFFER_PTS(gst_sample_get_buffer(sample));
    if (!GST_CLOCK_TIME_IS_VALID(pts)) {
        return std::nullopt;
    }
    const GstSegment* segment = gst_sample_get_segment(sample);
    const GstClockTime time =
        segment != nullptr ? gst_segment_to_stream_time(segment, GST_FORMAT_TIME, pts) : pts;
    if (!GST_CLOCK_TIME_IS_VALID(time)) {
        return std::nullopt;
    }
    return static_cast<double>(time) / GST_SECOND;
}

// On the appsink's streaming thread: the shown picture is made here, so the
// reader only ever takes finished frames.
GstFlowReturn onNewSample(GstAppSink* sink, gpointer data) {
    auto* state = static_cast<State*>(data);
    GstSample* sample = gst_app_sink_pull_sample(sink);
    if (sample == nullptr) {
        return GST_FLOW_FLUSHING;
    }
    const std::optional<double> seconds = streamSecondsOf(sample);
    long number;
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        number = ++state->framesDecoded;
    }
    double framesPerSecond = 0;
    FramePtr frame = makeSampleFrame(sample, state->shownMaker, seconds, number, &framesPerSecond);
    gst_sample_unref(sample);
    if (!frame) {
        return GST_FLOW_OK;
    }

    std::unique_lock<std::mutex> lock(state->mutex);
    if (state->delivery == Delivery::kNewest) {
        state->frames.clear();
    } else {
        state->changed.wait(
            lock, [state] { return state->stopping || state->frames.size() < kQueuedFrames; });
        if (state->stopping) {
            return GST_FLOW_FLUSHING;
        }
    }
    state->framesPerSecond = framesPerSecond;
    state->frames.push_back(std::move(frame));
    state->changed.notify_all();
    return GST_FLOW_OK;
}

// The reader waiting for a frame learns of the end at once.
void onEos(GstAppSink*, gpointer data) {
    auto* state = static_cast<State*>(data);
    std::lock_guard<std::mutex> lock(state->mutex);
    state->streamEnded = true;
    state->changed.notify_all();
}

bool hasProperty(GstElement* element, const char* name) {
    return g_object_class_find_property(G_OBJECT_GET_CLASS(element), name) != nullptr;
}

// libav's decoders by default decode a camera's stream on frame threads too,
// which holds a picture back on each thread and keeps a frame's worth of
// memory for each: a camera's picture is decoded slice by slice, as it
// comes. A recording's keeps the default, frame threads on every core, for
// throughput.
void onElementAdded(GstBin*, GstBin*, GstElement* element, gpointer data) {
    const auto* state = static_cast<const State*>(data);
    if (state->delivery == Delivery::kNewest && hasProperty(element, "thread-type") &&
        hasProperty(element, "max-threads")) {
        gst_util_set_object_arg(G_OBJECT(element), "thread-type", "slice");
    }
}

GstElement* makeElement(const char* factory, bool* complete) {
    GstElement* element = gst_element_factory_make(factory, nullptr);
    *complete = *complete && element != nullptr;
    return element;
}

// decodebin turns whatever the source sends into raw video; the sink takes
// frames at their own timestamps for a live reader, so that a source that
// is not live paces itself like a camera instead of spinning.
bool build(State& state) {
    GstElement* source = makeSourceElement(state.name, &state.failure);
    if (source == nullptr) {
        return false;
    }
    bool complete = true;
    GstElement* decode = makeElement("decodebin", &complete);
    // Taking every frame, decoding runs on a thread of its own beside
    // conversion and scaling, so that two cores share the work with the
    // reader's.
    GstElement* queue =
        state.delivery == Delivery::kEveryFrame ? makeElement("queue", &complete) : nullptr;
    GstElement* convert = makeElement("videoconvert", &complete);
    GstElement* filter = makeElement("capsfilter", &complete);
    state.sink = makeElement("appsink", &complete);
    if (!complete) {
        for (GstElement* element : {source, decode, queue, convert, filter, state.sink}) {
            discardFloating(element);
        }
        state.sink = nullptr;
        state.failure = "GStreamer lacks its base plugins (gstreamer1.0-plugins-base)";
        return false;
    }
    state.pipeline = GST_ELEMENT(gst_object_ref_sink(gst_pipeline_new(nullptr)));
    gst_bin_add_many(GST_BIN(state.pipeline), source, decode, convert, filter, state.sink, nullptr);
    if (queue != nullptr) {
        gst_bin_add(GST_BIN(state.pipeline), queue);
    }
    state.videoEntry = queue != nullptr ? queue : convert;

    GstCaps* caps = gst_caps_from_string(kFrameCaps);
    g_object_set(filter, "caps", caps, nullptr);
    gst_caps_unref(caps);
    const bool live = state.delivery == Delivery::kNewest;
    g_object_set(state.sink, "sync", live ? TRUE : FALSE, "enable-last-sample", FALSE,
                 "max-buffers", 1u, "drop", live ? TRUE : FALSE, nullptr);
    GstAppSinkCallbacks callbacks{};
    callbacks.new_sample = onNewSample;
    callbacks.eos = onEos;
    gst_app_sink_set_callbacks(GST_APP_SINK(state.sink), &callbacks, &state, nullptr);

    g_signal_connect(state.pipeline, "deep-element-added", G_CALLBACK(onElementAdded), &state);
    g_signal_connect(decode, "pad-added", G_CALLBACK(onPadAdded), &state);
    g_signal_connect(decode, "no-more-pads", G_CALLBACK(onNoMorePads), &state);
    const bool linked = gst_element_link(source, decode) &&
                        (queue == nullptr || gst_element_link(queue, convert)) &&
                        gst_element_link_many(convert, filter, state.sink, nullptr);
    if (!linked) {
        state.failure = "its video cannot be converted";
        return false;
    }
    GstPad* entry = gst_element_get_static_pad(state.videoEntry, "sink");
    refuseOversizedFrames(state.pipeline, entry);
    gst_object_unref(entry);
    state.bus = gst_element_get_bus(state.pipeline);
    return true;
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

void noteElementMessage(State& state, GstMessage* message) {
    const GstStructure* details = gst_message_get_structure(message);
    guint status = 0;
    if (details != nullptr && gst_structure_has_name(details, "http-headers") &&
        gst_structure_get_uint(details, "http-status-code", &status)) {
        state.evidence.httpStatus = status;
    }
    state.evidence.videoDecoderMissing =
        state.evidence.videoDecoderMissing || isMissingVideoDecoder(message);
}

void noteRefusal(State& state, GstMessage* message) {
    const GstStructure* details = gst_message_get_structure(message);
    if (details != nullptr && gst_structure_has_name(details, kSourceRefused)) {
        state.failure = gst_structure_get_string(details, "reason");
    }
}

void noteError(State& state, GstMessage* message) {
    GError* error = nullptr;
    gst_message_parse_error(message, &error, nullptr);
    // Streams that nothing takes stop the pipeline with an error of their
    // own, which may come before decodebin has found them all.
    state.evidence.audioSeen = state.audioSeen;
    state.evidence.noVideo = !state.videoLinked && (state.audioSeen || state.streamsComplete);
    state.failure = reasonForError(state.name, error, state.evidence);
    g_error_free(error);
}

}  // namespace

FramePipeline::FramePipeline(const SourceName& name, Delivery delivery)
    : state_(std::make_shared<State>(name, delivery)) {
    if (!gstreamerStarted(&state_->failure) || !build(*state_)) {
        return;
    }
    // A refused start leaves its reason on the bus, which status() reads.
    gst_element_set_state(state_->pipeline, GST_STATE_PLAYING);
}

// A camera's threads may be waiting in the sink, on the clock or for the
// pipeline to play again, while the source's own stop waits for them: the
// sink is let go of first, taken out of the pipeline's state changes, so
// that nothing waits in it any more. The rest is stopped on a thread of its
// own and waited for at most kLongestTeardown; a pipeline that is still
// stuck then is left to end by itself with what it uses, so that a program
// that stops never hangs.
FramePipeline::~FramePipeline() {
    std::shared_ptr<State> state = std::move(state_);
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        state->stopping = true;
    }
    state->changed.notify_all();
    if (state->pipeline == nullptr) {
        return;
    }
    std::packaged_task<void()> teardown([state] {
        if (state->sink != nullptr) {
            gst_element_set_locked_state(state->sink, TRUE);
            gst_element_set_state(state->sink, GST_STATE_NULL);
        }
        gst_element_set_state(state->pipeline, GST_STATE_NULL);
    });
    std::future<void> done = teardown.get_future();
    std::thread stopping(std::move(teardown));
    if (done.wait_for(kLongestTeardown) == std::future_status::ready) {
        stopping.join();
    } else {
        GST_WARNING("the pipeline did not stop within %lld ms; left to end by itself",
                    static_cast<long long>(kLongestTeardown.count()));
        stopping.detach();
    }
}

FramePtr FramePipeline::take(std::chrono::milliseconds wait) {
    State& state = *state_;
    std::unique_lock<std::mutex> lock(state.mutex);
    state.changed.wait_for(lock, wait,
                           [&state] { return !state.frames.empty() || state.streamEnded; });
    if (state.frames.empty()) {
        return nullptr;
    }
    FramePtr frame = std::move(state.frames.front());
    state.frames.pop_front();
    state.changed.notify_all();
    return frame;
}

PipelineStatus FramePipeline::status() {
    State& state = *state_;
    if (!state.failure.empty() || state.bus == nullptr) {
        return PipelineStatus::kFailed;
    }
    const auto kinds = static_cast<GstMessageType>(GST_MESSAGE_ERROR | GST_MESSAGE_ELEMENT |
                                                   GST_MESSAGE_APPLICATION | GST_MESSAGE_EOS);
    while (GstMessage* message = gst_bus_pop_filtered(state.bus, kinds)) {
        switch (GST_MESSAGE_TYPE(message)) {
            case GST_MESSAGE_ELEMENT:
                noteElementMessage(state, message);
                break;
            case GST_MESSAGE_ERROR:
                noteError(state, message);
                break;
            case GST_MESSAGE_APPLICATION:
                noteRefusal(state, message);
                break;
            default:
                state.ended = true;
                break;
        }
        gst_message_unref(message);
        if (!state.failure.empty()) {
            return PipelineStatus::kFailed;
        }
    }
    if (state.streamsComplete && !state.videoLinked) {
        state.failure = state.audioSeen ? kOnlyAudio : kNotAVideo;
        return PipelineStatus::kFailed;
    }
    return state.ended ? PipelineStatus::kEnded : PipelineStatus::kPlaying;
}

const std::string& FramePipeline::failure() const {
    return state_->failure;
}

std::optional<double> FramePipeline::durationSeconds() {
    gint64 duration = 0;
    if (state_->pipeline == nullptr ||
        !gst_element_query_duration(state_->pipeline, GST_FORMAT_TIME, &duration) ||
        duration <= 0) {
        return std::nullopt;
    }
    return static_cast<double>(duration) / GST_SECOND;
}

double FramePipeline::framesPerSecond() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->framesPerSecond;
}

}  // namespace frame_source
