#pragma once

// Small recordings made for a test by GStreamer.

#include <string>

// Runs `description`, a pipeline that ends in a muxer or encoder, into the
// file `path` and waits for it to finish.
void makeRecording(const std::string& description, const std::string& path);

// `frames` frames of plain white, 320 x 240 at 25 a second, as raw pixels in
// AVI, so that every decoded pixel is exactly white.
void makeWhiteRecording(const std::string& path, int frames);
// White in Motion JPEG, in any size.
void makeWhiteJpegRecording(const std::string& path, int width, int height, int frames);
// A ball sweeping across, VP8 in Matroska.
void makeBallRecording(const std::string& path, int frames);
// A second of a tone, and nothing else.
void makeAudioOnlyRecording(const std::string& path);

// `picture`, a baseline JPEG, with its frame header declaring `width` x
// `height` pixels.
std::string jpegDeclaringSize(std::string picture, int width, int height);

// `frames` JPEG frames that declare `width` x `height` pixels in their
// headers but hold the data of a 16 x 16 picture, in Matroska.
void makeDeclaredSizeRecording(const std::string& path, int width, int height, int frames);

// The first half of the file `from`, as a download or copy that broke off.
void writeFirstHalf(const std::string& from, const std::string& to);
