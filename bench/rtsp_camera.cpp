// An HD network camera for the benchmarks: a ball sweeping over a grey scene
// at 1920x1080, 25 frames a second, encoded as H.264 (4:2:0, 8 bits) and
// served over RTSP on 127.0.0.1, as most IP cameras send it.
//   rtsp_camera PORT
// rtsp://127.0.0.1:PORT/stream until it is ended by a signal.

#include <gst/gst.h>
#include <gst/rtsp-server/rtsp-server.h>

#include <cstdio>

namespace {

constexpr char kStream[] =
    "( videotestsrc is-live=true pattern=ball motion=sweep background-color=0xff404040 ! "
    "video/x-raw,format=I420,width=1920,height=1080,framerate=25/1 ! "
    "x264enc tune=zerolatency speed-preset=ultrafast key-int-max=50 ! "
    "rtph264pay name=pay0 pt=96 )";

}  // namespace

int main(int argc, char* argv[]) {
    gst_init(&argc, &argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: rtsp_camera PORT\n");
        return 2;
    }
    GstRTSPServer* server = gst_rtsp_server_new();
    g_object_set(server, "address", "127.0.0.1", "service", argv[1], nullptr);
    GstRTSPMediaFactory* factory = gst_rtsp_media_factory_new();
    gst_rtsp_media_factory_set_launch(factory, kStream);
    // One encoder for every client, as a camera has.
    gst_rtsp_media_factory_set_shared(factory, TRUE);
    GstRTSPMountPoints* mounts = gst_rtsp_server_get_mount_points(server);
    gst_rtsp_mount_points_add_factory(mounts, "/stream", factory);
    g_object_unref(mounts);
    if (gst_rtsp_server_attach(server, nullptr) == 0) {
        std::fprintf(stderr, "rtsp_camera: cannot listen on port %s\n", argv[1]);
        return 1;
    }
    g_main_loop_run(g_main_loop_new(nullptr, FALSE));
}
