# shellcheck shell=bash
# Shell functions for the whole-program benchmarks, sourced by them: each
# thread's processor time, read from /proc, and its share of one core over a
# measured span.

# One line a thread: its id, its processor time in clock ticks, its name.
thread_times() {
    local task stat fields
    for task in /proc/"$1"/task/*; do
        stat="$(cat "$task/stat" 2>/dev/null)" || continue
        # The name in brackets may hold blanks; the fields follow it.
        read -r -a fields <<<"${stat##*) }"
        echo "${task##*/} $((fields[11] + fields[12])) $(cat "$task/comm")"
    done
}

# The processor time of a whole process, in clock ticks.
process_time() {
    thread_times "$1" | awk '{ sum += $2 } END { print sum + 0 }'
}

# thread_shares PID BEFORE AFTER SECONDS GROUPING
# Prints each thread's share of one core between the two thread_times
# listings, then the share of each group and of the whole process.
# GROUPING is an awk expression that names a thread's group from `tid`,
# `name` and `pid`.
thread_shares() {
    awk -v pid="$1" -v hertz="$(getconf CLK_TCK)" -v elapsed="$4" '
        function share(ticks) { return 100 * ticks / hertz / elapsed }
        function kind(tid, name) { return '"$5"' }
        FNR == NR { before[$1] = $2; next }
        {
            tid = $1; ticks = $2 - before[tid]
            name = $0; sub(/^[^ ]+ [^ ]+ /, "", name)
            g = kind(tid, name)
            if (!(g in group)) order[++groups] = g
            group[g] += ticks; total += ticks
            printf "  thread %-16s %-15s %6.2f %% of a core\n", tid, name, share(ticks)
        }
        END {
            for (i = 1; i <= groups; ++i)
                printf "%-20s %6.2f %% of a core\n", order[i], share(group[order[i]])
            printf "%-20s %6.2f %% of a core\n", "whole process", share(total)
        }' "$2" "$3"
}

# The processor this figure belongs to.
processor_name() {
    local field
    field() { sed -n "s/^$1[[:space:]]*: //p" /proc/cpuinfo | head -n 1; }
    echo "$(field 'model name') (family $(field 'cpu family'), model $(field model)), $(nproc) cores"
}
