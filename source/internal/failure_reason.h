#pragma once

// Inside the frame source library only: why a source failed, in plain words
// and without naming it, from GStreamer's error and what else its pipeline
// said before.

#include <string>

#include "source/source_name.h"

typedef struct _GError GError;

namespace frame_source {

// What the pipeline said besides its error.
struct FailureEvidence {
    // The status of an HTTP camera's answer; 0 before an answer came.
    unsigned httpStatus = 0;
    // The decoder for the video stream that is not installed, as GStreamer
    // names it; empty when none is missing.
    std::string missingVideoDecoder;
    // The source holds streams, none of them video.
    bool noVideo = false;
    bool audioSeen = false;
    // Where an HTTP camera's last redirect led, when one was given up.
    std::string redirectUri;
};

std::string reasonForError(const SourceName& source, const GError* error,
                           const FailureEvidence& evidence);

// Whether trying the source again soon would only bring the same error: a
// refused login, a redirect that is not followed.
bool failureLasts(const GError* error, const FailureEvidence& evidence);

// A source that ended without ever delivering a frame.
std::string reasonForSilentEnd(const SourceName& source);
// A source that gave no frame within `seconds` of being opened.
std::string reasonForNoFirstFrame(const SourceName& source, long seconds);
// A live source whose frames stopped coming for `seconds`.
std::string reasonForStall(long seconds);

constexpr char kNotAVideo[] = "not a video";
constexpr char kOnlyAudio[] = "no video in it, only audio";
constexpr char kNoVideoDecoder[] = "no decoder installed for its video";
constexpr char kStalled[] = "decoding stalled";

// A recording that ended before the time its container gives: cut short.
std::string truncatedReason(double endSeconds, double durationSeconds);

}  // namespace frame_source
