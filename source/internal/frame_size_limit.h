#pragma once

// Inside the frame source library only: the largest frame a source may
// send. A larger one would take gigabytes to decode, convert and save, so
// it is refused before any of that, where its size is first declared.

#include <gst/gst.h>

#include <cstdint>
#include <string>

namespace frame_source {

// 8192 x 8192, or any other shape of at most 64 megapixels and 16384
// pixels a side.
constexpr long long kLargestFramePixels = 8192LL * 8192;
constexpr int kLargestFrameSide = 16384;

// Why frames of this size are refused; empty when they are taken.
std::string problemWithFrameSize(int width, int height);

// Watches every element `pipeline` comes to hold and the pad `entry`: a
// stream whose caps declare frames past the limit goes no further, neither
// its caps nor its data, and the source is refused (source_refusal.h).
void refuseOversizedFrames(GstElement* pipeline, GstPad* entry);

// The most bytes one picture of a multipart stream may take: a part that
// does not end by then, or declares a longer one, has the source refused,
// which drops the connection.
constexpr std::uint64_t kLargestPictureBytes = 64ull << 20;

// Counts what `demuxer` takes in against what it gives out, picture by
// picture.
void boundPictureBytes(GstElement* demuxer);

// Lets decodebin put the JPEG parser in front of the JPEG decoder, so that
// a picture's declared size is known before it is decoded. Called once,
// after GStreamer has started.
void parseJpegBeforeDecoding();

}  // namespace frame_source
