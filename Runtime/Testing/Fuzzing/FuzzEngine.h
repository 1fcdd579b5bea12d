#pragma once
// Start-up shared by the fuzz targets (libFuzzer programs and the corpus
// replay programs of the sanitizer build). Each target's
// LLVMFuzzerTestOneInput calls it first; the engine comes up once per process,
// not per input, and is cleaned up when the process exits.

// Brings up the memory manager and runs the ordered runtime initialisation,
// as the test executable does. Engine allocations are served by the system
// heap, so the address sanitizer sees the bounds of each one; console text and
// log stack traces are dropped, since every rejected input logs its error.
void FuzzEnsureEngineStarted();
// The engine, then every registered class and the messages, once per
// process (cleaned up when the process exits): for targets that make objects.
void FuzzEnsureClassesStarted();

// The command line the engine was started with, for targets that replace it
// while they run (the command-line reader's target puts it back after each input).
int FuzzEngineArgc();
const char** FuzzEngineArgv();

// A property every input must keep (a result that stays inside its folder, a
// count within its buffer): when it does not hold, prints what broke and
// aborts, which the fuzzer and the replay report as a crash with this input.
void FuzzCheck(bool condition, const char* what);
