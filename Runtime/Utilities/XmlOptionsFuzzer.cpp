// Loads arbitrary bytes as a preferences file; whatever loads must save to a
// file that loads again.
#include "Runtime/Testing/Fuzzing/FuzzEngine.h"
#include "Runtime/Utilities/XmlOptions.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string>
#include <unistd.h>

namespace
{
    std::string TemporaryPath(const char* name)
    {
        const char* folder = getenv("TMPDIR");
        return std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/ozmar-prefs-fuzz-" + std::to_string(getpid()) + "-" + name;
    }

    bool WriteBytes(const std::string& path, const uint8_t* data, size_t size)
    {
        FILE* file = fopen(path.c_str(), "wb");
        if (file == nullptr)
            return false;
        const bool written = fwrite(data, 1, size, file) == size;
        return fclose(file) == 0 && written;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnsureEngineStarted();
    static const std::string inputPath = TemporaryPath("input");
    static const std::string savedPath = TemporaryPath("saved");
    if (!WriteBytes(inputPath, data, size))
        return 0;
    XmlOptions options;
    if (options.Load(inputPath))
    {
        if (options.Save(savedPath))
        {
            XmlOptions reloaded;
            if (!reloaded.Load(savedPath))
                abort();
            // And so does the file saved from what came back.
            reloaded.Save(savedPath);
            XmlOptions third;
            if (!third.Load(savedPath))
                abort();
        }
    }
    remove(inputPath.c_str());
    remove(savedPath.c_str());
    return 0;
}
