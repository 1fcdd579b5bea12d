// Fuzz target of the script location read from script-controlled trace
// text: the whole input, zero bytes included, is the trace. The path found
// lies inside the text (separators turned to slashes) and the outputs stay
// untouched when there is no location.

#include "Runtime/Scripting/ManagedStacktrace.h"
#include "Runtime/Testing/Fuzzing/FuzzEngine.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"

#include <stdlib.h>
#include <string.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnsureEngineStarted();
    // The location is read only while the file system is up.
    static const bool started = FileSystemIsMounted() || (FileSystem::Start(), atexit(&FileSystem::Shutdown), true);
    (void)started;
    const core::string trace(reinterpret_cast<const char*>(data), size);
    int line = -7;
    core::string path("(kept)");
    ExceptionToLineAndPath(trace, line, path);

    const size_t at = trace.find("(at ");
    const bool hasLocation = at != core::string::npos && trace.find(':', at + 4) != core::string::npos;
    if (!hasLocation)
    {
        FuzzCheck(line == -7 && path == "(kept)", "no location leaves the outputs");
        return 0;
    }
    FuzzCheck(path.size() <= size, "the path is no longer than the text");
    core::string slashed = trace;
    for (size_t i = 0; i < slashed.size(); ++i)
        slashed[i] = slashed[i] == '\\' ? '/' : slashed[i];
    FuzzCheck(slashed.find(path) != core::string::npos, "the path comes from the text");
    return 0;
}
