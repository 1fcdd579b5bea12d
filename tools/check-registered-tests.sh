#!/usr/bin/env bash
# Compares the number of registered tests per suite with the checked-in list.
# A difference means a suite source was dropped from (or added to) the build
# without updating tools/registered-tests.txt.
set -euo pipefail
native_tests=${1:?usage: check-registered-tests.sh <NativeTests> <expected list>}
expected=${2:?usage: check-registered-tests.sh <NativeTests> <expected list>}
# Test-protocol lines (the leak report at exit) are not counts.
actual=$("$native_tests" -nativeTestsSuiteCounts | grep -v '^##vqe:')
if ! diff -u <(grep -v '^#' "$expected") <(echo "$actual"); then
    echo "check-registered-tests: registered tests differ from $expected (lines with + are registered now)" >&2
    exit 1
fi
echo "check-registered-tests: $(echo "$actual" | wc -l) suites as expected"
