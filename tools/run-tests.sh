#!/usr/bin/env bash
# `make test`: the sanitizer build and its CTest run, then the ThreadSanitizer
# run of the concurrency suites. The ThreadSanitizer build starts when the
# sanitizer tests do, in the idle scheduling class: many of those tests wait
# on child processes, timers and other threads, and the build takes only the
# processor time they leave, so it neither slows them down nor makes their
# timing different from a run without it. Once the tests are done it has the
# machine to itself. Its output is shown when it has ended.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset asan >/dev/null
cmake --build --preset asan
cmake --preset tsan >/dev/null

# Without the idle class (a system that refuses it), the lowest priority.
if chrt --idle 0 true 2>/dev/null; then
    low_priority=(chrt --idle 0)
else
    low_priority=(nice -n 19)
fi
build_log=build/tsan/build-beside-tests.log
# A process group of its own, so that a failed test run can stop the whole
# build. Three compile jobs: enough to fill the processors the tests leave
# idle without holding many compilers in memory beside them.
set -m
"${low_priority[@]}" cmake --build --preset tsan --parallel 3 >"$build_log" 2>&1 &
build=$!
set +m

if ! ctest --preset asan; then
    kill -TERM -- "-$build" 2>/dev/null || true
    wait "$build" 2>/dev/null || true
    exit 1
fi

build_status=0
wait "$build" || build_status=$?
cat "$build_log"
if [[ $build_status -ne 0 ]]; then
    echo "run-tests: the ThreadSanitizer build failed (status $build_status)" >&2
    exit 1
fi
ctest --preset tsan
