#pragma once
// Where log text physically goes. Console writers format text at a log level;
// the single log entry handler may take it first; the rest reaches the console
// file, which is standard output until a log file is opened and that file
// afterwards (standard output itself is then redirected into it). None of the
// writers allocates memory.

#include "Runtime/Logging/LogAssert.h"

#include <stdarg.h>
#include <stddef.h>
#include <stdio.h>

#define LOG_CONSOLE_PRINTF_FORMAT(formatIndex, firstArgument) __attribute__((format(printf, formatIndex, firstArgument)))

// Intercepts console text before it is written. Receives the level, the
// format and the arguments (copy them with va_copy before reading them);
// returning false consumes the text, true lets it through to the console.
typedef bool (*LogEntryHandler)(LogType type, const char* format, va_list arguments);

// Replaces the handler; null removes it.
void SetLogEntryHandler(LogEntryHandler handler);
LogEntryHandler GetLogEntryHandler();

// Diagnostic text at level Debug.
void printf_console(const char* format, ...) LOG_CONSOLE_PRINTF_FORMAT(1, 2);

// The common writer that every console writer ends in: the handler first,
// then the console file.
void printf_consolev(LogType level, const char* format, va_list arguments);

// The raw write: formats into the console file and flushes it.
void printf_consolev_to_console_file_or_stdout(const char* format, va_list arguments);

void InternalErrorConsole(const char* format, ...) LOG_CONSOLE_PRINTF_FORMAT(1, 2);
void InternalAssertConsole(const char* format, ...) LOG_CONSOLE_PRINTF_FORMAT(1, 2);
void InternalWarningConsole(const char* format, ...) LOG_CONSOLE_PRINTF_FORMAT(1, 2);
void InternalLogConsole(const char* format, ...) LOG_CONSOLE_PRINTF_FORMAT(1, 2);

// Prints a long text one line at a time with printf_console, lines longer than
// maxLineLength (-1: 1023) split into pieces of that length; empty lines are
// dropped.
void DebugTextLineByLine(const char* text, int maxLineLength = -1);

// The path "-": standard output.
extern const char kStdoutLogfile[];

// The console log path; null, "" and "-" mean standard output.
void SetConsoleLogPath(const char* path, bool append);
const char* GetConsoleLogPath(); // "" when none is set
void ClearConsoleLogPath();
bool IsConsoleLogPathSet(); // set, not empty and not "-"

// Binds the console to the path set (creating its folders), or to standard
// output when none is; false when the file cannot be opened.
bool OpenConsole();
// Opens the path set ("a+" when appending, else "w+") and redirects standard
// output into it.
bool OpenConsoleFile();
// Closes the console file unless it is standard output or was opened for
// appending, and clears the path.
void CloseConsoleFile();
void CloseConsole();

// (Re)directs the console to the file at path, or to "OZMAR_LOG_FILE" when that
// is set; returns whether the console is usable. False for a null path.
bool LogOutputToSpecificFile(const char* path, bool append);

// The descriptor the console file writes to (standard output while no log
// file is open). Safe in a signal handler: no lock, no allocation.
int GetConsoleFileDescriptor();

// Keeps a duplicate of the initial standard output descriptor (once; later
// calls keep the first one).
void SaveStdout();
// SaveStdout, then makes the standard output descriptor refer to the file.
void RedirectStdout(FILE* file);
// Writes to the initial standard output when it was saved, else to the
// standard output stream, flushed. For last words that must reach the terminal.
void print_realstdout(const char* text, size_t length, bool unused = false);

// The cleaned log: what the clean handlers receive, without traces and
// locations. Remembers the stream and registers DefaultCleanLogHandlerv.
void InitializeCleanedLogFile(FILE* file);
bool DefaultCleanLogHandlerv(LogType type, const char* format, va_list arguments);

// Run-time clean-up: frees the clean handler list, closes the cleaned log and
// the console.
void ReleaseLogHandlers();

// Asks the desktop to open the console log with its default application.
void DeveloperConsole_OpenConsoleFile();
