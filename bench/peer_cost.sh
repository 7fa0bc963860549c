#!/usr/bin/env bash
# brelk and brelk-watch beside Motion, the program a user would otherwise
# run, on the same network cameras on 127.0.0.1: a webcam's 640x480 MJPEG
# over HTTP and an HD camera's 1920x1080 H.264 over RTSP, each at 25 frames
# a second. Motion saves only the first picture of each event
# (`picture_output first`), as brelk saves one per cooldown: the same work.
# Beside them GStreamer decodes each camera alone, its decoder set as
# brelk's: the floor of any program that decodes every frame. On each
# camera the four run in turn, each on its own, the order turning every
# round, so that the host's load falls on all alike; for each run it
# prints each thread's share of one core, the whole process's share and its
# resident memory.
# bench/peer_cost.sh BUILD-FOLDER [SECONDS] [ROUNDS]; the folder holds a
# release build of brelk, brelk-watch, bench/mjpeg_camera and
# bench/rtsp_camera.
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

for program in ui/brelk watch/brelk-watch bench/mjpeg_camera bench/rtsp_camera; do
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
# The camera's stream is made while any client watches it: a client that
# only receives keeps it going, as a real camera's is, so that no program
# measured waits for the encoder to start.
gst-launch-1.0 -q rtspsrc "location=$rtsp_uri" protocols=tcp ! fakesink >/dev/null 2>&1 &
cameras+=($!)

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
picture_output first
movie_output off
stream_port 0
webcontrol_port 0
CONF
}

brelk_threads='tid == pid ? "user interface" : (name ~ /:/ ? "camera" : "rest")'
watch_threads='tid == pid ? "analysis" : (name ~ /:/ ? "camera" : "rest")'
motion_threads='name ~ /^ml/ ? "detection" : (name ~ /^nc/ ? "camera reading" : "rest")'
decoding_threads='name ~ /:/ ? "camera" : "rest"'

# wait_for_child PARENT NAME: the pid of PARENT's child process NAME.
wait_for_child() {
    local pid=""
    while [ -z "$pid" ] && kill -0 "$1" 2>/dev/null; do
        sleep 0.1
        pid="$(pgrep -P "$1" -x "$2" || true)"
    done
    echo "$pid"
}

# measure TITLE PID GROUPING [DISPLAY-SERVER-PID]; also notes the whole
# process's share and resident memory under the title's first words.
measure() {
    measured "$@" | tee "$scratch/run"
    awk -v key="${1%%, round*}" '
        $1 == "whole" { share = $3 } $2 == "VmRSS:" { rss = $3 / 1024 }
        END { printf "%s|%.2f|%.0f\n", key, share, rss }' "$scratch/run" >>"$scratch/summary"
}

measured() {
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

# run_watch CAMERA-TITLE ROUND URI
run_watch() {
    rm -rf "$scratch/watch-run" && mkdir "$scratch/watch-run"
    "$build/watch/brelk-watch" --source "$3" --out "$scratch/watch-run" \
        >"$scratch/watch.log" 2>&1 &
    local pid=$!
    measure "brelk-watch on the $1 camera, round $2: no window" "$pid" "$watch_threads"
    kill "$pid"
    wait "$pid" || true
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

# run_decoding CAMERA-TITLE ROUND PIPELINE...: the camera's frames decoded
# by GStreamer and dropped, the decoder set as brelk sets it for a camera:
# what no program that looks at every frame can do without.
run_decoding() {
    local title="$1" round="$2"
    shift 2
    gst-launch-1.0 -q "$@" ! fakesink sync=false >"$scratch/decoding.log" 2>&1 &
    local pid=$!
    measure "GStreamer decoding alone on the $title camera, round $round: no analysis" "$pid" \
        "$decoding_threads"
    kill "$pid"
    wait "$pid" || true
}

# compare CAMERA-TITLE URI WIDTH HEIGHT DECODING-PIPELINE...
compare() {
    local title="$1" uri="$2" width="$3" height="$4"
    shift 4
    echo
    echo "camera: $title, $uri, ${width}x$height at 25 frames a second; $seconds s a run after $settle_seconds s"
    local round turn
    local order=(brelk watch motion decoding)
    for round in $(seq 1 "$rounds"); do
        for turn in 0 1 2 3; do
            case "${order[$(((round - 1 + turn) % 4))]}" in
                brelk) run_brelk "$title" "$round" "$uri" ;;
                watch) run_watch "$title" "$round" "$uri" ;;
                motion) run_motion "$title" "$round" "$uri" "$width" "$height" ;;
                decoding) run_decoding "$title" "$round" "$@" ;;
            esac
        done
    done
}

echo "processor: $(processor_name)"
compare "MJPEG" "$mjpeg_uri" 640 480 souphttpsrc "location=$mjpeg_uri" ! multipartdemux ! jpegdec
compare "H.264" "$rtsp_uri" 1920 1080 rtspsrc "location=$rtsp_uri" protocols=tcp ! rtph264depay \
    ! h264parse ! avdec_h264 max-threads=1 thread-type=slice

# Each program's rounds on each camera, and its ratio to Motion's median.
echo
echo "summary, $rounds rounds of $seconds s on $(processor_name):"
awk -F'|' '
    function median(list,   n, v, i, j, t) {
        n = split(list, v, " ")
        for (i = 2; i <= n; ++i) for (j = i; j > 1 && v[j - 1] + 0 > v[j] + 0; --j) {
            t = v[j]; v[j] = v[j - 1]; v[j - 1] = t
        }
        return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
    }
    {
        split($1, words, " on the "); program = words[1]; camera = words[2]
        sub(/ camera.*/, "", camera)
        if (!((program, camera) in shares)) order[++keys] = program SUBSEP camera
        shares[program, camera] = shares[program, camera] " " $2
        memory[program, camera] = memory[program, camera] " " $3
    }
    END {
        for (i = 1; i <= keys; ++i) {
            split(order[i], k, SUBSEP)
            m = median(shares[order[i]]); motion = median(shares["Motion", k[2]])
            printf "%-12s %-6s whole process %6.2f %% of a core (median; rounds:%s), %.2f x Motion; resident%s MB\n",
                k[1], k[2], m, shares[order[i]], (motion > 0 ? m / motion : 0), memory[order[i]]
        }
    }' "$scratch/summary"
