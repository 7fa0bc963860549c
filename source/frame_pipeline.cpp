#include "source/internal/frame_pipeline.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/pbutils/pbutils.h>
#include <gst/video/video.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

#include "source/internal/connection_probe.h"
#include "source/internal/failure_reason.h"
#include "source/internal/frame_size_limit.h"
#include "source/internal/gstreamer.h"
#include "source/internal/sample_frame.h"
#include "source/internal/source_element.h"
#include "source/internal/source_refusal.h"

namespace frame_source {
namespace {

// Frames stay in the decoder's format: videoconvert only steps in for the
// rare format outside this list, the 8-bit ones cameras and decoders give
// and the 10-bit ones of HEVC Main 10 and high H.264 profiles, which it
// would otherwise bring down to 8 bits whole on one thread.
constexpr const char* kFrameCaps =
    "video/x-raw,format={BGRA,BGRx,RGBA,RGBx,ARGB,xRGB,ABGR,xBGR,RGB,BGR,I420,YV12,NV12,NV21,"
    "Y42B,Y444,Y41B,NV16,NV24,YUY2,UYVY,YVYU,GRAY8,I420_10LE,I422_10LE,Y444_10LE,P010_10LE}";
// Decoding from the key frame at or before a time, which is delivered first.
constexpr auto kKeyFrameBefore = static_cast<GstSeekFlags>(
    GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_KEY_UNIT | GST_SEEK_FLAG_SNAP_BEFORE);

// Never shown: a segment that cannot start is read by the one before it.
constexpr char kNoKeyFrameStart[] = "it cannot be read from a key frame on";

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

// A reader that takes every frame from one decoder has the shown picture
// made on two threads, so that it keeps up with a decoder on several cores
// instead of holding it back. Readers of segments of one recording share
// the cores already, each decoding on its part of them; a live source's
// pictures come at their frame rate: one thread serves them with the least
// overhead.
unsigned shownPictureThreads(Delivery delivery, const ReadingPlan& plan) {
    return delivery == Delivery::kEveryFrame && plan.decoderThreads == 0 ? 2 : 1;
}

}  // namespace

// The seek to a reader's key frame, made once the pipeline has prerolled,
// from a thread of GStreamer's own: never from a streaming thread, and never
// after the pipeline is torn down.
struct KeyFrameSeek {
    double seconds;
    std::mutex mutex;
    std::condition_variable done;
    bool asked = false;
    bool running = false;
    bool stopping = false;
    bool refused = false;
};

struct FramePipeline::State {
    SourceName name;
    Delivery delivery;
    GstElement* pipeline = nullptr;
    // Where decodebin's video stream goes in.
    GstElement* videoEntry = nullptr;
    GstElement* sink = nullptr;
    GstBus* bus = nullptr;
    std::string failure;
    // Trying again soon would only bring the same failure.
    bool failureLasts = false;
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

    // Frames decoded ahead of a reader that takes every frame.
    std::size_t queuedFrames;
    long framesQueued = 0;
    std::optional<double> firstSeconds;
    std::size_t frameBytes = 0;
    // Decoding stops after the first frame at or past it.
    std::optional<double> stopSeconds;
    bool stopFrameQueued = false;
    // Threads of a decoder that can use several; 0: its own choice.
    int decoderThreads;
    // From a new start until its flush has passed the sink: frames still
    // coming are from before it.
    bool restarting = false;
    // Only for a reader that starts at a key frame.
    std::shared_ptr<KeyFrameSeek> seek;

    State(const SourceName& sourceName, Delivery how, const ReadingPlan& plan)
        : name(sourceName),
          delivery(how),
          shownMaker(shownPictureThreads(how, plan)),
          queuedFrames(std::max<std::size_t>(plan.queuedFrames, 1)),
          decoderThreads(how == Delivery::kEveryFrame ? plan.decoderThreads : 0) {}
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

// What a frame holds: the decoded picture and the shown one, which for a
// source of the shown size may be the same.
std::size_t bytesHeld(GstSample* sample, const Frame& frame) {
    const PixelView& shown = frame.shown();
    return gst_buffer_get_size(gst_sample_get_buffer(sample)) +
           static_cast<std::size_t>(shown.rowBytes) * static_cast<std::size_t>(shown.height);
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
        if (state->restarting) {
            gst_sample_unref(sample);
            return GST_FLOW_FLUSHING;
        }
        number = ++state->framesDecoded;
    }
    double framesPerSecond = 0;
    FramePtr frame = makeSampleFrame(sample, state->shownMaker, seconds, number, &framesPerSecond);
    const std::size_t frameBytes = frame ? bytesHeld(sample, *frame) : 0;
    gst_sample_unref(sample);
    if (!frame) {
        return GST_FLOW_OK;
    }

    std::unique_lock<std::mutex> lock(state->mutex);
    if (state->delivery == Delivery::kNewest) {
        state->frames.clear();
    } else {
        state->changed.wait(lock, [state] {
            return state->stopping || state->restarting ||
                   state->frames.size() < state->queuedFrames;
        });
        if (state->stopping || state->restarting) {
            return GST_FLOW_FLUSHING;
        }
    }
    if (state->framesQueued++ == 0) {
        state->firstSeconds = seconds;
    }
    state->frameBytes = frameBytes;
    state->framesPerSecond = framesPerSecond;
    state->frames.push_back(std::move(frame));
    state->stopFrameQueued = seconds && state->stopSeconds && *seconds >= *state->stopSeconds;
    state->changed.notify_all();
    if (!state->stopFrameQueued) {
        return GST_FLOW_OK;
    }
    // Past its stop the decoder waits here for a new start: an end of the
    // stream instead would reach the bus, where it would end the next
    // segment read by this pipeline.
    state->changed.wait(lock, [state] { return state->stopping || state->restarting; });
    return GST_FLOW_FLUSHING;
}

void seekToKeyFrame(GstElement* pipeline, gpointer data) {
    KeyFrameSeek& seek = **static_cast<std::shared_ptr<KeyFrameSeek>*>(data);
    {
        std::lock_guard<std::mutex> lock(seek.mutex);
        if (seek.stopping) {
            return;
        }
        seek.running = true;
    }
    const auto position = static_cast<gint64>(seek.seconds * GST_SECOND);
    const bool sought =
        gst_element_seek(pipeline, 1.0, GST_FORMAT_TIME, kKeyFrameBefore, GST_SEEK_TYPE_SET,
                         position, GST_SEEK_TYPE_NONE, GST_CLOCK_TIME_NONE);
    if (sought) {
        gst_element_set_state(pipeline, GST_STATE_PLAYING);
    }
    std::lock_guard<std::mutex> lock(seek.mutex);
    seek.running = false;
    seek.refused = !sought;
    seek.done.notify_all();
}

// A reader that starts at a key frame prerolls from the first frame; the
// seek then goes to the key frame and the pipeline plays from there.
GstFlowReturn onPreroll(GstAppSink*, gpointer data) {
    auto* state = static_cast<State*>(data);
    if (!state->seek) {
        return GST_FLOW_OK;
    }
    {
        std::lock_guard<std::mutex> lock(state->seek->mutex);
        if (state->seek->asked) {
            return GST_FLOW_OK;
        }
        state->seek->asked = true;
    }
    gst_element_call_async(
        state->pipeline, seekToKeyFrame, new std::shared_ptr<KeyFrameSeek>(state->seek),
        [](gpointer data) { delete static_cast<std::shared_ptr<KeyFrameSeek>*>(data); });
    return GST_FLOW_OK;
}

GstPadProbeReturn onFlushed(GstPad*, GstPadProbeInfo* info, gpointer data) {
    if (GST_EVENT_TYPE(GST_PAD_PROBE_INFO_EVENT(info)) == GST_EVENT_FLUSH_STOP) {
        auto* state = static_cast<State*>(data);
        std::lock_guard<std::mutex> lock(state->mutex);
        state->restarting = false;
    }
    return GST_PAD_PROBE_OK;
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

// A camera's picture is decoded on the one streaming thread, as it comes:
// libav's frame threads would hold a picture back on each thread and keep a
// frame's worth of memory for each, and its slice threads mostly wake for
// nothing, as cameras send a picture in one slice. A recording's decoder
// keeps libav's default, frame threads on every core, for throughput,
// unless its reader shares the cores with readers of other segments of it.
void onElementAdded(GstBin*, GstBin*, GstElement* element, gpointer data) {
    const auto* state = static_cast<const State*>(data);
    if (state->delivery == Delivery::kNewest && hasProperty(element, "thread-type") &&
        hasProperty(element, "max-threads")) {
        gst_util_set_object_arg(G_OBJECT(element), "thread-type", "slice");
        g_object_set(element, "max-threads", 1, nullptr);
    }
    if (state->decoderThreads > 0 && hasProperty(element, "max-threads")) {
        g_object_set(element, "max-threads", state->decoderThreads, nullptr);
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
    callbacks.new_preroll = onPreroll;
    callbacks.eos = onEos;
    gst_app_sink_set_callbacks(GST_APP_SINK(state.sink), &callbacks, &state, nullptr);

    if (state.delivery == Delivery::kEveryFrame) {
        GstPad* sinkPad = gst_element_get_static_pad(state.sink, "sink");
        gst_pad_add_probe(sinkPad, GST_PAD_PROBE_TYPE_EVENT_FLUSH, onFlushed, &state, nullptr);
        gst_object_unref(sinkPad);
    }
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

// What codec the missing decoder would take, in GStreamer's own words
// ("H.265 (Main Profile) decoder"); empty for another missing element.
std::string missingVideoDecoderOf(GstMessage* message) {
    const GstStructure* details = gst_message_get_structure(message);
    if (!gst_is_missing_plugin_message(message) ||
        g_strcmp0(gst_structure_get_string(details, "type"), "decoder") != 0) {
        return {};
    }
    GstCaps* caps = nullptr;
    gst_structure_get(details, "detail", GST_TYPE_CAPS, &caps, nullptr);
    const bool video = startsWith(mediaTypeOf(caps), "video/");
    if (caps != nullptr) {
        gst_caps_unref(caps);
    }
    if (!video) {
        return {};
    }
    gchar* description = gst_missing_plugin_message_get_description(message);
    std::string named = description != nullptr ? description : "a video decoder";
    g_free(description);
    return named;
}

void noteElementMessage(State& state, GstMessage* message) {
    const GstStructure* details = gst_message_get_structure(message);
    guint status = 0;
    if (details != nullptr && gst_structure_has_name(details, "http-headers") &&
        gst_structure_get_uint(details, "http-status-code", &status)) {
        state.evidence.httpStatus = status;
    }
    if (state.evidence.missingVideoDecoder.empty()) {
        state.evidence.missingVideoDecoder = missingVideoDecoderOf(message);
    }
}

void noteRefusal(State& state, GstMessage* message) {
    const GstStructure* details = gst_message_get_structure(message);
    gboolean lasting = FALSE;
    if (details != nullptr && gst_structure_has_name(details, kSourceRefused)) {
        state.failure = gst_structure_get_string(details, "reason");
        state.failureLasts = gst_structure_get_boolean(details, "lasting", &lasting) && lasting;
    }
}

void noteError(State& state, GstMessage* message) {
    GError* error = nullptr;
    gst_message_parse_error(message, &error, nullptr);
    // souphttpsrc tells the status and where a redirect led in the error.
    const GstStructure* details = nullptr;
    gst_message_parse_error_details(message, &details);
    guint status = 0;
    if (details != nullptr && gst_structure_get_uint(details, "http-status-code", &status)) {
        state.evidence.httpStatus = status;
    }
    if (const gchar* redirect =
            details != nullptr ? gst_structure_get_string(details, "http-redirect-uri") : nullptr) {
        state.evidence.redirectUri = redirect;
    }
    // Streams that nothing takes stop the pipeline with an error of their
    // own, which may come before decodebin has found them all.
    state.evidence.audioSeen = state.audioSeen;
    state.evidence.noVideo = !state.videoLinked && (state.audioSeen || state.streamsComplete);
    state.failure = reasonForError(state.name, error, state.evidence);
    state.failureLasts = failureLasts(error, state.evidence);
    GST_INFO("%s failed: %s (%s)", state.name.forMessages().c_str(), state.failure.c_str(),
             error->message);
    g_error_free(error);
}

}  // namespace

FramePipeline::FramePipeline(const SourceName& name, Delivery delivery, const ReadingPlan& plan)
    : state_(std::make_shared<State>(name, delivery, plan)) {
    if (!gstreamerStarted(&state_->failure) || !build(*state_)) {
        return;
    }
    if (delivery == Delivery::kEveryFrame && plan.fromKeyFrameBefore) {
        state_->seek = std::make_shared<KeyFrameSeek>();
        state_->seek->seconds = *plan.fromKeyFrameBefore;
        gst_element_set_state(state_->pipeline, GST_STATE_PAUSED);
        return;
    }
    // A refused start leaves its reason on the bus, which status() reads.
    gst_element_set_state(state_->pipeline, GST_STATE_PLAYING);
}

// A camera's threads may be waiting in the sink, on the clock or for the
// pipeline to play again, while the source's own stop waits for them: the
// sink is let go of first, taken out of the pipeline's state changes, so
// that nothing waits in it any more. The rest is stopped on a thread of its
// own. rtspsrc cannot stop while it still reads a reply (its state change
// waits for the reading thread), which a camera sending endless header
// lines never ends: past kLongestTeardown its connection is shut down under
// it. A pipeline still stuck after that is left to end by itself with what
// it uses, so that a program that stops never hangs.
FramePipeline::~FramePipeline() {
    std::shared_ptr<State> state = std::move(state_);
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        state->stopping = true;
    }
    state->changed.notify_all();
    if (state->seek) {
        std::unique_lock<std::mutex> lock(state->seek->mutex);
        state->seek->stopping = true;
        state->seek->done.wait(lock, [&state] { return !state->seek->running; });
    }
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
    bool stopped = done.wait_for(kLongestTeardown) == std::future_status::ready;
    if (!stopped && state->name.isNetworkCamera()) {
        GST_INFO("the pipeline did not stop within %lld ms; its connections are shut down",
                 static_cast<long long>(kLongestTeardown.count()));
        shutDownConnectionsTo(withoutCredentials(state->name.text()));
        stopped = done.wait_for(kLongestTeardown / 2) == std::future_status::ready;
    }
    if (stopped) {
        stopping.join();
    } else {
        GST_WARNING("the pipeline did not stop; left to end by itself");
        stopping.detach();
    }
}

FramePtr FramePipeline::take(std::chrono::milliseconds wait) {
    State& state = *state_;
    std::unique_lock<std::mutex> lock(state.mutex);
    state.changed.wait_for(lock, wait, [&state] {
        return !state.frames.empty() || state.streamEnded || state.stopFrameQueued;
    });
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
    if (state.seek && state.failure.empty()) {
        std::lock_guard<std::mutex> lock(state.seek->mutex);
        if (state.seek->refused) {
            state.failure = kNoKeyFrameStart;
        }
    }
    if (!state.failure.empty() || state.bus == nullptr) {
        return PipelineStatus::kFailed;
    }
    const auto kinds = static_cast<GstMessageType>(GST_MESSAGE_ERROR | GST_MESSAGE_ELEMENT |
                                                   GST_MESSAGE_APPLICATION | GST_MESSAGE_EOS |
                                                   GST_MESSAGE_CLOCK_LOST | GST_MESSAGE_LATENCY);
    while (GstMessage* message = gst_bus_pop_filtered(state.bus, kinds)) {
        switch (GST_MESSAGE_TYPE(message)) {
            case GST_MESSAGE_CLOCK_LOST:
                // The clock went with its element (a camera's): a new one is
                // chosen on the way back to playing.
                GST_INFO("clock lost; choosing a new one");
                gst_element_set_state(state.pipeline, GST_STATE_PAUSED);
                gst_element_set_state(state.pipeline, GST_STATE_PLAYING);
                break;
            case GST_MESSAGE_LATENCY:
                // A live source's latency changed: the sink waits accordingly.
                gst_bin_recalculate_latency(GST_BIN(state.pipeline));
                break;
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
            // Only where GST_DEBUG_DUMP_DOT_DIR names a folder.
            GST_DEBUG_BIN_TO_DOT_FILE_WITH_TS(GST_BIN(state.pipeline), GST_DEBUG_GRAPH_SHOW_ALL,
                                              "brelk-failed");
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

bool FramePipeline::failureLasts() const {
    return state_->failureLasts;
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

bool FramePipeline::seekable() {
    if (state_->pipeline == nullptr) {
        return false;
    }
    GstQuery* query = gst_query_new_seeking(GST_FORMAT_TIME);
    gboolean seekable = FALSE;
    if (gst_element_query(state_->pipeline, query)) {
        gst_query_parse_seeking(query, nullptr, &seekable, nullptr, nullptr);
    }
    gst_query_unref(query);
    return seekable == TRUE;
}

std::optional<double> FramePipeline::firstSeconds() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->firstSeconds;
}

std::size_t FramePipeline::frameBytes() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->frameBytes;
}

void FramePipeline::stopAfter(double seconds) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->stopSeconds = seconds;
}

bool FramePipeline::restartAt(double seconds) {
    State& state = *state_;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        state.restarting = true;
        state.frames.clear();
        state.framesDecoded = 0;
        state.framesQueued = 0;
        state.firstSeconds.reset();
        state.stopSeconds.reset();
        state.stopFrameQueued = false;
        state.streamEnded = false;
    }
    state.changed.notify_all();
    if (state.pipeline != nullptr &&
        gst_element_seek(state.pipeline, 1.0, GST_FORMAT_TIME, kKeyFrameBefore, GST_SEEK_TYPE_SET,
                         static_cast<gint64>(seconds * GST_SECOND), GST_SEEK_TYPE_NONE,
                         GST_CLOCK_TIME_NONE)) {
        return true;
    }
    state.failure = kNoKeyFrameStart;
    std::lock_guard<std::mutex> lock(state.mutex);
    state.restarting = false;
    return false;
}

bool FramePipeline::stoppedAtEnd() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->stopFrameQueued && state_->frames.empty();
}

}  // namespace frame_source
