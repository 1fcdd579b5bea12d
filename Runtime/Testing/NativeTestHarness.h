#pragma once
// The development test executable's driver: runs the built-in suites the way
// the player's test run does (the same filter, categories, reporters and
// parametric instances), without starting the player, and adds what CTest
// shards need: selection by source folder, a per-test time limit and the
// per-suite test counts.

// Reads the command line set up with SetupArgv. Returns the process exit
// status: 0 when every selected test passed (or only a listing or the usage
// was asked for), 1 when a test failed or nothing matched a shard that
// requires tests, 2 on an unknown switch or category or a time limit that is
// not a number of seconds in range (said on standard error).
int RunNativeTestHarness();
