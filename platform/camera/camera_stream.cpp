#include "platform/camera/camera_stream.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <string>

#include "platform/camera/camera_source.h"
#include "platform/camera/source_uri.h"
#include "platform/windows/windows_state.h"

namespace platform {
namespace {

// Qt's 32-bit formats hold a pixel as the word 0xAARRGGBB, so in memory its
// bytes are blue, green, red, alpha on little-endian machines: frames in the
// matching GStreamer format need no reordering. Format_RGB32 promises 0xff
// in the alpha byte, and some of Qt's conversions pass that byte on. Cameras
// have no alpha of their own, so asking for it has the converter write 0xff
// there, where the fourth byte of a format without alpha may hold anything.
constexpr const char* kFrameFormat = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? "BGRA" : "ARGB";

// While waiting for the first frame the bus is looked at this often, so that
// a camera that fails at once ends the wait at once.
constexpr std::chrono::milliseconds kFirstFramePoll{100};

// decodebin turns whatever the camera sends, raw video or JPEG, into raw
// video. The sink keeps only the newest frame; it plays the frames at their
// own timestamps, so that a test source that is not live paces itself like a
// camera instead of spinning.
std::string pipelineBehindSource() {
    return std::string("decodebin name=decode ! videoconvert ! video/x-raw,format=") +
           kFrameFormat +
           " ! appsink name=sink max-buffers=1 drop=true sync=true enable-last-sample=false";
}

bool gstreamerReady() {
    WindowsState* state = windowsState();
    if (state == nullptr) {
        return false;
    }
    if (!state->gstreamerReady) {
        state->gstreamerReady = gst_init_check(nullptr, nullptr, nullptr);
    }
    return *state->gstreamerReady;
}

void discardFloating(GstElement* element) {
    gst_object_unref(gst_object_ref_sink(element));
}

GstClockTime clockTime(std::chrono::milliseconds duration) {
    return static_cast<GstClockTime>(std::chrono::nanoseconds(duration).count());
}

// A recording that ended or broke off has shown all it holds, while a camera
// that failed may come back.
bool isRecording(const CameraChoice& choice) {
    return choice.cameras == CameraChoice::Cameras::kUri &&
           kindOfSource(choice.uri) == SourceKind::kRecording;
}

// A frame is shown from the sink's own buffer, which stays mapped until the
// last copy of its image is gone: the user interface copies nothing.
struct MappedFrame {
    GstSample* sample;
    GstVideoFrame frame;
};

void releaseFrame(void* mappedFrame) {
    auto* mapped = static_cast<MappedFrame*>(mappedFrame);
    gst_video_frame_unmap(&mapped->frame);
    gst_sample_unref(mapped->sample);
    delete mapped;
}

QImage imageOf(GstSample* sample) {
    GstVideoInfo info;
    if (!gst_video_info_from_caps(&info, gst_sample_get_caps(sample))) {
        return {};
    }
    auto* mapped = new MappedFrame{gst_sample_ref(sample), {}};
    if (!gst_video_frame_map(&mapped->frame, &info, gst_sample_get_buffer(sample), GST_MAP_READ)) {
        gst_sample_unref(mapped->sample);
        delete mapped;
        return {};
    }
    GstVideoFrame& frame = mapped->frame;
    return QImage(static_cast<const uchar*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0)),
                  GST_VIDEO_FRAME_WIDTH(&frame), GST_VIDEO_FRAME_HEIGHT(&frame),
                  GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0), QImage::Format_RGB32, releaseFrame,
                  mapped);
}

}  // namespace

CameraStream::~CameraStream() {
    stop();
}

bool CameraStream::connect(int driver) {
    stop();
    if (!gstreamerReady()) {
        return false;
    }
    GstElement* source = makeCameraSource(driver);
    if (source == nullptr) {
        return false;
    }
    if (!startPipeline(source) || !waitForFirstFrame()) {
        stop();
        return false;
    }
    connectedDriver_ = driver;
    comesBack_ = !isRecording(cameraChoice());
    return true;
}

QImage CameraStream::takeNewestFrame(std::chrono::milliseconds wait) {
    if (isRunning() && cameraFailed()) {
        stop();
        nextRestart_ = std::chrono::steady_clock::now() + kRestartInterval;
    }
    if (!isRunning()) {
        restartIfDue();
    }
    if (isRunning()) {
        takeFrame(wait);
    }
    return newestFrame_;
}

// A camera that was unplugged and plugged back in is found again. The restart
// does not wait for a frame, so the user interface never stalls on a camera
// that is still away; a pipeline that fails again is caught on a later grab.
void CameraStream::restartIfDue() {
    const auto now = std::chrono::steady_clock::now();
    if (connectedDriver_ < 0 || !comesBack_ || now < nextRestart_) {
        return;
    }
    nextRestart_ = now + kRestartInterval;
    GstElement* source = makeCameraSource(connectedDriver_);
    if (source != nullptr && !startPipeline(source)) {
        stop();
    }
}

bool CameraStream::startPipeline(GstElement* source) {
    GError* error = nullptr;
    GstElement* pipeline = gst_parse_launch(pipelineBehindSource().c_str(), &error);
    if (error != nullptr) {
        g_error_free(error);
        if (pipeline != nullptr) {
            discardFloating(pipeline);
        }
        discardFloating(source);
        return false;
    }
    pipeline_ = GST_ELEMENT(gst_object_ref_sink(pipeline));
    sink_ = gst_bin_get_by_name(GST_BIN(pipeline_), "sink");
    GstElement* decode = gst_bin_get_by_name(GST_BIN(pipeline_), "decode");
    gst_bin_add(GST_BIN(pipeline_), source);
    const bool linked = gst_element_link(source, decode);
    gst_object_unref(decode);
    return linked &&
           gst_element_set_state(pipeline_, GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE;
}

bool CameraStream::waitForFirstFrame() {
    const auto deadline = std::chrono::steady_clock::now() + kFirstFrameTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (cameraFailed()) {
            return false;
        }
        if (takeFrame(kFirstFramePoll)) {
            return true;
        }
    }
    return false;
}

bool CameraStream::takeFrame(std::chrono::milliseconds wait) {
    GstSample* sample = gst_app_sink_try_pull_sample(GST_APP_SINK(sink_), clockTime(wait));
    if (sample == nullptr) {
        return false;
    }
    QImage frame = imageOf(sample);
    gst_sample_unref(sample);
    if (frame.isNull()) {
        return false;
    }
    newestFrame_ = std::move(frame);
    return true;
}

// The pipeline reports a camera that broke or was unplugged as an error, and
// a source that ran out as the end of the stream; either way no frame follows.
bool CameraStream::cameraFailed() {
    GstBus* bus = gst_element_get_bus(pipeline_);
    GstMessage* message =
        gst_bus_pop_filtered(bus, static_cast<GstMessageType>(GST_MESSAGE_ERROR | GST_MESSAGE_EOS));
    gst_object_unref(bus);
    if (message == nullptr) {
        return false;
    }
    gst_message_unref(message);
    return true;
}

void CameraStream::stop() {
    if (pipeline_ == nullptr) {
        return;
    }
    gst_element_set_state(pipeline_, GST_STATE_NULL);
    gst_object_unref(sink_);
    gst_object_unref(pipeline_);
    sink_ = nullptr;
    pipeline_ = nullptr;
}

}  // namespace platform
