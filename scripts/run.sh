#!/usr/bin/env bash
# Installs what is missing, builds and starts brelk. Snapshots land in the
# folder this is started from.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" build -DBUILD_TESTING=OFF -DBRELK_BENCHMARKS=OFF
program="$root/build/ui/brelk"
if [ ! -x "$program" ]; then
    echo "brelk is not built yet: the windows and the camera are still missing." >&2
    exit 1
fi
exec "$program"
