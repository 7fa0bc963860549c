#!/usr/bin/env bash
# What brelk-watch's page costs the watching, on the MJPEG bench camera
# (640x480, 25 frames a second, a ball sweeping over a grey scene):
# - the tick's pace: how late the 40 ms ticks begin, with nobody watching and
#   with 20 clients pulling the page as its script does (the picture again
#   300 ms after each one came, the figures every 500 ms);
# - brelk-watch's share of a core without --listen and with one page open in
#   headless chromium.
# bench/page_cost.sh BUILD-FOLDER [SECONDS]; the folder holds brelk-watch,
# bench/page_tick_cost and bench/mjpeg_camera, built in release mode.
set -euo pipefail
build="$(cd "$1" && pwd)"
seconds="${2:-30}"
settle_seconds=5
clients=20

for program in watch/brelk-watch bench/page_tick_cost bench/mjpeg_camera; do
    if [ ! -x "$build/$program" ]; then
        echo "page_cost.sh: $program was not built" >&2
        exit 1
    fi
done

scratch="$(mktemp -d)"
helpers=()
cleanup() {
    for pid in "${helpers[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

here="$(dirname "$0")"
# shellcheck source=bench/thread_shares.sh
source "$here/thread_shares.sh"
# shellcheck source=bench/mjpeg_camera.sh
source "$here/mjpeg_camera.sh"
start_mjpeg_camera "$build" "$scratch"
# shellcheck disable=SC2154 # set by start_mjpeg_camera
camera_uri="$mjpeg_uri"
helpers+=("$mjpeg_camera_pid")
sleep 1

# pull_page URL COUNT: COUNT clients that ask for what the page's script asks.
# Browsers watch from other machines: here the clients yield to everything
# else, so that the figures hold what the page costs brelk-watch.
pull_page() {
    nice -n 19 python3 - "$1" "$2" <<'PYTHON' &
import sys, threading, time, urllib.request
url, count = sys.argv[1], int(sys.argv[2])
def client():
    next_state = 0
    while True:
        try:
            urllib.request.urlopen(url + "picture.jpg", timeout=5).read()
            if time.monotonic() >= next_state:
                urllib.request.urlopen(url + "state", timeout=5).read()
                next_state = time.monotonic() + 0.5
        except Exception:
            pass
        time.sleep(0.3)
for _ in range(count):
    threading.Thread(target=client, daemon=True).start()
threading.Event().wait()
PYTHON
    helpers+=("$!")
}

# tick_pace TITLE CLIENTS
tick_pace() {
    local folder="$scratch/snaps-$2"
    mkdir -p "$folder"
    "$build/bench/page_tick_cost" "$camera_uri" "$seconds" "$folder" >"$scratch/pace-$2" &
    local runner=$!
    until grep -q '^page ' "$scratch/pace-$2" 2>/dev/null; do sleep 0.1; done
    if [ "$2" -gt 0 ]; then
        pull_page "$(sed -n 's/^page //p' "$scratch/pace-$2")" "$2"
    fi
    wait "$runner"
    echo "$1:"
    sed -n '/^ticks/,$p' "$scratch/pace-$2" | sed 's/^/  /'
    if [ "$2" -gt 0 ]; then
        kill "${helpers[-1]}"
        unset 'helpers[-1]'
    fi
}

# core_share TITLE [OPTIONS...]: brelk-watch's share of one core over the
# measured time, after it settled.
core_share() {
    local title="$1"
    shift
    local run="$scratch/run"
    rm -rf "$run"
    mkdir -p "$run"
    "$build/watch/brelk-watch" --source "$camera_uri" --out "$run" "$@" 2>"$run/err" &
    local pid=$!
    if [ $# -gt 0 ]; then
        until grep -q 'the page is at' "$run/err" 2>/dev/null; do sleep 0.1; done
        local url
        url="$(sed -n 's/.*the page is at //p' "$run/err")"
        chromium --headless=new --no-sandbox --disable-gpu --user-data-dir="$scratch/profile" \
            --window-size=1100,820 "$url" >/dev/null 2>&1 &
        helpers+=("$!")
    fi
    sleep "$settle_seconds"
    local before after
    before="$(process_time "$pid")"
    sleep "$seconds"
    after="$(process_time "$pid")"
    kill "$pid"
    wait "$pid" || true
    if [ $# -gt 0 ]; then
        kill "${helpers[-1]}"
        unset 'helpers[-1]'
    fi
    awk -v title="$title" -v ticks="$((after - before))" -v hertz="$(getconf CLK_TCK)" \
        -v elapsed="$seconds" 'BEGIN { printf "%-36s %6.2f %% of a core\n", title ": brelk-watch", 100 * ticks / hertz / elapsed }'
}

echo "Processor: $(processor_name)"
grep -q avx512f /proc/cpuinfo && echo "AVX-512: yes" || echo "AVX-512: no"
echo "$seconds s each, after $settle_seconds s to settle"
echo
tick_pace "The tick, nobody watching" 0
tick_pace "The tick, $clients clients pulling the page" "$clients"
echo
core_share "without --listen"
core_share "with one page open in chromium" --listen 127.0.0.1:0
