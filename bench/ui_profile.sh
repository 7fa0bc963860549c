#!/usr/bin/env bash
# Where brelk's user-interface thread spends its time on a webcam's 640x480
# MJPEG stream: runs brelk on a virtual screen, measures the thread's share of
# one core, then samples it with perf and sorts every sample into the part of
# the tick it was taken in, by the innermost function of its call stack that
# names one. Each part is marked as work the program's design asks for at
# every tick (taking the frame, the grey picture, the background, the band,
# the three copies of whole pictures: the frame onto the screen, the frame
# into rawImage and the background into the analysis window, and the 52
# texts) or as the window layer's own: Qt's timer, repaint, the round trips
# to the display server and the event loop.
# bench/ui_profile.sh BUILD-FOLDER [SECONDS]; the folder holds a release build
# of brelk and bench/mjpeg_camera.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "$1" && pwd)"
seconds="${2:-20}"
# Start-up and the first frames stay out of the figures.
settle_seconds=5
# shellcheck source=bench/thread_shares.sh
source "$here/thread_shares.sh"
# shellcheck source=bench/mjpeg_camera.sh
source "$here/mjpeg_camera.sh"

for program in ui/brelk bench/mjpeg_camera; do
    if [ ! -x "$build/$program" ]; then
        echo "ui_profile.sh: $program was not built" >&2
        exit 1
    fi
done
# perf is a measuring tool only, never something brelk needs.
if ! command -v perf >/dev/null; then
    apt-get install -y linux-perf >/dev/null
fi

scratch="$(mktemp -d)"
camera=""
cleanup() {
    if [ -n "$camera" ]; then kill "$camera" 2>/dev/null || true; fi
    rm -rf "$scratch"
}
trap cleanup EXIT
start_mjpeg_camera "$build" "$scratch"
camera="$mjpeg_camera_pid"

mkdir "$scratch/run"
(cd "$scratch/run" && xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    "$1" --source "$2" >/dev/null 2>&1 & pid=$!
    sleep "$3"
    start=$(cut -d" " -f1 "/proc/$pid/task/$pid/schedstat")
    sleep "$4"
    end=$(cut -d" " -f1 "/proc/$pid/task/$pid/schedstat")
    perf record -q -e cpu-clock --call-graph dwarf,16384 -t "$pid" -o "$5" -- sleep "$4" \
        >/dev/null 2>&1
    kill "$pid"
    echo "$start $end" >"$6"' profile "$build/ui/brelk" "$mjpeg_uri" "$settle_seconds" \
    "$seconds" "$scratch/perf.data" "$scratch/running")
share="$(awk -v seconds="$seconds" '{ printf "%.2f", ($2 - $1) / 1e7 / seconds }' \
    "$scratch/running")"

echo "processor: $(processor_name)"
echo "brelk on the MJPEG camera, $mjpeg_uri, 640x480 at 25 frames a second, two windows under Xvfb"
echo "user-interface thread: $share % of a core over $seconds s; then $seconds s sampled by perf:"
perf script -i "$scratch/perf.data" 2>/dev/null | awk -v share="$share" '
    BEGIN {
        RS = ""
        # innermost function of a stack that names a part, the part, whose work
        split("toGrey|grey picture|design;" \
              "updateBackground|background filter|design;" \
              "FrameFilter|background filter|design;" \
              "filterFrameBy|background filter|design;" \
              "filterBy|background filter|design;" \
              "measureBand|band measurement|design;" \
              "CaptureView::paintEvent|frame onto the screen|design;" \
              "readBack|frame into rawImage|design;" \
              "CWin2Dlg::OnPaint|background into the analysis window|design;" \
              "TextCells::draw|the 52 texts|design;" \
              "saveFrame|snapshots|design;" \
              "CaptureView::grabFrame|taking the frame from the source|design;" \
              "CbrelkDlg::tick|the rest of the tick|design;" \
              "QBackingStore::beginPaint|Qt begin paint, waiting for the display server|layer;" \
              "QBackingStore::flush|Qt flush to the display server|layer;" \
              "QWidgetRepaintManager::paintAndFlush|Qt repaint|layer;" \
              "QTimerInfoList::activateTimers|timer|layer", parts, ";")
        for (i in parts) {
            split(parts[i], fields, "|")
            key[i] = fields[1]; part[i] = fields[2]; whose[fields[2]] = fields[3]
        }
        whose["rest: the event loop"] = "layer"
    }
    {
        lines = split($0, stack, "\n")
        found = "rest: the event loop"
        for (l = 2; l <= lines && found ~ /^rest/; ++l)
            for (i = 1; i in key; ++i)
                if (index(stack[l], key[i])) { found = part[i]; break }
        ++count[found]; ++samples
    }
    END {
        for (p in count) {
            printf "%6.1f %% of samples %6.2f %% of a core  %-6s %s\n", 100 * count[p] / samples,
                share * count[p] / samples, whose[p], p
            total[whose[p]] += count[p]
        }
        for (w in total)
            printf "%6.1f %% of samples %6.2f %% of a core  %-6s all together\n",
                100 * total[w] / samples, share * total[w] / samples, w
    }' | sort -k10,10 -k1,1nr
