#!/usr/bin/env bash
# Runs every benchmark program of a build folder and prints one table: each
# engine run with its peer's run and the ratio of their times (above 1 the
# engine is slower). Each program's own console output, ratio lines included,
# is kept in <build folder>/benchmark-logs/<program>.txt.
set -euo pipefail
# Further arguments go to every program (a filter, a shorter minimum time).
build_dir=${1:?usage: run-benchmarks.sh <build folder> [benchmark arguments...]}
shift
logs="$build_dir/benchmark-logs"
mkdir -p "$logs"
table=$(mktemp)
trap 'rm -f "$table"' EXIT
status=0
found=0
while IFS= read -r bench; do
    found=1
    name=$(basename "$bench")
    echo "running $name" >&2
    if ! OZMAR_BENCHMARK_TABLE="$table" "$bench" --benchmark_min_time=0.2 "$@" > "$logs/$name.txt" 2>&1; then
        echo "run-benchmarks: $name failed, see $logs/$name.txt" >&2
        status=1
    fi
done < <(find "$build_dir/Benchmarks" -type f -name '*Benchmark' -perm -u+x | sort)
if [[ $found -eq 0 ]]; then
    echo "run-benchmarks: no benchmarks in $build_dir/Benchmarks" >&2
    exit 1
fi

awk -F '\t' '
    function human(ns) {
        if (ns == "-") return "-"
        if (ns >= 1e9) return sprintf("%.2f s", ns / 1e9)
        if (ns >= 1e6) return sprintf("%.2f ms", ns / 1e6)
        if (ns >= 1e3) return sprintf("%.2f us", ns / 1e3)
        return sprintf("%.1f ns", ns)
    }
    {
        n++
        program[n] = $1; run[n] = $2; time[n] = human($3); peer[n] = $4; peerTime[n] = human($5); ratio[n] = $6
        if (length($1) > w1) w1 = length($1)
        if (length($2) > w2) w2 = length($2)
        if (length($4) > w4) w4 = length($4)
    }
    END {
        if (w1 < 7) w1 = 7
        if (w2 < 9) w2 = 9
        if (w4 < 4) w4 = 4
        format = "%-" w1 "s  %-" w2 "s  %11s  %-" w4 "s  %11s  %6s\n"
        printf format, "Program", "Benchmark", "Time", "Peer", "Peer time", "Ratio"
        for (i = 1; i <= n; i++)
            printf format, program[i], run[i], time[i], peer[i], peerTime[i], ratio[i]
    }' "$table"
exit $status
