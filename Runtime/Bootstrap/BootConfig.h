#pragma once
// The process-wide boot configuration: "boot.config" of the data folder
// merged with the command line. Empty until start-up fills it; read from any
// thread afterwards, without locks.

#include "Runtime/Bootstrap/BootConfigData.h"

#include "Runtime/Core/Format/PrintfFormat.h"

#include <stddef.h>

namespace BootConfig
{
    namespace Internal
    {
        extern Data s_Data;
        Data& GetGlobalConfig();
    }

    Data& GetGlobalConfig();

    bool HasKey(const char* key);
    const char* GetValue(const char* key, size_t index = 0);
    // The key's first value equals the text without regard to case.
    bool CheckKeyValuePairExists(const char* key, const char* value);

    void Init(const char** arguments, size_t argumentCount);
    bool InitFromFile(const char** arguments, size_t argumentCount, const char* path);
    // The path from a printf-style format; false when it cannot be formatted.
    bool InitFromFileFormatted(const char** arguments, size_t argumentCount, const char* format, ...) ENGINE_PRINTF_FORMAT(3, 4);
}
