#!/usr/bin/env bash
# Times brelk-scan --no-snapshots over a real recording beside GStreamer's
# decoding of the same recording alone (filesrc ! decodebin ! fakesink
# sync=false), with ffmpeg's decoding alone printed beside (installed as a
# comparison only), the runs interleaved, and prints frames a second, times
# real time and the ratio of the medians: first for brelk-scan on one
# decoder (--segments 1), then for its segmented scan on all cores and on
# two (taskset -c 0,1), each beside GStreamer's decoding on the same cores,
# and GStreamer's decoders side by side, one held to each core: the ceiling
# of reading in segments.
# bench/scan_speed.sh [RECORDING|hd] [ROUNDS]; BRELK_BUILD_FOLDER picks the
# build folder (build-release).
# Without RECORDING it takes vtest.avi, people walking past a fixed camera,
# from Debian's opencv-doc, which it installs when missing; "hd" makes a
# recording as an HD network camera's: 60 s of H.264 at 1920x1080 in 4:2:0
# with 8 bits (without a format x264enc would take videotestsrc's first,
# 4:4:4 with 10 bits, which no camera sends).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
sample=/usr/share/doc/opencv-doc/examples/data/vtest.avi
recording="${1:-$sample}"
rounds="${2:-9}"

"$root/scripts/setup.sh"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
if [ "$recording" = hd ]; then
    recording="$scratch/hd.mp4"
    gst-launch-1.0 -q videotestsrc num-buffers=1500 pattern=ball motion=sweep \
        background-color=0xff404040 ! video/x-raw,format=I420,width=1920,height=1080,framerate=25/1 ! \
        x264enc speed-preset=ultrafast key-int-max=25 ! mp4mux ! filesink location="$recording"
fi
sudo_prefix=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_prefix=(sudo)
fi
if [ "$recording" = "$sample" ] && [ ! -f "$sample" ]; then
    echo "Installing opencv-doc for its sample recording"
    DEBIAN_FRONTEND=noninteractive "${sudo_prefix[@]}" apt-get install -y --no-install-recommends opencv-doc >/dev/null
fi
if [ ! -f "$recording" ]; then
    echo "scan_speed.sh: $recording: no such recording" >&2
    exit 1
fi

build="$root/${BRELK_BUILD_FOLDER:-build-release}"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target brelk-scan --parallel "$(nproc)" >/dev/null
scan="$build/scan/brelk-scan"

uri="file://$(realpath "$recording")"
# Decoding alone: what brelk-scan cannot do without.
decode_only=(gst-launch-1.0 -q filesrc "location=$(realpath "$recording")" ! decodebin
    ! fakesink sync=false)
ffmpeg_only=(ffmpeg -nostdin -v error -i "$(realpath "$recording")" -an -f null -)
# One run: a single decoder, as the segmented scan below is held against.
scan_only=("$scan" --no-snapshots --csv - --segments 1 "$recording")
if ! command -v ffmpeg >/dev/null; then
    echo "Installing ffmpeg as a comparison"
    DEBIAN_FRONTEND=noninteractive "${sudo_prefix[@]}" apt-get install -y --no-install-recommends ffmpeg >/dev/null
fi

cpu_field() {
    sed -n "s/^$1[[:space:]]*: //p" /proc/cpuinfo | head -n 1
}
echo "processor: $(cpu_field 'model name') (family $(cpu_field 'cpu family'), model $(cpu_field model)), $(nproc) cores"

# Frames and frame rate from the decoded stream itself.
description="$(gst-launch-1.0 -v uridecodebin "uri=$uri" ! videoconvert ! videoscale \
    ! video/x-raw,format=BGRx,width=640,height=480 ! fakesink silent=false 2>&1)"
frames="$(grep -c 'last-message = chain' <<<"$description")"
rate="$(grep -o -m1 'framerate=(fraction)[0-9]*/[0-9]*' <<<"$description" | sed 's/.*)//')"
seconds="$(awk -v f="$frames" -v r="$rate" 'BEGIN { split(r, p, "/"); printf "%.2f", f * p[2] / p[1] }')"
echo "recording: $recording, $frames frames at $rate frames/s, $seconds s"

seconds_of() {
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null
    end=$(date +%s.%N)
    awk -v s="$start" -v e="$end" 'BEGIN { printf "%.4f\n", e - s }'
}

median() {
    sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# One run of each to warm the caches, then rounds of both, the order
# alternating so that neither always runs second.
seconds_of "${decode_only[@]}" >/dev/null
seconds_of "${scan_only[@]}" >/dev/null
seconds_of "${ffmpeg_only[@]}" >/dev/null
decode_times=()
scan_times=()
ffmpeg_times=()
for ((round = 0; round < rounds; ++round)); do
    if ((round % 2 == 0)); then
        decode_times+=("$(seconds_of "${decode_only[@]}")")
        scan_times+=("$(seconds_of "${scan_only[@]}")")
    else
        scan_times+=("$(seconds_of "${scan_only[@]}")")
        decode_times+=("$(seconds_of "${decode_only[@]}")")
    fi
    ffmpeg_times+=("$(seconds_of "${ffmpeg_only[@]}")")
done

report() {
    local name="$1" time="$2"
    awk -v n="$name" -v t="$time" -v f="$frames" -v s="$seconds" \
        'BEGIN { printf "%-28s %7.3f s  %7.0f frames/s  %6.1f x real time\n", n, t, f / t, s / t }'
}
decode_median="$(printf '%s\n' "${decode_times[@]}" | median)"
scan_median="$(printf '%s\n' "${scan_times[@]}" | median)"
ffmpeg_median="$(printf '%s\n' "${ffmpeg_times[@]}" | median)"
echo "medians of $rounds interleaved rounds:"
report "GStreamer decoding alone" "$decode_median"
report "ffmpeg decoding alone" "$ffmpeg_median"
report "brelk-scan --segments 1" "$scan_median"
awk -v a="$scan_median" -v b="$decode_median" -v f="$ffmpeg_median" \
    'BEGIN { printf "ratio brelk-scan / GStreamer decoding: %.3f (goal: at most 1.2); / ffmpeg decoding: %.3f\n", a / b, a / f }'
echo "all times, GStreamer decoding: ${decode_times[*]}"
echo "all times, ffmpeg decoding: ${ffmpeg_times[*]}"
echo "all times, brelk-scan: ${scan_times[*]}"

# Segmented scans: segments of the recording decoded at once, one for each
# core it may use, beside GStreamer's decoding in one
# pipeline on the same cores: all of them, and two (taskset -c 0,1). The
# runs interleaved as above.
segmented=("$scan" --no-snapshots --csv - --segments "$(nproc)" "$recording")
two_cores=(taskset -c 0,1 "$scan" --no-snapshots --csv - --segments 2 "$recording")
seconds_of "${segmented[@]}" >/dev/null
all_decode_times=()
all_scan_times=()
two_decode_times=()
two_scan_times=()
for ((round = 0; round < rounds; ++round)); do
    if ((round % 2 == 0)); then
        all_decode_times+=("$(seconds_of "${decode_only[@]}")")
        all_scan_times+=("$(seconds_of "${segmented[@]}")")
        two_decode_times+=("$(seconds_of taskset -c 0,1 "${decode_only[@]}")")
        two_scan_times+=("$(seconds_of "${two_cores[@]}")")
    else
        all_scan_times+=("$(seconds_of "${segmented[@]}")")
        all_decode_times+=("$(seconds_of "${decode_only[@]}")")
        two_scan_times+=("$(seconds_of "${two_cores[@]}")")
        two_decode_times+=("$(seconds_of taskset -c 0,1 "${decode_only[@]}")")
    fi
done
# The ceiling of any reading in segments on GStreamer's decoders: one
# decoder held to each core, each over the whole recording, all at once;
# the time the recording's frames take at the rate they reach together.
decoders_side_by_side() {
    local cores core start end
    cores="$(nproc)"
    start=$(date +%s.%N)
    for ((core = 0; core < cores; ++core)); do
        taskset -c "$core" "${decode_only[@]}" >/dev/null &
    done
    wait
    end=$(date +%s.%N)
    awk -v s="$start" -v e="$end" -v n="$cores" 'BEGIN { printf "%.4f\n", (e - s) / n }'
}
side_by_side_times=()
for ((round = 0; round < rounds; ++round)); do
    side_by_side_times+=("$(decoders_side_by_side)")
done
all_decode_median="$(printf '%s\n' "${all_decode_times[@]}" | median)"
all_scan_median="$(printf '%s\n' "${all_scan_times[@]}" | median)"
two_decode_median="$(printf '%s\n' "${two_decode_times[@]}" | median)"
two_scan_median="$(printf '%s\n' "${two_scan_times[@]}" | median)"
side_by_side_median="$(printf '%s\n' "${side_by_side_times[@]}" | median)"
echo "segmented, medians of $rounds interleaved rounds:"
report "GStreamer decoding, $(nproc) cores" "$all_decode_median"
report "$(nproc) decoders, a core each" "$side_by_side_median"
report "brelk-scan, $(nproc) cores" "$all_scan_median"
report "GStreamer decoding, 2 cores" "$two_decode_median"
report "brelk-scan, 2 cores" "$two_scan_median"
awk -v d="$all_decode_median" -v s="$all_scan_median" -v f="$ffmpeg_median" \
    'BEGIN { printf "brelk-scan on %d cores: %.2f x as fast as GStreamer decoding (goal on 8: at least 3), %.2f x as fast as ffmpeg decoding (goal: above 1)\n", '"$(nproc)"', d / s, f / s }'
awk -v d="$all_decode_median" -v s="$side_by_side_median" \
    'BEGIN { printf "%d decoders side by side: %.2f x as fast as GStreamer decoding in one pipeline, the ceiling of reading in segments\n", '"$(nproc)"', d / s }'
awk -v d="$two_decode_median" -v s="$two_scan_median" \
    'BEGIN { printf "brelk-scan on 2 cores: %.2f x as fast as GStreamer decoding (goal: at least 1.3)\n", d / s }'
echo "all times, GStreamer decoding, $(nproc) cores: ${all_decode_times[*]}"
echo "all times, brelk-scan, $(nproc) cores: ${all_scan_times[*]}"
echo "all times, $(nproc) decoders side by side, per recording: ${side_by_side_times[*]}"
echo "all times, GStreamer decoding, 2 cores: ${two_decode_times[*]}"
echo "all times, brelk-scan, 2 cores: ${two_scan_times[*]}"
