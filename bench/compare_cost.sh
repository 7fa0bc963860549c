#!/usr/bin/env bash
# Two builds of brelk-demo side by side: both run at the same time, each on a
# virtual screen of its own, so that both meet the same load on the machine,
# and the one started first changes every round. Prints the user interface
# thread's share of one core for each, round by round, and the mean
# difference. The share of one program alone varies with the machine's load
# by more than most changes make; run side by side, the difference holds.
# bench/compare_cost.sh BEFORE AFTER [SECONDS] [ROUNDS]; BEFORE and AFTER are
# brelk-demo programs, built in release mode.
set -euo pipefail
before="$(realpath "$1")"
after="$(realpath "$2")"
seconds="${3:-30}"
rounds="${4:-6}"
# Start-up, the first frame and the first snapshots stay out of the figures.
settle_seconds=4

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# measure PROGRAM RESULT-FILE: the main thread's running time, exact to the
# nanosecond in schedstat, as a share of one core.
measure() {
    local run
    run="$(mktemp -d -p "$scratch")"
    (cd "$run" && xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
        "$1" >/dev/null 2>&1 & pid=$!
        sleep "$2"
        start=$(cut -d" " -f1 "/proc/$pid/task/$pid/schedstat")
        sleep "$3"
        end=$(cut -d" " -f1 "/proc/$pid/task/$pid/schedstat")
        kill "$pid"
        echo "$start $end"' measure "$1" "$settle_seconds" "$seconds") |
        awk -v seconds="$seconds" '{ printf "%.2f\n", ($2 - $1) / 1e7 / seconds }' >"$2"
}

for round in $(seq "$rounds"); do
    if [ $((round % 2)) -eq 1 ]; then
        first="$before" second="$after"
    else
        first="$after" second="$before"
    fi
    measure "$first" "$scratch/first" &
    sleep 0.3
    measure "$second" "$scratch/second"
    wait
    if [ "$first" = "$before" ]; then
        paste "$scratch/first" "$scratch/second"
    else
        paste "$scratch/second" "$scratch/first"
    fi
done | awk '
    BEGIN { print "round  before  after  (% of one core, user interface thread)" }
    { printf "%5d  %5.2f %%  %5.2f %%\n", NR, $1, $2; sum += $2 - $1 }
    END { printf "mean difference, after - before: %+.2f %% of one core\n", sum / NR }'
