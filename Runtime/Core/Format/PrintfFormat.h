#pragma once
// printf-style formatting into engine strings and caller buffers, with the
// C library's conversions in the "C" locale. Every form that builds text on
// the stack keeps a fixed number of characters and silently cuts the rest;
// FormatStringUnlimited measures first and keeps everything.
//
// FormatOrdered is separate: its arguments are already text and are named
// by number ("{0}" to "{9}"), so a translated message may reorder them.

#include "Runtime/Core/Containers/String.h"

#include <stdarg.h>

#define ENGINE_PRINTF_FORMAT(formatIndex, firstArgument) __attribute__((format(printf, formatIndex, firstArgument)))

// Every form treats a width or precision past 4096 (core::kMaxFormatWidth,
// the bound brace formatting also keeps) as malformed: it fails like an
// error of the C library.

// At most 10,239 characters; labelled kMemString. Empty when the C library
// reports an error.
core::string Format(const char* format, ...) ENGINE_PRINTF_FORMAT(1, 2);
core::string VFormat(const char* format, va_list arguments) ENGINE_PRINTF_FORMAT(1, 0);

// At most 10,240 characters; labelled kMemTempAlloc (kMemString when empty).
core::string FormatString(const char* format, ...) ENGINE_PRINTF_FORMAT(1, 2);

// The whole text, labelled kMemTempAlloc; empty on an error.
core::string FormatStringUnlimited(const char* format, ...) ENGINE_PRINTF_FORMAT(1, 2);

// Writes at most size - 1 characters and a terminator. Returns the smaller of
// size and the full length, or the C library's negative error. A size below 1
// writes nothing and returns 0. The argument list is copied, so the caller
// may pass it on again.
int FormatBuffer(char* buffer, int size, const char* format, va_list arguments) ENGINE_PRINTF_FORMAT(3, 0);
int FormatBuffer(char* buffer, int size, const char* format, ...) ENGINE_PRINTF_FORMAT(3, 4);

// Length of the full text without the terminator, or -1 on an error. The
// argument list is copied.
int FormatLength(const char* format, va_list arguments) ENGINE_PRINTF_FORMAT(1, 0);

// Up to ten C-string arguments ended by a null pointer (ten need none).
// "{d}" is argument d (only the first digit counts), a placeholder whose
// digit has no argument stays as written, "{{" and "}}" are braces, any other
// "{...}" is dropped. Without arguments the format comes back unchanged.
// Labelled kMemString.
core::string FormatOrdered(const char* format, ...);

// Bookkeeping of one FormatOrdered call.
struct FormatOrderedData
{
    static const int kMaxArguments = 10;

    const char* arguments[kMaxArguments];
    size_t lengths[kMaxArguments];
    int count;
    // Bytes of the output, terminator included; set by the measuring pass.
    size_t size;
};
