#pragma once
// The crash signal handlers installed while the managed runtime starts: the
// runtime handles faults in managed code itself and chains the others here.

#include <signal.h>

// HandleSignal for SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT and SIGTRAP, in
// that order, then the runtime's signal (and crash) chaining.
void SetupSignalHandlers();
// False, with "Error setting signal handler for signal %d\n", when the
// handler could not be installed; the signal keeps its previous one.
bool SetupSignalHandler(int signal);
// On the faulting thread: prints the native stack trace and aborts. An
// alarm first ends the process even when the printer cannot finish.
[[noreturn]] void HandleSignal(int signal, siginfo_t* info, void* context);
