#!/usr/bin/env bash
# Fails when a C++ file of the tree differs from what clang-format makes of
# it under the root .clang-format: scripts/check_format.sh [ROOT]
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root"
find . -path './build*' -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0 |
    xargs -0 clang-format --dry-run -Werror
