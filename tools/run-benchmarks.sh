#!/usr/bin/env bash
# Runs every benchmark executable of a build folder. Each benchmark measures an
# engine component side by side with a well-known peer library.
set -euo pipefail
build_dir=${1:?usage: run-benchmarks.sh <build folder>}
status=0
found=0
while IFS= read -r bench; do
    found=1
    echo "== $(basename "$bench")"
    "$bench" --benchmark_min_time=0.2 || status=1
done < <(find "$build_dir/Benchmarks" -type f -name '*Benchmark' -perm -u+x | sort)
if [[ $found -eq 0 ]]; then
    echo "run-benchmarks: no benchmarks in $build_dir/Benchmarks" >&2
    exit 1
fi
exit $status
