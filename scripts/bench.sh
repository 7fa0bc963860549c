#!/usr/bin/env bash
# Builds the benchmarks in release mode and runs each benchmark program with
# repetitions; each ends with a summary of median times and their ratios.
# scripts/bench.sh [GOOGLE BENCHMARK OPTIONS...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" build-release -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF

# Every figure belongs to a processor; analysis_bench adds the kernel build it runs.
# shellcheck source=bench/thread_shares.sh
source "$root/bench/thread_shares.sh"
echo "processor: $(processor_name)"

for program in analysis_bench tick_bench; do
    binary="$root/build-release/bench/$program"
    if [ ! -x "$binary" ]; then
        echo "bench.sh: $program was not built" >&2
        exit 1
    fi
    "$binary" --benchmark_repetitions=10 --benchmark_min_time=0.2 \
        --benchmark_enable_random_interleaving=true \
        --benchmark_report_aggregates_only=true "$@"
done

"$root/bench/program_cost.sh" "$root/build-release"
"$root/bench/peer_cost.sh" "$root/build-release"
"$root/bench/ui_profile.sh" "$root/build-release"
