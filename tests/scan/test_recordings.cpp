#include "tests/scan/test_recordings.h"

#include <gst/gst.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr GstClockTime kRecordingTimeout = 60 * GST_SECOND;

std::string framesOf(const char* pattern, int frames) {
    return "videotestsrc pattern=" + std::string(pattern) +
           " num-buffers=" + std::to_string(frames);
}

std::string sizeCaps(int width, int height) {
    return "video/x-raw,width=" + std::to_string(width) + ",height=" + std::to_string(height) +
           ",framerate=25/1";
}

}  // namespace

void makeRecording(const std::string& description, const std::string& path) {
    static const bool ready = gst_init_check(nullptr, nullptr, nullptr);
    ASSERT_TRUE(ready);
    GError* error = nullptr;
    GstElement* pipeline =
        gst_parse_launch((description + " ! filesink location=\"" + path + "\"").c_str(), &error);
    ASSERT_EQ(error, nullptr) << error->message;
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    GstBus* bus = gst_element_get_bus(pipeline);
    GstMessage* end = gst_bus_timed_pop_filtered(
        bus, kRecordingTimeout, static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    const bool finished = end != nullptr && GST_MESSAGE_TYPE(end) == GST_MESSAGE_EOS;
    if (end != nullptr) {
        gst_message_unref(end);
    }
    gst_object_unref(bus);
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    ASSERT_TRUE(finished) << "could not make " << path << " with " << description;
}

void makeWhiteRecording(const std::string& path, int frames) {
    makeRecording(framesOf("white", frames) + " ! " + sizeCaps(320, 240) + ",format=BGRx ! avimux",
                  path);
}

void makeWhiteJpegRecording(const std::string& path, int width, int height, int frames) {
    makeRecording(
        framesOf("white", frames) + " ! " + sizeCaps(width, height) + " ! jpegenc ! avimux", path);
}

void makeBallRecording(const std::string& path, int frames) {
    makeRecording(framesOf("ball", frames) + " motion=sweep ! " + sizeCaps(320, 240) +
                      " ! vp8enc deadline=1 ! matroskamux",
                  path);
}

void makeAudioOnlyRecording(const std::string& path) {
    makeRecording("audiotestsrc num-buffers=40 ! wavenc", path);
}

void writeFirstHalf(const std::string& from, const std::string& to) {
    std::ifstream source(from, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(source),
                                  std::istreambuf_iterator<char>()};
    std::ofstream(to, std::ios::binary).write(bytes.data(), bytes.size() / 2);
}
