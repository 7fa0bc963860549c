#!/usr/bin/env bash
# Fails when a program holds a test hook: anything of GoogleTest's testing
# namespace, or a way to put a scene of its own in place of the camera, that
# is the described-source library (describedSource and the maker of its
# element) or GStreamer's parser of pipeline descriptions, which that library
# calls. The shipped programs hold none; brelk-demo holds them all, and
# tests/CMakeLists.txt runs the check on it too, to see that it fails.
# scripts/check_shipped_symbols.sh PROGRAM...
set -euo pipefail
failed=0
for program in "$@"; do
    hooks="$( (nm -C -j --defined-only "$program" |
        grep -E 'testing::|frame_source::describedSource\(|sourceOfDescription\(';
        nm -j --undefined-only "$program" | grep -E '^gst_parse_') | sort -u || true)"
    if [ -n "$hooks" ]; then
        echo "$program holds test hooks:" >&2
        echo "$hooks" >&2
        failed=1
    else
        echo "$program holds no test hooks"
    fi
done
exit "$failed"
