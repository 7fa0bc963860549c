#!/usr/bin/env bash
# systemd-analyze verify of brelk-watch's unit, for one camera, with the
# program as built and the man page from the tree; any complaint fails.
# verify_unit.sh UNIT PROGRAM MAN-FOLDER
set -euo pipefail
unit="$1" program="$2" man_folder="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/man/man1"
cp "$man_folder/brelk-watch.1" "$work/man/man1/"
sed "s#^ExecStart=[^ ]*#ExecStart=$program#" "$unit" > "$work/brelk-watch@garden.service"
complaints="$(MANPATH="$work/man" systemd-analyze verify "$work/brelk-watch@garden.service" 2>&1)" || {
    echo "$complaints" >&2
    exit 1
}
if [ -n "$complaints" ]; then
    echo "$complaints" >&2
    exit 1
fi
echo "brelk-watch@.service verifies"
