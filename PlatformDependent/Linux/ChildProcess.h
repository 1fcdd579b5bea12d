#pragma once
// Runs a program and collects what it writes to its standard output.

#include "Runtime/Core/Containers/String.h"

// The most output a child may write; more counts as a failure.
const size_t kMaxChildProcessOutput = 64 * 1024;

// The standard output of the program at path, run with argv (null-ended,
// argument zero included) and the process's environment, once it has exited
// normally with status 0. "unknown" when the program cannot be examined or
// started, is ended by a signal, exits with another status, or writes more
// than kMaxChildProcessOutput bytes.
core::string readDataFromChildProcess(const char* path, char* const argv[]);
