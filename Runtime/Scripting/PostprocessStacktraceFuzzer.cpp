// Fuzz target of the stack-trace rewrite over script-controlled text: the
// input, up to its first zero byte, is the raw trace. The rewrite reads only
// within the text and never grows a line by more than its parentheses and
// line feed; a null trace leaves the result alone.

#include "Runtime/Scripting/ManagedStacktrace.h"
#include "Runtime/Testing/Fuzzing/FuzzBuffer.h"
#include "Runtime/Testing/Fuzzing/FuzzEngine.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"

#include <stdlib.h>
#include <string.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnsureEngineStarted();
    // The project folder comes from the file system.
    static const bool started = FileSystemIsMounted() || (FileSystem::Start(), atexit(&FileSystem::Shutdown), true);
    (void)started;
    // Exactly the text and its terminator, so a read past it is seen.
    FuzzBuffer text(size + 1);
    memcpy(text.data(), data, size);
    text.data()[size] = 0;
    const char* const trace = text.As<const char>();

    size_t lines = 1;
    for (const char* c = trace; *c != '\0'; ++c)
        lines += *c == '\n' ? 1 : 0;

    core::string result("(untouched)");
    PostprocessStacktrace(trace, result);
    FuzzCheck(result.size() <= strlen(trace) + 2 * lines, "the rewrite grows a line by at most \")\" and a line feed");
    FuzzCheck(result.empty() || result.back() == '\n', "every kept line ends with a line feed");
    FuzzCheck(result.find('\\') == core::string::npos, "no backslash is left");

    core::string kept("(untouched)");
    PostprocessStacktrace(nullptr, kept);
    FuzzCheck(kept == "(untouched)", "a null trace leaves the result");
    return 0;
}
