/*
 * Turns GStreamer errors, and a recording that ends early, into the short clause that says why the
 * recording could not be scanned. Stream errors are sorted by their code, and a missing plugin
 * gets wording of its own. Any other error keeps GStreamer's own message, with its trailing full
 * stops and newlines cut off.
 */
#include "scan/stream_problems.h"

#include <gst/gst.h>

#include <cstdio>

namespace {

// GStreamer's messages are sentences; the line they go into is not.
std::string asClause(const char* message) {
    // A null message becomes "unknown error", so the caller always gets some text.
    std::string clause = message != nullptr ? message : "unknown error";
    // Trailing dots and newlines are stripped in any mix, so "stream error.\n" becomes "stream
    // error".
    while (!clause.empty() && (clause.back() == '.' || clause.back() == '\n')) {
        clause.pop_back();
    }
    return clause;
}

}  // namespace

// `error` is dereferenced at once and must not be null.
std::string reasonForError(const GError* error) {
    if (error->domain == GST_STREAM_ERROR) {
        switch (error->code) {
            case GST_STREAM_ERROR_TYPE_NOT_FOUND:
            case GST_STREAM_ERROR_WRONG_TYPE:
                return kNotAVideo;
            case GST_STREAM_ERROR_CODEC_NOT_FOUND:
                return "no decoder installed for its video";
            case GST_STREAM_ERROR_DECODE:
            case GST_STREAM_ERROR_DEMUX:
                return "damaged: " + asClause(error->message);
            default:
                break;
        }
    }
    if (error->domain == GST_CORE_ERROR && error->code == GST_CORE_ERROR_MISSING_PLUGIN) {
        return "no decoder installed for it";
    }
    return asClause(error->message);
}

std::string truncatedReason(double endSeconds, double durationSeconds) {
    // 96 bytes holds the fixed text and two %.2f values of ordinary size; snprintf shortens
    // anything longer. For 12.5 and 60 the result is "cut short: the video ends at 12.50 s of
    // 60.00 s".
    char reason[96];
    std::snprintf(reason, sizeof reason, "cut short: the video ends at %.2f s of %.2f s",
                  endSeconds, durationSeconds);
    return reason;
}
