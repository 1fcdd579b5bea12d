#pragma once
// Console writers: formatted text at a log level, written to the console file
// (standard output until a log file is opened). None of them allocates.

#include "Runtime/Logging/LogAssert.h"

#include <stdarg.h>

#define LOG_CONSOLE_PRINTF_FORMAT(formatIndex, firstArgument) __attribute__((format(printf, formatIndex, firstArgument)))

// Diagnostic text at level Debug.
void printf_console(const char* format, ...) LOG_CONSOLE_PRINTF_FORMAT(1, 2);

// The common writer that every console writer ends in.
void printf_consolev(LogType level, const char* format, va_list arguments);

// The raw write: formats into the console file and flushes it.
void printf_consolev_to_console_file_or_stdout(const char* format, va_list arguments);

void InternalErrorConsole(const char* format, ...) LOG_CONSOLE_PRINTF_FORMAT(1, 2);
void InternalAssertConsole(const char* format, ...) LOG_CONSOLE_PRINTF_FORMAT(1, 2);
void InternalWarningConsole(const char* format, ...) LOG_CONSOLE_PRINTF_FORMAT(1, 2);
void InternalLogConsole(const char* format, ...) LOG_CONSOLE_PRINTF_FORMAT(1, 2);
