#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build (the list CMake writes to
# <build>/fuzz-targets.txt) for a set time each, FUZZ_JOBS targets at a time.
# Each target starts from a working copy of its seed corpus under
# <build>/corpus/<target>, so new inputs never touch the source tree; crash,
# hang, leak and out-of-memory inputs are kept in <build>/crashes/<target>/ and
# the run's output in <build>/logs/<target>.log. Exits with 1 when a target
# found something.
#   tools/run-fuzzers.sh <build folder> [seconds per target] [targets at a time] [target names...]
set -euo pipefail

build=${1:?usage: run-fuzzers.sh <build folder> [seconds] [jobs] [targets...]}
seconds=${2:-60}
jobs=${3:-1}
shift $(( $# < 3 ? $# : 3 ))
only=("$@")

# The managed runtime keeps what it allocates (class metadata made on
# demand) until the process ends; the targets that host it would report it
# as a leak of the first input that made the runtime load a class.
repo=$(cd "$(dirname "$0")/.." && pwd)
export LSAN_OPTIONS="suppressions=$repo/Runtime/Mono/ManagedRuntimeLeaks.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

manifest="$build/fuzz-targets.txt"
if [[ ! -f "$manifest" ]]; then
    echo "run-fuzzers: no $manifest; build the fuzz preset first" >&2
    exit 2
fi

run_target() {
    local name=$1 program=$2 corpus=$3
    local work="$build/corpus/$name" crashes="$build/crashes/$name" log="$build/logs/$name.log"
    mkdir -p "$work" "$crashes" "$build/logs"
    # Seeds the working corpus without overwriting what earlier runs found.
    cp -n "$corpus"/* "$work"/ 2>/dev/null || true
    # A slow input counts as a hang after 10 s; single allocations over 2 GiB
    # count as out-of-memory faults.
    if "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 -malloc_limit_mb=2048 \
        -artifact_prefix="$crashes/" -print_final_stats=1 "$work" >"$log" 2>&1; then
        echo "run-fuzzers: $name: nothing found in ${seconds}s ($(grep -c . <(ls "$work")) inputs in the corpus)"
        return 0
    fi
    echo "run-fuzzers: $name: FOUND A FAULT; inputs in $crashes, output in $log"
    grep -E "^==[0-9]+==ERROR|SUMMARY|Fuzz check failed|runtime error|ALARM|out-of-memory" "$log" | head -5 | sed 's/^/    /'
    return 1
}

failed=0
running=0
while IFS=$'\t' read -r name program corpus; do
    [[ -z "$name" ]] && continue
    if [[ ${#only[@]} -gt 0 && ! " ${only[*]} " == *" $name "* ]]; then
        continue
    fi
    run_target "$name" "$program" "$corpus" &
    running=$((running + 1))
    if [[ $running -ge $jobs ]]; then
        wait -n || failed=1
        running=$((running - 1))
    fi
done <"$manifest"
while [[ $running -gt 0 ]]; do
    wait -n || failed=1
    running=$((running - 1))
done

if [[ $failed -ne 0 ]]; then
    echo "run-fuzzers: faults found; see $build/crashes"
    exit 1
fi
echo "run-fuzzers: every target ran ${seconds}s without a fault"
