# Entry points. Each target installs what is missing first.
#   make run    build the optimised player and the FirstScene sample, play it
#               headless (it quits after 120 frames) and end with its exit
#               status
#   make test   sanitizer build + CTest, then the ThreadSanitizer run of the
#               concurrency suites, whose build runs beside the sanitizer tests
#               in the idle scheduling class (tools/run-tests.sh)
#   make build  build the optimised preset without running anything
#   make bench  build the optimised preset, run the benchmarks and print one
#               table of every benchmark with its peer and the ratio
#   make fuzz   build the libFuzzer targets (clang) and run each FUZZ_SECONDS
#               (default 60), FUZZ_JOBS at a time (default 1); crashes go to
#               build/fuzz/crashes/<target>/

.PHONY: deps build run test test-asan test-tsan bench fuzz clean

FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 1

deps:
	@tools/install-deps.sh

build: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release

run: build
	@tools/run-player.sh build/release

test: deps
	@tools/run-tests.sh

test-asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan
	@ctest --preset asan

test-tsan: deps
	@cmake --preset tsan >/dev/null
	@cmake --build --preset tsan
	@ctest --preset tsan

bench: build
	@tools/run-benchmarks.sh build/release

fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz
	@tools/run-fuzzers.sh build/fuzz $(FUZZ_SECONDS) $(FUZZ_JOBS)

clean:
	rm -rf build
