#!/usr/bin/env bash
# Fails when a shipped program holds a test hook: anything of the testing
# namespace, or a way to put another source in place of the machine's camera,
# such as GStreamer's parser of pipeline descriptions, which a program calls
# from its library.
# scripts/check_shipped_symbols.sh PROGRAM...
set -euo pipefail
failed=0
for program in "$@"; do
    hooks="$( (nm -C --defined-only "$program" | grep -E 'testing::|useCameraSource\(|describedSource\(';
        nm --undefined-only "$program" | grep -E ' gst_parse_') || true)"
    if [ -n "$hooks" ]; then
        echo "$program holds test hooks:" >&2
        echo "$hooks" >&2
        failed=1
    else
        echo "$program holds no test hooks"
    fi
done
exit "$failed"
