#!/usr/bin/env bash
# The launcher of the desktop's menu hands brelk the user's pictures folder,
# blanks and all, or ~/Pictures where none is set, with a brelk folder in it.
# tests/desktop/menu_launcher_test.sh LAUNCHER
set -euo pipefail
launcher="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
home="$work/a home"
mkdir -p "$home/.config"

failures=0
expect() {
    local case="$1" path="$2" expected="$3"
    shift 3
    local actual
    actual="$(env -i HOME="$home" PATH="$path" "$launcher" "$@")"
    if [ "$actual" != "$expected" ]; then
        printf '%s: expected\n%s\nbut brelk got\n%s\n' "$case" "$expected" "$actual" >&2
        failures=$((failures + 1))
    fi
}

expect "no pictures folder set" "$PATH" "--folder
$home/Pictures/brelk"
expect "no xdg-user-dir" /nonexistent "--folder
$home/Pictures/brelk"

echo 'XDG_PICTURES_DIR="$HOME/My Pictures"' >"$home/.config/user-dirs.dirs"
expect "pictures folder with a blank" "$PATH" "--folder
$home/My Pictures/brelk"
expect "arguments passed on" "$PATH" "--folder
$home/My Pictures/brelk
--camera
1" --camera 1

exit "$failures"
