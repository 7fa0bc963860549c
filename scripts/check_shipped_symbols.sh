#!/usr/bin/env bash
# Fails when a shipped program holds a test hook: anything of the testing
# namespace, or a way to put another source in place of the machine's camera.
# scripts/check_shipped_symbols.sh PROGRAM
set -euo pipefail
program="$1"
hooks="$(nm -C --defined-only "$program" | grep -E 'testing::|useCameraSource\(|describedSource\(' || true)"
if [ -n "$hooks" ]; then
    echo "$program holds test hooks:" >&2
    echo "$hooks" >&2
    exit 1
fi
echo "$program holds no test hooks"
