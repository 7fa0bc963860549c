/*
 * Turns a failed pipeline's error, along with the evidence it gathered, into one short reason
 * line, and decides whether trying again would only bring the same failure. reasonForError tests
 * in a fixed order: a missing video decoder, then a stream without video, then causes specific to
 * network cameras, and finally the general stream errors. For a network camera, a connection
 * failure with no HTTP status leads to a fresh connection probe, so finding the reason can take up
 * to the probe's timeout. The remaining functions phrase endings, timeouts and cut-short videos.
 */
#include "source/internal/failure_reason.h"

#include <gst/gst.h>

#include <cstdio>

#include "source/internal/connection_probe.h"
#include "source/internal/source_refusal.h"

namespace frame_source {
namespace {

// GStreamer's messages are sentences; the line they go into is not.
std::string asClause(const char* message) {
    std::string clause = message != nullptr ? message : "unknown error";
    // "Could not open resource.\n" becomes "Could not open resource".
    while (!clause.empty() && (clause.back() == '.' || clause.back() == '\n')) {
        clause.pop_back();
    }
    return clause;
}

std::string refusedLogin(const SourceName& source) {
    // With no user in the URI, the camera is asking for credentials; with a user, it refused the
    // ones given.
    return credentialsOf(source.text()).user.empty()
               ? "the camera asks for a user and password"
               : "wrong user or password: the camera refused the login";
}

std::string reasonOfHttpStatus(const SourceName& source, unsigned status) {
    // 401 and 403 are both read as a refused login.
    if (status == 401 || status == 403) {
        return refusedLogin(source);
    }
    if (status == 404) {
        return "not found on the camera (HTTP 404)";
    }
    // Any other status, such as 500, gives "the camera answered HTTP 500".
    return "the camera answered HTTP " + std::to_string(status);
}

// Neither rtspsrc nor souphttpsrc tells a refused connection from one that
// was taken and never answered, so the host is asked once more directly.
std::string reasonOfConnection(const SourceName& source, const GError* error) {
    switch (probeConnection(source.forMessages())) {
        case ConnectionAnswer::kRefused:
            return "connection refused: nothing listens on that port";
        case ConnectionAnswer::kNoAnswer:
            return "no answer from the host";
        case ConnectionAnswer::kUnreachable:
            return "the host cannot be reached";
        case ConnectionAnswer::kUnknownHost:
            return "unknown host";
        case ConnectionAnswer::kAccepted:
            break;
    }
    // The host did accept the probe, so a resource or stream error here means the connection was
    // taken but yielded no picture.
    if (error->domain == GST_RESOURCE_ERROR || error->domain == GST_STREAM_ERROR) {
        return "no answer: the camera took the connection but sent no picture";
    }
    return asClause(error->message);
}

std::string reasonOfNetworkCamera(const SourceName& source, const GError* error,
                                  const FailureEvidence& evidence) {
    // A refused login is checked before any HTTP status, so it wins over whatever status came with
    // it.
    if (error->domain == GST_RESOURCE_ERROR && error->code == GST_RESOURCE_ERROR_NOT_AUTHORIZED) {
        return refusedLogin(source);
    }
    if (evidence.httpStatus >= 400) {
        return reasonOfHttpStatus(source, evidence.httpStatus);
    }
    // Any 3xx status ends here, with or without a redirect target.
    if (evidence.httpStatus >= 300 && evidence.httpStatus < 400) {
        // Without a login the HTTP library follows redirects itself, up to
        // its own limit.
        return credentialsOf(source.text()).user.empty() && !evidence.redirectUri.empty()
                   ? redirectLoopReason(source.forMessages() + " -> " +
                                        withoutCredentials(evidence.redirectUri))
                   : kRedirectNotFollowed;
    }
    if (error->domain == GST_RESOURCE_ERROR && error->code == GST_RESOURCE_ERROR_NOT_FOUND) {
        return "not found on the camera";
    }
    // A status of 0 means no HTTP answer was recorded, which points to the connection itself.
    if (evidence.httpStatus == 0 &&
        (error->domain == GST_RESOURCE_ERROR ||
         (error->domain == GST_STREAM_ERROR && error->code == GST_STREAM_ERROR_FAILED))) {
        return reasonOfConnection(source, error);
    }
    // Empty tells reasonForError to fall back to the stream reasons.
    return {};
}

std::string reasonOfStream(const GError* error) {
    if (error->domain == GST_STREAM_ERROR) {
        switch (error->code) {
            case GST_STREAM_ERROR_TYPE_NOT_FOUND:
            case GST_STREAM_ERROR_WRONG_TYPE:
                return kNotAVideo;
            case GST_STREAM_ERROR_CODEC_NOT_FOUND:
                return kNoVideoDecoder;
            case GST_STREAM_ERROR_DECODE:
            case GST_STREAM_ERROR_DEMUX:
                // The decoder's own words follow, e.g. "damaged: Internal data stream error".
                return "damaged: " + asClause(error->message);
            default:
                break;
        }
    }
    if (error->domain == GST_CORE_ERROR && error->code == GST_CORE_ERROR_MISSING_PLUGIN) {
        return "no decoder installed for it";
    }
    if (error->domain == GST_RESOURCE_ERROR && error->code == GST_RESOURCE_ERROR_BUSY) {
        return "busy: another program uses it";
    }
    return asClause(error->message);
}

}  // namespace

std::string reasonForError(const SourceName& source, const GError* error,
                           const FailureEvidence& evidence) {
    // A missing decoder is the most precise evidence, so it is checked before everything else.
    if (!evidence.missingVideoDecoder.empty()) {
        return std::string(kNoVideoDecoder) + ": " + evidence.missingVideoDecoder;
    }
    if (evidence.noVideo) {
        // A stream in which audio was found but no video was linked gets kOnlyAudio rather than
        // kNotAVideo.
        return evidence.audioSeen ? kOnlyAudio : kNotAVideo;
    }
    if (source.isNetworkCamera()) {
        const std::string reason = reasonOfNetworkCamera(source, error, evidence);
        if (!reason.empty()) {
            return reason;
        }
    }
    return reasonOfStream(error);
}

// True for refused logins, 401, 403 and every 3xx status; connection and stream failures count as
// passing.
bool failureLasts(const GError* error, const FailureEvidence& evidence) {
    return (error->domain == GST_RESOURCE_ERROR &&
            error->code == GST_RESOURCE_ERROR_NOT_AUTHORIZED) ||
           evidence.httpStatus == 401 || evidence.httpStatus == 403 ||
           (evidence.httpStatus >= 300 && evidence.httpStatus < 400);
}

std::string reasonForSilentEnd(const SourceName& source) {
    // A live source that ends without an error simply stopped; a file that ends this way held no
    // video.
    return source.isLive() ? "the stream ended" : kNotAVideo;
}

std::string reasonForNoFirstFrame(const SourceName& source, long seconds) {
    // e.g. a network camera with 10 gives "no answer within 10 seconds".
    return (source.isNetworkCamera() ? "no answer within " : "no picture within ") +
           std::to_string(seconds) + " seconds";
}

std::string reasonForStall(long seconds) {
    return "no new picture for " + std::to_string(seconds) + " seconds";
}

std::string truncatedReason(double endSeconds, double durationSeconds) {
    // Holds the text at any duration a video can have; snprintf would cut anything longer, e.g.
    // 12.5 and 60 give "cut short: the video ends at 12.50 s of 60.00 s".
    char reason[96];
    std::snprintf(reason, sizeof reason, "cut short: the video ends at %.2f s of %.2f s",
                  endSeconds, durationSeconds);
    return reason;
}

}  // namespace frame_source
