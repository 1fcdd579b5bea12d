#pragma once
// The development test executable's driver: selects built-in tests by category,
// name and source folder, runs them one process-wide list walk per category and
// prints a line per test and a summary.

// Returns the process exit status: 0 when every selected test passed (or only a
// listing was asked for), 1 when a test failed or nothing matched a shard that
// requires tests, 2 on a bad command line.
int RunNativeTestHarness(int argc, const char* const* argv);
