#include "tests/scan/test_recordings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr int kRecordingTimeoutSeconds = 60;

std::string framesOf(const char* pattern, int frames) {
    return "videotestsrc pattern=" + std::string(pattern) +
           " num-buffers=" + std::to_string(frames);
}

std::string sizeCaps(int width, int height) {
    return "video/x-raw,width=" + std::to_string(width) + ",height=" + std::to_string(height) +
           ",framerate=25/1";
}

}  // namespace

// By gst-launch-1.0 in a process of its own, so that this test program
// loads no GStreamer plugin.
void makeRecording(const std::string& description, const std::string& path) {
    const std::string command = "timeout " + std::to_string(kRecordingTimeoutSeconds) +
                                " gst-launch-1.0 -q " + description + " ! filesink location='" +
                                path + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << "could not make " << path << " by " << command;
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

void makeDeclaredSizeRecording(const std::string& path, int width, int height, int frames) {
    const std::string picture = path + ".jpg";
    makeRecording(framesOf("ball", 1) + " ! " + sizeCaps(16, 16) + " ! jpegenc", picture);
    std::fstream file(picture, std::ios::in | std::ios::out | std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // The baseline frame header: marker, length, precision, height, width.
    for (std::size_t at = 0; at + 8 < bytes.size(); ++at) {
        if (static_cast<unsigned char>(bytes[at]) == 0xFF &&
            static_cast<unsigned char>(bytes[at + 1]) == 0xC0) {
            bytes[at + 5] = static_cast<char>(height >> 8);
            bytes[at + 6] = static_cast<char>(height);
            bytes[at + 7] = static_cast<char>(width >> 8);
            bytes[at + 8] = static_cast<char>(width);
            break;
        }
    }
    file.seekp(0);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    makeRecording("multifilesrc location='" + picture +
                      "' loop=true num-buffers=" + std::to_string(frames) +
                      " caps=image/jpeg,framerate=25/1 ! jpegparse ! matroskamux",
                  path);
    std::remove(picture.c_str());
}

void writeFirstHalf(const std::string& from, const std::string& to) {
    std::ifstream source(from, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(source),
                                  std::istreambuf_iterator<char>()};
    std::ofstream(to, std::ios::binary).write(bytes.data(), bytes.size() / 2);
}
