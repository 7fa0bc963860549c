#!/usr/bin/env bash
# Fails when a subsystem includes across its boundary: Qt, GStreamer or GLib
# anywhere in analysis/, capture/, ui/ or watch/, or a header of the platform layer
# other than its Qt-free calls (platform/api/) and, for ui/, its framework
# (platform/framework/). analysis/ sees nothing of the platform at all.
# scripts/check_includes.sh [ROOT]
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root"

declare -A allowed=(
    [analysis]="analysis bitmap_info"
    [capture]="analysis bitmap_info capture messages platform/api"
    [ui]="analysis bitmap_info capture cli messages ui resources platform/api platform/framework"
    [watch]="analysis bitmap_info cli messages scan source watch"
)
# Internal to the framework although it lives beside its public headers.
internal_headers="platform/framework/integer_text.h"
toolkit='^#include <(Q[A-Za-z]*|gst/|glib|gio/|gobject/)'

failures=0
report() {
    echo "$1: $2" >&2
    failures=$((failures + 1))
}

for subsystem in analysis capture ui watch; do
    while IFS= read -r file; do
        while IFS= read -r line; do
            if [[ "$line" =~ $toolkit ]]; then
                report "$file" "includes the toolkit: $line"
                continue
            fi
            [[ "$line" =~ ^#include\ \"([^\"]+)\" ]] || continue
            header="${BASH_REMATCH[1]}"
            permitted=false
            for folder in ${allowed[$subsystem]}; do
                [[ "$header" == "$folder"/* ]] && permitted=true
            done
            for internal in $internal_headers; do
                [[ "$header" == "$internal" ]] && permitted=false
            done
            $permitted || report "$file" "includes $header, which $subsystem/ may not see"
        done < <(grep -E '^#include ' "$file")
    done < <(find "$subsystem" -name '*.h' -o -name '*.cpp' | sort)
done

if [ "$failures" -ne 0 ]; then
    echo "$failures include(s) across a boundary" >&2
    exit 1
fi
echo "Includes stay within their boundaries"
