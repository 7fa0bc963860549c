#pragma once

// The reasons a recording could not be scanned, as the one line that names it.

#include <string>

typedef struct _GError GError;

// GStreamer's error, put in the terms of someone scanning a recording.
std::string reasonForError(const GError* error);

constexpr char kNotAVideo[] = "not a video";
constexpr char kOnlyAudio[] = "no video in it, only audio";
constexpr char kStalled[] = "decoding stalled";
constexpr char kCutShortFile[] = "cut short: the file ends before its header says";

// A recording that ended before the time its container gives: cut short.
std::string truncatedReason(double endSeconds, double durationSeconds);
