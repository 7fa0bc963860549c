#!/usr/bin/env bash
# What the include folders of cmake/boundaries.cmake cannot refuse: an
# include that climbs out of its folder ("../"), which the compiler finds
# beside the including file whatever the library sees, one by an absolute
# path ("/..."), which reaches any file of the machine, and a header kept
# inside its library although it lives beside the library's other headers,
# or in a folder of its own inside it.
# scripts/check_includes.sh [ROOT]
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root"

# header, or folder of headers ending in "/" | the folder whose files alone
# may include it
internal_headers=(
    "source/internal/|source"
)

failures=0
report() {
    echo "$1: $2" >&2
    failures=$((failures + 1))
}

while IFS= read -r file; do
    while IFS= read -r line; do
        [[ "$line" =~ ^#include\ \"([^\"]+)\" ]] || continue
        header="${BASH_REMATCH[1]}"
        [[ "$header" == ../* || "$header" == */../* ]] &&
            report "$file" "includes $header, outside its folder"
        [[ "$header" == /* ]] &&
            report "$file" "includes $header by an absolute path"
        for internal in "${internal_headers[@]}"; do
            [[ "$header" == "${internal%%|*}"* && "$file" != "${internal#*|}"/* ]] &&
                report "$file" "includes $header, which is internal to ${internal#*|}/"
        done
    done < <(grep -E '^#include ' "$file")
done < <(find . -path ./build\* -prune -o -path ./tests -prune -o -path ./bench -prune -o \
    \( -name '*.h' -o -name '*.cpp' \) -print | sed 's|^\./||' | sort)

if [ "$failures" -ne 0 ]; then
    echo "$failures include(s) across a boundary" >&2
    exit 1
fi
echo "Includes stay within their folders"
