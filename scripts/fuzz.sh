#!/usr/bin/env bash
# Builds the fuzzers with clang and runs each for a bounded time on the corpus
# kept in tests/fuzz/corpus. Any crash or sanitizer report fails the run.
# scripts/fuzz.sh [SECONDS_PER_FUZZER]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-30}"
"$root/scripts/build.sh" build-fuzz -DBRELK_FUZZ=ON -DBRELK_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++

for corpus in "$root"/tests/fuzz/corpus/*/; do
    name="$(basename "$corpus")"
    work="$(mktemp -d)"
    echo "Fuzzing $name for ${seconds}s"
    # New inputs go to a scratch folder, so the kept corpus stays small.
    (cd "$work" && "$root/build-fuzz/tests/fuzz/${name}_fuzzer" -max_total_time="$seconds" \
        -print_final_stats=1 "$work" "$corpus")
    rm -rf "$work"
done
