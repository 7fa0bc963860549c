# shellcheck shell=bash
# Shell function for the whole-program benchmarks, sourced by them: a
# webcam's 640x480 MJPEG over HTTP on 127.0.0.1, from pictures encoded
# beforehand, so that the program's figures hold decoding alone.

# start_mjpeg_camera BUILD-FOLDER SCRATCH-FOLDER: starts bench/mjpeg_camera at
# 25 frames a second on a free port and sets mjpeg_camera_pid and mjpeg_uri.
start_mjpeg_camera() {
    # A ball sweeping over a grey scene, ten seconds of it.
    mkdir "$2/pictures"
    gst-launch-1.0 -q videotestsrc num-buffers=250 pattern=ball motion=sweep \
        background-color=0xff404040 ! video/x-raw,width=640,height=480,framerate=25/1 ! \
        jpegenc ! multifilesink location="$2/pictures/picture%05d.jpg"
    mjpeg_port=$((20000 + RANDOM % 20000))
    "$1/bench/mjpeg_camera" "$2/pictures" "$mjpeg_port" 25 &
    # shellcheck disable=SC2034 # for the caller
    mjpeg_camera_pid=$!
    # shellcheck disable=SC2034
    mjpeg_uri="http://127.0.0.1:$mjpeg_port/video.mjpg"
}
