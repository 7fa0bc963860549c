/*
 * Builds the recordings the scan tests read, each by running a GStreamer pipeline in
 * gst-launch-1.0 through the shell. makeRecording is the one path to the shell; the other makers
 * only compose pipeline text from framesOf and sizeCaps, all at 25 frames a second.
 * makeDeclaredSizeRecording first makes a one-frame JPEG, rewrites its frame header with
 * jpegDeclaringSize, then loops it into Matroska and removes it. writeFirstHalf copies a file's
 * first half to imitate a broken download.
 */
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
    // timeout ends a pipeline that hangs after 60 s, and makes the command fail. The filesink is
    // appended here, so a description must end without a sink. The path is single-quoted for the
    // shell.
    const std::string command = "timeout " + std::to_string(kRecordingTimeoutSeconds) +
                                " gst-launch-1.0 -q " + description + " ! filesink location='" +
                                path + "'";
    // A fatal assertion in a void helper returns from this helper only; the calling test continues
    // unless it checks for failure.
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

std::string jpegDeclaringSize(std::string picture, int width, int height) {
    // The baseline frame header: marker, length, precision, height, width.
    for (std::size_t at = 0; at + 8 < picture.size(); ++at) {
        // SOF0, the baseline frame marker; the loop bound keeps bytes at+5 to at+8 inside the
        // string.
        if (static_cast<unsigned char>(picture[at]) == 0xFF &&
            static_cast<unsigned char>(picture[at + 1]) == 0xC0) {
            // Big-endian 16-bit fields: a height of 480 becomes 0x01 then 0xE0. Only the low 16
            // bits of larger values are kept.
            picture[at + 5] = static_cast<char>(height >> 8);
            picture[at + 6] = static_cast<char>(height);
            picture[at + 7] = static_cast<char>(width >> 8);
            picture[at + 8] = static_cast<char>(width);
            break;
        }
    }
    return picture;
}

void makeDeclaredSizeRecording(const std::string& path, int width, int height, int frames) {
    const std::string picture = path + ".jpg";
    makeRecording(framesOf("ball", 1) + " ! " + sizeCaps(16, 16) + " ! jpegenc", picture);
    std::string bytes;
    {
        std::ifstream in(picture, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::ofstream(picture, std::ios::binary) << jpegDeclaringSize(bytes, width, height);
    // The rewritten picture is read again for every frame; the caps state the declared size, not
    // the real 16 x 16.
    makeRecording("multifilesrc location='" + picture +
                      "' loop=true num-buffers=" + std::to_string(frames) +
                      " caps=image/jpeg,framerate=25/1,width=" + std::to_string(width) +
                      ",height=" + std::to_string(height) + " ! matroskamux",
                  path);
    std::remove(picture.c_str());
}

void writeFirstHalf(const std::string& from, const std::string& to) {
    std::ifstream source(from, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(source),
                                  std::istreambuf_iterator<char>()};
    // Rounds down: a file of 1001 bytes leaves 500.
    std::ofstream(to, std::ios::binary).write(bytes.data(), bytes.size() / 2);
}
