#pragma once
// The interrupt signal (Ctrl+C) as an ordinary quit request: the main loop
// notices it between frames and runs the normal quit, which scripts may
// still refuse.

#include <signal.h>

// Calls the action installed before the player's when that is a function
// (not the default or ignore action), then requests a quit with exit code
// 0. Nothing else: only lock-free atomic stores happen after the chained call.
void SignalHandler(int signalNumber, siginfo_t* information, void* context);

// Installs SignalHandler for SIGINT and keeps the previous action for it.
// False when the action could not be installed.
bool InstallInterruptSignalHandler();
