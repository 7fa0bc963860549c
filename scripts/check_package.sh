#!/usr/bin/env bash
# Checks a built package: lintian finds no error in it; it holds every
# program with its manual page, the desktop entry and its launcher, the
# AppStream metadata, the icon at every size and Debian's documents, and not
# brelk-demo; it depends on the libraries and the camera plugins; and what is
# in it names the package's version and paths.
# scripts/check_package.sh DEB
set -euo pipefail
deb="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
    echo "$(basename "$deb"): $*" >&2
    failures=$((failures + 1))
}

lintian --fail-on error "$deb" || fail "lintian reports errors"

contents="$(dpkg-deb --contents "$deb" | awk '{ print $6 }' | sed 's|^\./|/|')"
icons=/usr/share/icons/hicolor
desktop=/usr/share/applications/io.github.brelk.Brelk.desktop
metainfo=/usr/share/metainfo/io.github.brelk.Brelk.metainfo.xml
for path in /usr/bin/brelk /usr/bin/brelk-scan /usr/bin/brelk-watch \
    /usr/lib/systemd/system/brelk-watch@.service /usr/lib/sysusers.d/brelk.conf /etc/brelk/ \
    /usr/share/doc/brelk/examples/brelk-watch.conf.example \
    /usr/share/doc/brelk/examples/brelk-watch.source.example \
    /usr/libexec/brelk/brelk-from-menu \
    "$desktop" "$metainfo" $icons/{16x16,32x32,48x48,64x64,128x128,256x256}/apps/brelk.png \
    $icons/scalable/apps/brelk.svg /usr/share/doc/brelk/copyright /usr/share/doc/brelk/changelog.gz; do
    grep -qxF "$path" <<<"$contents" || fail "lacks $path"
done
while IFS= read -r program; do
    grep -qxF "/usr/share/man/man1/$(basename "$program").1.gz" <<<"$contents" ||
        fail "lacks the manual page of $program"
done < <(grep '^/usr/bin/.' <<<"$contents")
if grep -q brelk-demo <<<"$contents"; then
    fail "holds brelk-demo"
fi

has_package() {
    grep -qE "(^|, )$2( |,|$)" <<<"$(dpkg-deb --field "$deb" "$1")" || fail "$1 lacks $2"
}
for package in libc6 libqt6widgets6 libgstreamer1.0-0 libmosquitto1 gstreamer1.0-plugins-good; do
    has_package Depends "$package"
done
has_package Recommends gstreamer1.0-libav

dpkg-deb --extract "$deb" "$work"
version="$(dpkg-deb --field "$deb" Version)"
for program in brelk brelk-scan brelk-watch; do
    answer="$("$work/usr/bin/$program" --version)"
    [ "$answer" = "$program $version" ] || fail "$program --version says '$answer', not $version"
done
grep -qF "<release version=\"$version\"" "$work$metainfo" || fail "metainfo lacks release $version"
zcat "$work/usr/share/doc/brelk/changelog.gz" | head -n 1 | grep -qF "brelk ($version)" ||
    fail "changelog does not start with $version"
for size in 16 32 48 64 128 256; do
    actual="$(identify -format '%wx%h' "$work$icons/${size}x$size/apps/brelk.png")"
    [ "$actual" = "${size}x$size" ] || fail "the ${size}x$size icon is $actual"
done

desktop-file-validate "$work$desktop" || fail "desktop entry invalid"
appstreamcli validate --no-net "$work$metainfo" >/dev/null || fail "metainfo invalid"
launcher="$(sed -n 's/^Exec=//p' "$work$desktop")"
[ -x "$work$launcher" ] || fail "the desktop entry starts $launcher, which the package lacks"
grep -qF '"/usr/bin/brelk"' "$work$launcher" || fail "the launcher does not start /usr/bin/brelk"

# On removal the running brelk-watch@ instances are stopped: prerm is run
# where systemd seems to run (a /run of its own, in a mount namespace) with
# a systemctl that notes what it is asked.
dpkg-deb --control "$deb" "$work/control"
if [ -x "$work/control/prerm" ]; then
    mkdir "$work/stub"
    printf '#!/bin/sh\necho "$*" >> "%s"\n' "$work/systemctl-calls" > "$work/stub/systemctl"
    chmod +x "$work/stub/systemctl"
    PATH="$work/stub:$PATH" unshare --mount sh -c \
        'mount -t tmpfs tmpfs /run && mkdir -p /run/systemd/system && "$1" remove' \
        sh "$work/control/prerm" || fail "prerm remove failed"
    grep -qxF -e "--system stop brelk-watch@*.service" "$work/systemctl-calls" 2>/dev/null ||
        fail "prerm does not stop the running brelk-watch@ instances"
else
    fail "lacks a prerm script"
fi

if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "Package $(basename "$deb") holds what it should"
