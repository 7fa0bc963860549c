#!/usr/bin/env bash
# Installs what is missing, builds every program and starts brelk. Snapshots
# land in the folder this is started from; options go to brelk.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
# The same build folder as the tests, so that neither rebuilds the other's work.
cmake -S "$root" -B "$root/build" >/dev/null
cmake --build "$root/build" --parallel "$(nproc)" --target programs
exec "$root/build/ui/brelk" "$@"
