#!/usr/bin/env bash
# Takes the README's screenshot: brelk-demo on a 1280x600 virtual screen with
# the openbox window manager, which places the analysis window beside the
# main window as a user's desktop does, eight seconds after its start.
# scripts/screenshot.sh BUILD-FOLDER [PICTURE]; the picture is screenshot.png
# in the working folder unless named.
set -euo pipefail
build="$(cd "$1" && pwd)"
picture="$(realpath "${2:-screenshot.png}")"
settle_seconds=8

scratch="$(mktemp -d)"
display=""
for number in $(seq 90 130); do
    if [ ! -e "/tmp/.X$number-lock" ]; then
        display=":$number"
        break
    fi
done
if [ -z "$display" ]; then
    echo "screenshot.sh: no free display" >&2
    exit 1
fi
Xvfb "$display" -screen 0 1280x600x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
window_manager=""
program=""
cleanup() {
    for process in $program $window_manager $server; do
        kill "$process" 2>/dev/null || true
    done
    rm -rf "$scratch"
}
trap cleanup EXIT
export DISPLAY="$display"
for _ in $(seq 50); do
    if xdpyinfo >/dev/null 2>&1; then break; fi
    sleep 0.1
done
openbox >/dev/null 2>&1 &
window_manager=$!
sleep 0.5
# Snapshots land in the scratch folder, not beside the picture.
(cd "$scratch" && exec "$build/ui/brelk-demo") >/dev/null 2>&1 &
program=$!
sleep "$settle_seconds"
import -window root "$picture"
