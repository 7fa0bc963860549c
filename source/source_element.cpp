#include "source/internal/source_element.h"

#include <gst/gst.h>
#include <gst/rtsp/gstrtspmessage.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "source/internal/camera_devices.h"
#include "source/internal/camera_mode.h"
#include "source/internal/connection_probe.h"
#include "source/internal/described_element.h"
#include "source/internal/frame_size_limit.h"
#include "source/internal/source_refusal.h"
#include "source/recording_path.h"

namespace frame_source {
namespace {

// A network camera that does not answer fails within the wait for the first
// frame, so the user learns at start-up that it cannot be reached.
constexpr guint kConnectTimeoutSeconds = 5;
constexpr guint64 kConnectTimeoutMicroseconds = guint64{kConnectTimeoutSeconds} * 1000000;
// rtspsrc holds frames back this long to put late packets in order; over TCP
// none come late, and the picture should follow the scene closely.
constexpr guint kRtspLatencyMs = 200;

void discardFloating(GstElement* element) {
    if (element != nullptr) {
        gst_object_unref(gst_object_ref_sink(element));
    }
}

// Left to itself a camera picks its own mode, on today's webcams often full
// HD at a few frames a second; the filter holds it to the mode chosen.
GstElement* sourceAtChosenMode(GstDevice* device) {
    GstElement* camera = gst_device_create_element(device, nullptr);
    GstCaps* offered = gst_device_get_caps(device);
    const std::optional<CameraMode> mode =
        offered == nullptr ? std::nullopt : chooseCameraMode(offered);
    if (offered != nullptr) {
        gst_caps_unref(offered);
    }
    if (camera == nullptr || !mode) {
        return camera;
    }
    GstElement* filter = gst_element_factory_make("capsfilter", nullptr);
    GstCaps* fixed = gst_caps_from_string(capsOf(*mode).c_str());
    g_object_set(filter, "caps", fixed, nullptr);
    gst_caps_unref(fixed);

    GstElement* source = gst_bin_new(nullptr);
    gst_bin_add_many(GST_BIN(source), camera, filter, nullptr);
    gst_element_link(camera, filter);
    GstPad* filtered = gst_element_get_static_pad(filter, "src");
    gst_element_add_pad(source, gst_ghost_pad_new("src", filtered));
    gst_object_unref(filtered);
    return source;
}

GstElement* sourceOfCamera(int index, std::string* failure) {
    const CameraDevices cameras;
    if (index < 0 || index >= static_cast<int>(cameras.devices().size())) {
        *failure = cameras.devices().empty() ? "no camera found" : "no such camera";
        return nullptr;
    }
    return sourceAtChosenMode(cameras.devices()[static_cast<size_t>(index)]);
}

GstElement* sourceOfDeviceNode(const std::string& path, std::string* failure) {
    const CameraDevices cameras;
    for (GstDevice* device : cameras.devices()) {
        if (devicePathOf(device) == path) {
            return sourceAtChosenMode(device);
        }
    }
    *failure = "no camera at this device node";
    return nullptr;
}

std::string unescaped(const std::string& text) {
    gchar* plain = g_uri_unescape_string(text.c_str(), nullptr);
    std::string result = plain == nullptr ? text : plain;
    g_free(plain);
    return result;
}

// The user and password go to the element's own properties, so that the
// location it may show in a message names none.
void setLocationAndCredentials(GstElement* source, const std::string& uri) {
    const Credentials credentials = credentialsOf(uri);
    g_object_set(source, "location", withoutCredentials(uri).c_str(), nullptr);
    if (!credentials.user.empty()) {
        g_object_set(source, "user-id", unescaped(credentials.user).c_str(), "user-pw",
                     unescaped(credentials.password).c_str(), nullptr);
    }
}

bool isPicture(GstCaps* caps) {
    const GstStructure* stream = gst_caps_get_structure(caps, 0);
    const gchar* rtpMedia = gst_structure_get_string(stream, "media");
    return g_str_has_prefix(gst_structure_get_name(stream), "video/") ||
           g_str_has_prefix(gst_structure_get_name(stream), "image/") ||
           g_strcmp0(rtpMedia, "video") == 0;
}

// rtspsrc and multipartdemux make a pad for each stream once they have seen
// what the camera sends; the first one of pictures feeds the bin's pad.
void feedFirstPictureStream(GstElement*, GstPad* pad, gpointer binPad) {
    GstGhostPad* ghost = GST_GHOST_PAD(binPad);
    GstPad* current = gst_ghost_pad_get_target(ghost);
    if (current != nullptr) {
        gst_object_unref(current);
        return;
    }
    GstCaps* caps = gst_pad_query_caps(pad, nullptr);
    if (!gst_caps_is_empty(caps) && isPicture(caps)) {
        gst_ghost_pad_set_target(ghost, pad);
    }
    gst_caps_unref(caps);
}

// A bin around `element`, whose pad waits for the stream that
// feedFirstPictureStream picks.
GstElement* binWithStreamPad(GstElement* element, GstPad** binPad) {
    GstElement* bin = gst_bin_new(nullptr);
    gst_bin_add(GST_BIN(bin), element);
    *binPad = gst_ghost_pad_new_no_target("src", GST_PAD_SRC);
    gst_element_add_pad(bin, *binPad);
    return bin;
}

// The scheme, host and port of `uri`, as the camera's login is bound to them.
std::string placeOf(const std::string& uri) {
    GUri* parsed = g_uri_parse(uri.c_str(), G_URI_FLAGS_NONE, nullptr);
    if (parsed == nullptr) {
        return {};
    }
    const int port = g_uri_get_port(parsed) > 0 ? g_uri_get_port(parsed)
                                                : defaultPortOf(g_uri_get_scheme(parsed));
    gchar* place = g_uri_join(G_URI_FLAGS_NONE, g_uri_get_scheme(parsed), nullptr,
                              g_uri_get_host(parsed), port, "", nullptr, nullptr);
    g_uri_unref(parsed);
    const std::string result = place;
    g_free(place);
    return result;
}

// rtspsrc follows every redirect a camera sends, without end, and answers a
// login asked for by the new host with the same user and password. So each
// request is looked at before it goes: one to another place than the login
// was given for is not sent, and a camera that keeps sending the client on
// is given up after a few redirects, naming where they went.
struct RequestGuard {
    // The scheme, host and port of the login; empty without one.
    std::string loginPlace;
    // Where the requests that start a session went, in order, until one
    // asked the camera to play.
    std::vector<std::string> startedAt;
    bool playing = false;
};

// Each redirect starts the session again: a normal one sends OPTIONS and
// DESCRIBE, once more with a login asked for.
constexpr std::size_t kMostSessionStarts = 3 + 2 * kMostRedirects;

std::string loopOf(const std::vector<std::string>& places) {
    std::vector<std::string> distinct;
    for (const std::string& place : places) {
        if (std::find(distinct.begin(), distinct.end(), place) == distinct.end()) {
            distinct.push_back(place);
        }
    }
    std::string loop;
    for (const std::string& place : distinct) {
        loop += place + " -> ";
    }
    return loop + places.back();
}

gboolean guardRequest(GstElement* rtsp, GstRTSPMessage* request, gpointer data) {
    auto* guard = static_cast<RequestGuard*>(data);
    GstRTSPMethod method;
    const gchar* uri = nullptr;
    GstRTSPVersion version;
    if (gst_rtsp_message_parse_request(request, &method, &uri, &version) != GST_RTSP_OK ||
        uri == nullptr) {
        return TRUE;
    }
    if (!guard->loginPlace.empty() && placeOf(uri) != guard->loginPlace) {
        postSourceRefusal(rtsp, kRedirectNotFollowed, true);
        return FALSE;
    }
    guard->playing = guard->playing || method == GST_RTSP_PLAY;
    if (guard->playing || (method != GST_RTSP_OPTIONS && method != GST_RTSP_DESCRIBE)) {
        return TRUE;
    }
    guard->startedAt.push_back(uri);
    if (guard->startedAt.size() > kMostSessionStarts) {
        postSourceRefusal(rtsp, redirectLoopReason(loopOf(guard->startedAt)), true);
        return FALSE;
    }
    return TRUE;
}

// Interleaved over the RTSP connection: no UDP ports to open through
// firewalls, no lost packets that tear a picture, and a camera that goes
// away closes the connection, which ends the stream at once.
GstElement* rtspSource(const std::string& uri, std::string* failure) {
    GstElement* rtsp = gst_element_factory_make("rtspsrc", nullptr);
    if (rtsp == nullptr) {
        *failure = "RTSP is not installed (gstreamer1.0-plugins-good)";
        return nullptr;
    }
    setLocationAndCredentials(rtsp, uri);
    auto* guard = new RequestGuard;
    if (!credentialsOf(uri).user.empty()) {
        guard->loginPlace = placeOf(withoutCredentials(uri));
    }
    g_signal_connect_data(
        rtsp, "before-send", G_CALLBACK(guardRequest), guard,
        [](gpointer data, GClosure*) { delete static_cast<RequestGuard*>(data); }, GConnectFlags());
    gst_util_set_object_arg(G_OBJECT(rtsp), "protocols", "tcp");
    g_object_set(rtsp, "tcp-timeout", kConnectTimeoutMicroseconds, "latency", kRtspLatencyMs,
                 nullptr);

    GstPad* binPad = nullptr;
    GstElement* bin = binWithStreamPad(rtsp, &binPad);
    g_signal_connect(rtsp, "pad-added", G_CALLBACK(feedFirstPictureStream), binPad);
    return bin;
}

// A camera serving MJPEG sends its pictures as the parts of one endless
// multipart response. decodebin passes a demuxer's streams on only once the
// demuxer has said that no more will come, which multipartdemux does only
// when told that there is one stream; anything else goes on as it is.
void splitPicturesFromParts(GstElement* typefind, guint, GstCaps* caps, gpointer binPad) {
    GstPad* found = gst_element_get_static_pad(typefind, "src");
    if (!gst_structure_has_name(gst_caps_get_structure(caps, 0), "multipart/x-mixed-replace")) {
        gst_ghost_pad_set_target(GST_GHOST_PAD(binPad), found);
        gst_object_unref(found);
        return;
    }
    gst_object_unref(found);
    GstElement* parts = gst_element_factory_make("multipartdemux", nullptr);
    if (parts == nullptr) {
        return;
    }
    g_object_set(parts, "single-stream", TRUE, nullptr);
    boundPictureBytes(parts);
    g_signal_connect(parts, "pad-added", G_CALLBACK(feedFirstPictureStream), binPad);
    GstElement* bin = GST_ELEMENT(gst_element_get_parent(typefind));
    gst_bin_add(GST_BIN(bin), parts);
    gst_element_link(typefind, parts);
    gst_element_sync_state_with_parent(parts);
    gst_object_unref(bin);
}

// Each request is tried once: a camera that is away is looked for again by
// the source's own retries. Live, so that a scan of a camera is not held
// back buffering an endless response.
GstElement* httpSource(const std::string& uri, std::string* failure) {
    GstElement* http = gst_element_factory_make("souphttpsrc", nullptr);
    GstElement* typefind = gst_element_factory_make("typefind", nullptr);
    if (http == nullptr || typefind == nullptr) {
        discardFloating(http);
        discardFloating(typefind);
        *failure = "HTTP is not installed (gstreamer1.0-plugins-good)";
        return nullptr;
    }
    setLocationAndCredentials(http, uri);
    g_object_set(http, "is-live", TRUE, "timeout", kConnectTimeoutSeconds, "retries", 0, nullptr);
    // libsoup answers a login asked for by any host with them, also by the
    // host a redirect leads to: with a user and password, none is followed.
    if (!credentialsOf(uri).user.empty()) {
        g_object_set(http, "automatic-redirect", FALSE, nullptr);
    }

    GstPad* binPad = nullptr;
    GstElement* bin = binWithStreamPad(http, &binPad);
    gst_bin_add(GST_BIN(bin), typefind);
    gst_element_link(http, typefind);
    g_signal_connect(typefind, "have-type", G_CALLBACK(splitPicturesFromParts), binPad);
    return bin;
}

GstElement* fileSource(const std::string& uri, std::string* failure) {
    const std::string fileUri = fileUriOfRecording(uri);
    GstElement* file =
        fileUri.empty() ? nullptr
                        : gst_element_make_from_uri(GST_URI_SRC, fileUri.c_str(), nullptr, nullptr);
    if (file == nullptr) {
        *failure = "not a local file";
    }
    return file;
}

}  // namespace

DescribedElementMaker describedElementMaker = nullptr;

GstElement* makeSourceElement(const SourceName& name, std::string* failure) {
    switch (name.kind()) {
        case SourceKind::kCameraIndex:
            return sourceOfCamera(name.cameraIndex(), failure);
        case SourceKind::kDeviceNode:
            return sourceOfDeviceNode(name.text(), failure);
        case SourceKind::kRtspCamera:
            return rtspSource(name.text(), failure);
        case SourceKind::kHttpCamera:
            return httpSource(name.text(), failure);
        case SourceKind::kRecording:
            return fileSource(name.text(), failure);
        case SourceKind::kDescribed:
            if (describedElementMaker != nullptr) {
                return describedElementMaker(name.text(), failure);
            }
            *failure = "no source of descriptions in this program";
            return nullptr;
        case SourceKind::kNothing:
            *failure = "no camera found";
            return nullptr;
        case SourceKind::kUnknown:
            break;
    }
    *failure = name.problem();
    return nullptr;
}

}  // namespace frame_source
