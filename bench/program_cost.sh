#!/usr/bin/env bash
# The whole program's cost: runs brelk-demo on its moving scene, then brelk on
# a webcam's usual stream (JPEG, 640x480, 30 frames a second), on the same
# scene unencoded, and on an HD network camera's (H.264, 1920x1080, 25 frames
# a second), each on a virtual screen, and prints each thread's share of one
# core over the measured time, the resident memory and the frames the camera
# delivered.
# bench/program_cost.sh BUILD-FOLDER [SECONDS]; the folder holds brelk-demo
# and camera_cost, built in release mode.
set -euo pipefail
build="$(cd "$1" && pwd)"
seconds="${2:-60}"
# Start-up, the first frame and the first snapshots stay out of the figures.
settle_seconds=5

for program in ui/brelk-demo bench/camera_cost; do
    if [ ! -x "$build/$program" ]; then
        echo "program_cost.sh: $program was not built" >&2
        exit 1
    fi
done

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# The JPEG frames are encoded beforehand, so that the camera's figures hold
# decoding alone; the source reads them in a loop at their frame rate.
mkdir "$scratch/jpeg"
gst-launch-1.0 -q videotestsrc num-buffers=300 pattern=ball motion=sweep \
    background-color=0xff404040 ! video/x-raw,width=640,height=480,framerate=30/1 ! \
    jpegenc ! multifilesink location="$scratch/jpeg/frame%05d.jpg"
jpeg_camera="multifilesrc location=$scratch/jpeg/frame%05d.jpg loop=true \
caps=image/jpeg,framerate=30/1 ! jpegparse"
# The HD stream likewise, long enough for the whole run, played at its pace.
hd_frames=$(((settle_seconds + seconds + 10) * 25))
gst-launch-1.0 -q videotestsrc num-buffers="$hd_frames" pattern=ball motion=sweep \
    background-color=0xff404040 ! video/x-raw,format=I420,width=1920,height=1080,framerate=25/1 ! \
    x264enc speed-preset=ultrafast tune=zerolatency key-int-max=25 ! mp4mux ! \
    filesink location="$scratch/hd.mp4"
hd_camera="filesrc location=$scratch/hd.mp4"
raw_camera="videotestsrc is-live=true pattern=ball motion=sweep background-color=0xff404040 ! \
video/x-raw,width=640,height=480,framerate=30/1"

# shellcheck source=bench/thread_shares.sh
source "$(dirname "$0")/thread_shares.sh"

# The latency tracer logs each frame that reaches the program's frame sink.
frames_delivered() {
    grep -c 'latency, src-element' "$1" || true
}

# measure TITLE PROGRAM [ARGUMENTS...]
measure() {
    local title="$1"
    shift
    local run="$scratch/run"
    rm -rf "$run"
    mkdir "$run"
    # It saves its snapshots into the folder it starts in.
    (cd "$run" && GST_TRACERS=latency GST_DEBUG=GST_TRACER:7 GST_DEBUG_FILE="$run/trace.log" \
        exec xvfb-run -a -s "-screen 0 1280x1024x24" "$@" >"$run/output.txt" 2>&1) &
    local runner=$!
    local pid=""
    while [ -z "$pid" ] && kill -0 "$runner" 2>/dev/null; do
        sleep 0.1
        pid="$(pgrep -P "$runner" -f "$1" || true)"
    done
    if [ -z "$pid" ]; then
        echo "program_cost.sh: $title did not start" >&2
        cat "$run/output.txt" >&2
        exit 1
    fi
    local display
    display="$(pgrep -P "$runner" -x Xvfb)"
    sleep "$settle_seconds"

    thread_times "$pid" >"$run/before"
    local display_before
    display_before="$(process_time "$display")"
    local frames_before start
    frames_before="$(frames_delivered "$run/trace.log")"
    start="$(date +%s.%N)"
    sleep "$seconds"
    thread_times "$pid" >"$run/after"
    local display_after
    display_after="$(process_time "$display")"
    local frames_after end
    frames_after="$(frames_delivered "$run/trace.log")"
    end="$(date +%s.%N)"
    grep -E '^Vm(RSS|HWM)' "/proc/$pid/status" >"$run/memory"
    kill "$pid"
    wait "$runner" || true

    echo
    echo "== $title"
    awk -v pid="$pid" -v hertz="$(getconf CLK_TCK)" -v start="$start" -v end="$end" \
        -v frames="$((frames_after - frames_before))" \
        -v display="$((display_after - display_before))" '
        # A thread is the user interface (the main thread), a camera thread
        # (GStreamer names its streaming threads element:pad) or the rest.
        function kind(tid, name) {
            if (tid == pid) return "user interface"
            if (name ~ /:/) return "camera"
            return "rest"
        }
        function share(ticks) { return 100 * ticks / hertz / elapsed }
        BEGIN { elapsed = end - start }
        FNR == NR { before[$1] = $2; next }
        {
            tid = $1; ticks = $2 - before[tid]
            name = $0; sub(/^[^ ]+ [^ ]+ /, "", name)
            group[kind(tid, name)] += ticks
            printf "  thread %-16s %-15s %6.2f %% of a core\n", tid, name, share(ticks)
        }
        END {
            split("user interface,camera,rest", kinds, ",")
            for (i = 1; i <= 3; ++i)
                printf "%-15s %6.2f %% of a core\n", kinds[i], share(group[kinds[i]])
            printf "display server (Xvfb, another process) %.2f %% of a core\n", share(display)
            printf "frames delivered %d in %.1f s: %.2f a second\n", frames, elapsed,
                   frames / elapsed
        }' "$run/before" "$run/after"
    sed 's/^/memory /' "$run/memory"
}

echo
echo "Whole program, ${seconds} s each after ${settle_seconds} s of start-up; a tick every 40 ms"
measure "brelk-demo, moving scene 640x480 at 25 frames a second" "$build/ui/brelk-demo"
measure "JPEG camera 640x480 at 30 frames a second, decoded by jpegdec" \
    "$build/bench/camera_cost" "$jpeg_camera"
measure "unencoded camera 640x480 at 30 frames a second (the scene drawn live)" \
    "$build/bench/camera_cost" "$raw_camera"
measure "H.264 camera 1920x1080 at 25 frames a second, decoded by avdec_h264, scaled to 640x480" \
    "$build/bench/camera_cost" "$hd_camera"
