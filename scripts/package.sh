#!/usr/bin/env bash
# Builds the Debian package from a clean Release build of its own, in
# build-package, and prints the package's path as its last line.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh" >&2
folder="$root/build-package"
rm -rf "$folder"

# Debian's own compiler and linker flags, with all of its hardening, as a
# package built by dpkg-buildpackage gets them.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CFLAGS="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CFLAGS CXXFLAGS LDFLAGS

cmake -S "$root" -B "$folder" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DBUILD_TESTING=OFF -DBRELK_BENCHMARKS=OFF >&2
cmake --build "$folder" --parallel "$(nproc)" >&2
(cd "$folder" && cpack -G DEB >&2)
ls "$folder"/brelk_*.deb
