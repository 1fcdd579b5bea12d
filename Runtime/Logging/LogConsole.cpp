#include "Runtime/Logging/LogConsole.h"

#include "PlatformDependent/Linux/LaunchApplication.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Logging/LogInternal.h"
#include "Runtime/Logging/PlayerLog.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/VirtualFileSystem/FileUtilities.h"

#include <errno.h>
#include <string.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>

const char kStdoutLogfile[] = "-";

namespace
{
    // Any thread writes console text; the stream and the handler are set on
    // the main thread during start-up and shutdown. Atomic only so that a
    // concurrent first write, which binds standard output, is well defined.
    std::atomic<FILE*> gConsoleFile{ nullptr };
    std::atomic<LogEntryHandler> gCurrentLogEntryHandler{ nullptr };

    // Main thread only.
    char* s_ConsolePath = nullptr; // kMemLog
    bool s_AppendConsoleFile = false;
    int gStdoutFd = -1; // the initial standard output, once saved
    FILE* gCleanedLogFile = nullptr;

    const int kDefaultMaxLineLength = 1023;
}

void SetLogEntryHandler(LogEntryHandler handler)
{
    gCurrentLogEntryHandler.store(handler, std::memory_order_relaxed);
}

LogEntryHandler GetLogEntryHandler()
{
    return gCurrentLogEntryHandler.load(std::memory_order_relaxed);
}

void printf_consolev_to_console_file_or_stdout(const char* format, va_list arguments)
{
    FILE* file = gConsoleFile.load(std::memory_order_relaxed);
    if (file == nullptr)
    {
        file = stdout;
        gConsoleFile.store(file, std::memory_order_relaxed);
    }
    if (file == nullptr)
        return;
    vfprintf(file, format, arguments);
    // Flushed after every write so that a crash loses nothing written.
    fflush(file);
}

void printf_consolev(LogType level, const char* format, va_list arguments)
{
    if (LogEntryHandler handler = GetLogEntryHandler())
    {
        va_list handlerArguments;
        va_copy(handlerArguments, arguments);
        const bool passOn = handler(level, format, handlerArguments);
        va_end(handlerArguments);
        if (!passOn)
            return;
    }
    va_list copy;
    va_copy(copy, arguments);
    printf_consolev_to_console_file_or_stdout(format, copy);
    va_end(copy);
}

#define DEFINE_CONSOLE_WRITER(function, level) \
    void function(const char* format, ...) \
    { \
        va_list arguments; \
        va_start(arguments, format); \
        printf_consolev(level, format, arguments); \
        va_end(arguments); \
    }

DEFINE_CONSOLE_WRITER(printf_console, LogType_Debug)
DEFINE_CONSOLE_WRITER(InternalErrorConsole, LogType_Error)
DEFINE_CONSOLE_WRITER(InternalAssertConsole, LogType_Assert)
DEFINE_CONSOLE_WRITER(InternalWarningConsole, LogType_Warning)
DEFINE_CONSOLE_WRITER(InternalLogConsole, LogType_Log)

#undef DEFINE_CONSOLE_WRITER

void DebugTextLineByLine(const char* text, int maxLineLength)
{
    if (text == nullptr)
        return;
    const size_t limit = maxLineLength == -1 ? size_t(kDefaultMaxLineLength) : maxLineLength > 0 ? size_t(maxLineLength) : 0;
    if (limit == 0)
        return;

    // Pieces up to the default length are copied on the stack.
    char stackPiece[kDefaultMaxLineLength + 1];
    char* piece = stackPiece;
    if (limit > size_t(kDefaultMaxLineLength))
        piece = static_cast<char*>(malloc_internal(limit + 1, 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__));

    const char* cursor = text;
    while (*cursor == '\r' || *cursor == '\n')
        ++cursor;
    while (*cursor != '\0')
    {
        size_t length = strcspn(cursor, "\r\n");
        if (length > limit)
            length = limit;
        memcpy(piece, cursor, length);
        piece[length] = '\0';
        printf_console("%s\n", piece);
        cursor += length;
        while (*cursor == '\r' || *cursor == '\n')
            ++cursor;
    }

    if (piece != stackPiece)
        free_alloc_internal(piece, kMemTempAlloc);
}

void SetConsoleLogPath(const char* path, bool append)
{
    ClearConsoleLogPath();
    if (path != nullptr)
    {
        const size_t length = strlen(path);
        s_ConsolePath = static_cast<char*>(malloc_internal(length + 1, 16, kMemLog, kAllocateOptionNone, __FILE__, __LINE__));
        memcpy(s_ConsolePath, path, length + 1);
    }
    s_AppendConsoleFile = append;
}

const char* GetConsoleLogPath()
{
    return s_ConsolePath != nullptr ? s_ConsolePath : "";
}

void ClearConsoleLogPath()
{
    if (s_ConsolePath != nullptr)
        free_alloc_internal(s_ConsolePath, kMemLog);
    s_ConsolePath = nullptr;
    s_AppendConsoleFile = false;
}

bool IsConsoleLogPathSet()
{
    return s_ConsolePath != nullptr && s_ConsolePath[0] != '\0' && strcmp(s_ConsolePath, kStdoutLogfile) != 0;
}

bool OpenConsole()
{
    if (!IsConsoleLogPathSet())
    {
        gConsoleFile.store(stdout, std::memory_order_relaxed);
        return true;
    }
    if (gConsoleFile.load(std::memory_order_relaxed) == stdout)
        return true;
    CreateDirectoryRecursive(DeleteLastPathNameComponent(core::string(s_ConsolePath, kMemTempAlloc)));
    return OpenConsoleFile();
}

bool OpenConsoleFile()
{
    if (s_ConsolePath == nullptr)
        return false;
    FILE* file = fopen(s_ConsolePath, s_AppendConsoleFile ? "a+" : "w+");
    gConsoleFile.store(file, std::memory_order_relaxed);
    if (file == nullptr)
        return false;
    // Marks the log as in use, so that another player started meanwhile does
    // not move it away to rotate its own.
    flock(fileno(file), LOCK_SH | LOCK_NB);
    RedirectStdout(file);
    return true;
}

void CloseConsoleFile()
{
    FILE* file = gConsoleFile.load(std::memory_order_relaxed);
    if (file != nullptr && file != stdout && !s_AppendConsoleFile)
        fclose(file);
    gConsoleFile.store(nullptr, std::memory_order_relaxed);
    ClearConsoleLogPath();
}

void CloseConsole()
{
    CloseConsoleFile();
}

bool LogOutputToSpecificFile(const char* path, bool append)
{
    if (path == nullptr)
        return false;
    CloseConsole();
    const core::string custom = GetCustomLogFile();
    SetConsoleLogPath(custom.empty() ? path : custom.c_str(), append);
    return OpenConsole();
}

int GetConsoleFileDescriptor()
{
    FILE* file = gConsoleFile.load(std::memory_order_relaxed);
    const int descriptor = file != nullptr ? fileno(file) : -1;
    return descriptor >= 0 ? descriptor : STDOUT_FILENO;
}

void SaveStdout()
{
    // The first copy is the terminal; a later redirection must not replace it
    // with the previous log file.
    if (gStdoutFd < 0)
        gStdoutFd = dup(STDOUT_FILENO);
}

void RedirectStdout(FILE* file)
{
    if (file == nullptr)
        return;
    SaveStdout();
    // Text still buffered for the terminal goes there, not into the log.
    fflush(stdout);
    dup2(fileno(file), STDOUT_FILENO);
}

void print_realstdout(const char* text, size_t length, bool unused)
{
    (void)unused;
    if (text == nullptr)
        return;
    if (gStdoutFd > 0)
    {
        while (length > 0)
        {
            const ssize_t written = write(gStdoutFd, text, length);
            if (written < 0)
            {
                if (errno == EINTR)
                    continue;
                return;
            }
            text += written;
            length -= size_t(written);
        }
        return;
    }
    fwrite(text, 1, length, stdout);
    fflush(stdout);
}

void InitializeCleanedLogFile(FILE* file)
{
    gCleanedLogFile = file;
    AddCleanLogEntryHandler(DefaultCleanLogHandlerv);
}

bool DefaultCleanLogHandlerv(LogType type, const char* format, va_list arguments)
{
    (void)type;
    if (gCleanedLogFile == nullptr)
        return true;
    va_list copy;
    va_copy(copy, arguments);
    vfprintf(gCleanedLogFile, format, copy);
    va_end(copy);
    fflush(gCleanedLogFile);
    return true;
}

void ReleaseLogHandlers()
{
    ReleaseCleanLogEntryHandlers();
    // No handler writes to the cleaned log any more; everything was flushed.
    if (gCleanedLogFile != nullptr)
        fclose(gCleanedLogFile);
    gCleanedLogFile = nullptr;
    CloseConsole();
}

void DeveloperConsole_OpenConsoleFile()
{
    if (IsConsoleLogPathSet())
        OpenWithDefaultApp(core::string(GetConsoleLogPath(), kMemTempAlloc));
}
