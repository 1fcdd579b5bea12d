#pragma once
// The player log: chosen, rotated and opened once at start-up from the
// command line, the boot configuration and the environment.
//
// Default place: "Player.log" in the company and product folders under the
// persistent data folder, the previous run's log kept as "Player-prev.log".
// "-logfile <path>" chooses another file ("-" is standard output), "-nolog"
// (or the boot key "nolog") and headless runs keep standard output,
// "-appendlog" keeps the former contents, "-cleanedLogFile <path>" adds a
// log without traces and locations, and "OZMAR_LOG_FILE" replaces whichever
// path was chosen. A requested file that cannot be opened ends the process
// with exit status 127, after a line that names it and the system's reason.

#include "Runtime/Core/Containers/StringFwd.h"

// The variable's value; "" when it is unset or empty.
core::string GetStringFromEnv(const char* name);
// "OZMAR_LOG_FILE".
core::string GetCustomLogFile();

// Chooses and opens the player log and the cleaned log; returns the chosen
// log path ("" for standard output, also when the default place cannot be
// opened: that is said on standard output with the path and the reason).
core::string TrySetupLogFile();
bool TrySetupCleanedLogFile();

// Company and product from the data folder's "app.info" (line 1 and 2), or
// "Unknown Vendor" and "Unknown Ozmar Application"; false when the file
// cannot be read.
bool GetApplicationVendorAndName(core::string& company, core::string& product);

// "" when no persistent data folder is known.
core::string GetPlayerConsoleLogPath();
core::string GetPreviousPlayerConsoleLogPath();
// The same two paths under their other names.
core::string GetDefaultConsoleLogPath();
core::string GetPreviousDefaultConsoleLogPath();
