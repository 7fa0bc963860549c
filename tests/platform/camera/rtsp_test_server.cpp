#include "rtsp_test_server.h"

#include <gst/gst.h>
#include <gst/rtsp-server/rtsp-server.h>

#include <cstdio>
#include <thread>

// Owns the GLib objects of one start. Its destructor releases them, so the thread must be joined
// first, as stop does.
struct RtspTestServer::Loop {
    GMainContext* context = g_main_context_new();
    GMainLoop* mainLoop = g_main_loop_new(context, FALSE);
    GstRTSPServer* server = gst_rtsp_server_new();
    // The id of the server's listening source in context; 0 means attach failed.
    guint source = 0;
    std::thread thread;

    ~Loop() {
        g_main_loop_unref(mainLoop);
        g_main_context_unref(context);
        g_object_unref(server);
    }
};

namespace {

// Returning REMOVE for each client makes client_filter disconnect every one of them.
GstRTSPFilterResult dropClient(GstRTSPServer*, GstRTSPClient*, gpointer) {
    return GST_RTSP_FILTER_REMOVE;
}

// Returning G_SOURCE_REMOVE makes this run only once.
gboolean quit(gpointer mainLoop) {
    g_main_loop_quit(static_cast<GMainLoop*>(mainLoop));
    return G_SOURCE_REMOVE;
}

constexpr const char* kViewerRole = "viewer";

// Basic authentication for the one user, who may watch the camera.
void restrictTo(GstRTSPServer* server, GstRTSPMediaFactory* factory, const std::string& user,
                const std::string& password) {
    // A client whose Basic credentials match gets a token with the viewer role; any other client
    // gets none.
    GstRTSPAuth* auth = gst_rtsp_auth_new();
    GstRTSPToken* token =
        gst_rtsp_token_new(GST_RTSP_TOKEN_MEDIA_FACTORY_ROLE, G_TYPE_STRING, kViewerRole, nullptr);
    gchar* basic = gst_rtsp_auth_make_basic(user.c_str(), password.c_str());
    gst_rtsp_auth_add_basic(auth, basic, token);
    g_free(basic);
    gst_rtsp_token_unref(token);
    // The server and the factory keep references of their own, so the local ones are dropped.
    gst_rtsp_server_set_auth(server, auth);
    g_object_unref(auth);

    GstRTSPPermissions* permissions = gst_rtsp_permissions_new();
    // The factory lets the viewer role access and construct the media, so only the user who logged
    // in can play the stream.
    gst_rtsp_permissions_add_role(permissions, kViewerRole, GST_RTSP_PERM_MEDIA_FACTORY_ACCESS,
                                  G_TYPE_BOOLEAN, TRUE, GST_RTSP_PERM_MEDIA_FACTORY_CONSTRUCT,
                                  G_TYPE_BOOLEAN, TRUE, nullptr);
    gst_rtsp_media_factory_set_permissions(factory, permissions);
    gst_rtsp_permissions_unref(permissions);
}

// Each encoder tuned as a camera's is: no frames held back, a key frame
// every second, the stream's parameters repeated with each of them.
const char* encoderAndPayloader(RtspCodec codec) {
    // pay0 is the name the media factory looks for to find the payloader. 96 is a dynamic RTP
    // payload type, and 26 is the static one for JPEG.
    switch (codec) {
        case RtspCodec::kH264:
            return "x264enc tune=zerolatency speed-preset=ultrafast key-int-max=25 ! "
                   "rtph264pay name=pay0 pt=96 config-interval=-1";
        case RtspCodec::kH265:
            return "x265enc tune=zerolatency speed-preset=ultrafast key-int-max=25 ! "
                   "rtph265pay name=pay0 pt=96 config-interval=-1";
        case RtspCodec::kJpeg:
            // kJpeg, like any value not listed, falls through to the JPEG line below.
            break;
    }
    return "jpegenc ! rtpjpegpay name=pay0 pt=26";
}

std::string launchLine(const RtspStream& stream, unsigned rgb) {
    char colour[16];
    // Writes a fully opaque ARGB value: kRed 0xdc1e1e gives "0xffdc1e1e", 10 characters within the
    // 16-byte buffer.
    std::snprintf(colour, sizeof colour, "0xff%06x", rgb & 0xffffffu);
    // The media factory's launch line is wrapped in parentheses.
    return std::string("( videotestsrc is-live=true pattern=solid-color foreground-color=") +
           colour + " ! video/x-raw,format=I420,width=" + std::to_string(stream.width) +
           ",height=" + std::to_string(stream.height) + ",framerate=25/1 ! " +
           encoderAndPayloader(stream.codec) + " )";
}

}  // namespace

bool canServe(RtspCodec codec) {
    // gst_init may be called again; it readies the registry for the lookup.
    gst_init(nullptr, nullptr);
    const char* encoder = codec == RtspCodec::kH264   ? "x264enc"
                          : codec == RtspCodec::kH265 ? "x265enc"
                                                      : "jpegenc";
    GstElementFactory* factory = gst_element_factory_find(encoder);
    if (factory == nullptr) {
        return false;
    }
    // The lookup returns a reference, which is released once presence is known.
    gst_object_unref(factory);
    return true;
}

RtspTestServer::RtspTestServer(const RtspStream& stream) : stream_(stream) {
    gst_init(nullptr, nullptr);
}

RtspTestServer::~RtspTestServer() {
    stop();
}

bool RtspTestServer::start(unsigned rgb) {
    stop();
    loop_ = std::make_unique<Loop>();
    gst_rtsp_server_set_address(loop_->server, "127.0.0.1");
    // port_ is 0 on the first start, so the system chooses a port, and get_bound_port reads it
    // back after attach. Restarts reuse that port, so the URI stays the same.
    gst_rtsp_server_set_service(loop_->server, std::to_string(port_).c_str());

    GstRTSPMediaFactory* factory = gst_rtsp_media_factory_new();
    gst_rtsp_media_factory_set_launch(factory, launchLine(stream_, rgb).c_str());
    // Shared means one pipeline serves every client, rather than one pipeline for each.
    gst_rtsp_media_factory_set_shared(factory, TRUE);
    if (!user_.empty()) {
        restrictTo(loop_->server, factory, user_, password_);
    }
    GstRTSPMountPoints* mounts = gst_rtsp_server_get_mount_points(loop_->server);
    gst_rtsp_mount_points_add_factory(mounts, "/test", factory);
    g_object_unref(mounts);

    // attach opens the listening socket and adds it to the loop's context. A 0 means it failed,
    // and then the Loop is freed before any thread exists.
    loop_->source = gst_rtsp_server_attach(loop_->server, loop_->context);
    if (loop_->source == 0) {
        loop_.reset();
        return false;
    }
    port_ = gst_rtsp_server_get_bound_port(loop_->server);
    GMainLoop* mainLoop = loop_->mainLoop;
    // The lambda captures mainLoop, not this, so the thread touches only the loop it runs.
    loop_->thread = std::thread([mainLoop] { g_main_loop_run(mainLoop); });
    return true;
}

void RtspTestServer::stop() {
    if (!loop_) {
        return;
    }
    // Disconnects every connected client first, then removes the listening source so no new client
    // comes in.
    gst_rtsp_server_client_filter(loop_->server, dropClient, nullptr);
    GSource* listening = g_main_context_find_source_by_id(loop_->context, loop_->source);
    if (listening != nullptr) {
        g_source_destroy(listening);
    }
    // quit runs on the loop's own context and makes g_main_loop_run return, so the thread can be
    // joined before the Loop is freed.
    g_main_context_invoke(loop_->context, quit, loop_->mainLoop);
    loop_->thread.join();
    loop_.reset();
}

// Kept for the next start, which applies them to the factory.
void RtspTestServer::requireLogin(const std::string& user, const std::string& password) {
    user_ = user;
    password_ = password;
}

std::string RtspTestServer::uri() const {
    return "rtsp://127.0.0.1:" + std::to_string(port_) + "/test";
}
