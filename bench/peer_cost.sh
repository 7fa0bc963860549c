#!/usr/bin/env bash
# brelk beside Motion, the program a user would otherwise run, on the same
# network cameras on 127.0.0.1: a webcam's 640x480 MJPEG over HTTP and an HD
# camera's 1920x1080 H.264 over RTSP, each at 25 frames a second. On each
# camera the two run in turn, each on its own, the one that goes first
# changing every round; for each run it prints each thread's share of one
# core, the whole process's share and its resident memory.
# bench/peer_cost.sh BUILD-FOLDER [SECONDS] [ROUNDS]; the folder holds a
# release build of brelk, bench/mjpeg_camera and bench/rtsp_camera.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "$1" && pwd)"
seconds="${2:-30}"
rounds="${3:-3}"
# Start-up and the first frames stay out of the figures.
settle_seconds=5
# shellcheck source=bench/thread_shares.sh
source "$here/thread_shares.sh"
# shellcheck source=bench/mjpeg_camera.sh
source "$here/mjpeg_camera.sh"

for program in ui/brelk bench/mjpeg_camera bench/rtsp_camera; do
    if [ ! -x "$build/$program" ]; then
        echo "peer_cost.sh: $program was not built" >&2
        exit 1
    fi
done
# Motion is a comparison only, never something brelk needs.
if ! command -v motion >/dev/null; then
    apt-get install -y motion >/dev/null
fi

scratch="$(mktemp -d)"
cameras=()
cleanup() {
    for camera in "${cameras[@]}"; do
        kill "$camera" 2>/dev/null || true
    done
    rm -rf "$scratch"
}
trap cleanup EXIT

start_mjpeg_camera "$build" "$scratch"
cameras+=("$mjpeg_camera_pid")
"$build/bench/rtsp_camera" "$((mjpeg_port + 1))" &
cameras+=($!)
rtsp_uri="rtsp://127.0.0.1:$((mjpeg_port + 1))/stream"

# motion_settings URI WIDTH HEIGHT: Motion's settings for that camera.
motion_settings() {
    cat <<CONF
daemon off
setup_mode off
log_level 4
netcam_url $1
netcam_use_tcp on
width $2
height $3
framerate 25
target_dir $scratch/motion-run
picture_output on
movie_output off
stream_port 0
webcontrol_port 0
CONF
}

brelk_threads='tid == pid ? "user interface" : (name ~ /:/ ? "camera" : "rest")'
motion_threads='name ~ /^ml/ ? "detection" : (name ~ /^nc/ ? "camera reading" : "rest")'

# wait_for_child PARENT NAME: the pid of PARENT's child process NAME.
wait_for_child() {
    local pid=""
    while [ -z "$pid" ] && kill -0 "$1" 2>/dev/null; do
        sleep 0.1
        pid="$(pgrep -P "$1" -x "$2" || true)"
    done
    echo "$pid"
}

# measure TITLE PID GROUPING [DISPLAY-SERVER-PID]
measure() {
    sleep "$settle_seconds"
    thread_times "$2" >"$scratch/before"
    local display_before=0 start end
    if [ -n "${4:-}" ]; then display_before="$(process_time "$4")"; fi
    start="$(date +%s.%N)"
    sleep "$seconds"
    thread_times "$2" >"$scratch/after"
    end="$(date +%s.%N)"
    local elapsed
    elapsed="$(awk -v start="$start" -v end="$end" 'BEGIN { print end - start }')"
    echo
    echo "== $1"
    thread_shares "$2" "$scratch/before" "$scratch/after" "$elapsed" "$3"
    if [ -n "${4:-}" ]; then
        awk -v ticks="$(($(process_time "$4") - display_before))" -v hertz="$(getconf CLK_TCK)" \
            -v elapsed="$elapsed" \
            'BEGIN { printf "display server (Xvfb, another process) %.2f %% of a core\n",
                     100 * ticks / hertz / elapsed }'
    fi
    grep -E '^Vm(RSS|HWM)' "/proc/$2/status" | sed 's/^/memory /'
}

# run_brelk CAMERA-TITLE ROUND URI
run_brelk() {
    rm -rf "$scratch/brelk-run" && mkdir "$scratch/brelk-run"
    (cd "$scratch/brelk-run" && exec xvfb-run -a -s "-screen 0 1280x1024x24" \
        "$build/ui/brelk" --source "$3" >"$scratch/brelk.log" 2>&1) &
    local runner=$!
    local pid display
    pid="$(wait_for_child "$runner" brelk)"
    display="$(pgrep -P "$runner" -x Xvfb)"
    measure "brelk on the $1 camera, round $2: two windows under Xvfb" "$pid" "$brelk_threads" \
        "$display"
    kill "$pid"
    wait "$runner" || true
}

# run_motion CAMERA-TITLE ROUND URI WIDTH HEIGHT
run_motion() {
    rm -rf "$scratch/motion-run" && mkdir "$scratch/motion-run"
    motion_settings "$3" "$4" "$5" >"$scratch/motion.conf"
    motion -n -c "$scratch/motion.conf" >"$scratch/motion.log" 2>&1 &
    local pid=$!
    measure "Motion on the $1 camera, round $2: no window, detection on every frame" "$pid" \
        "$motion_threads"
    kill "$pid"
    wait "$pid" || true
}

# compare CAMERA-TITLE URI WIDTH HEIGHT
compare() {
    echo
    echo "camera: $1, $2, $3x$4 at 25 frames a second; $seconds s a run after $settle_seconds s"
    local round
    for round in $(seq 1 "$rounds"); do
        if [ $((round % 2)) -eq 1 ]; then
            run_brelk "$1" "$round" "$2"
            run_motion "$1" "$round" "$2" "$3" "$4"
        else
            run_motion "$1" "$round" "$2" "$3" "$4"
            run_brelk "$1" "$round" "$2"
        fi
    done
}

echo "processor: $(processor_name)"
compare "MJPEG" "$mjpeg_uri" 640 480
compare "H.264" "$rtsp_uri" 1920 1080
