#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds and runs every test:
# the plain build, the Debian package and its contents, the same suite under
# AddressSanitizer and UndefinedBehaviorSanitizer, and each fuzzer for a
# short bounded time. Every build takes a warning as an error. Exits non-zero
# on any failure.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"

export QT_QPA_PLATFORM=offscreen
jobs="$(nproc)"

# Tests that play cameras in real time may miss their pace on a busy
# machine: a test that fails is run once more before it counts as failed.
run_suite() {
    local folder="$1"
    shift
    (cd "$root/$folder" &&
        ctest --output-on-failure --parallel "$jobs" --timeout 600 --repeat until-pass:2 "$@")
}

echo "== Format"
"$root/scripts/check_format.sh" "$root"

echo "== Plain build"
"$root/scripts/build.sh" build -DBRELK_WERROR=ON
run_suite build

echo "== Package"
package="$("$root/scripts/package.sh" | tail -n 1)"
"$root/scripts/check_package.sh" "$package"

echo "== Sanitizer build"
# Any report ends the test process with an error, so it fails its test.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# GLib drops its first table of quarks, on purpose, once a process has more
# than 2048 of them, and the decoders of every installed plugin package take a
# GStreamer process past that. The suite needs only the core, base and good
# plugins and its own stand-in camera ("brelk"), which stay below it, so leak
# detection stays on without suppressions. Their registry is kept apart from
# the normal one.
export GST_PLUGIN_LOADING_WHITELIST="gstreamer:gst-plugins-base:gst-plugins-good:brelk"
export GST_REGISTRY="$root/build-sanitize/gstreamer-registry.bin"
# Unoptimised, as sanitizer builds are for debugging: GCC 12's
# -Wmaybe-uninitialized reports <regex>'s own members under -O2 with the
# sanitizers' instrumentation.
"$root/scripts/build.sh" build-sanitize -DCMAKE_BUILD_TYPE=Debug -DBRELK_WERROR=ON -DBRELK_SANITIZE=ON -DBRELK_BENCHMARKS=OFF
# The segmented scan's tests make and decode H.264 and MPEG-4, whose plugins
# lie outside that list; the plain build runs them.
run_suite build-sanitize -E 'SegmentedFrames|segmented_frames_tests|SegmentsGiveTheTableAndSnapshotsOfOneRun|RecordingFolder\.EndsACutShortRecordingAsOneRunDoes|scan_tests\.in_any_order'

echo "== Fuzzers"
"$root/scripts/fuzz.sh" 30
