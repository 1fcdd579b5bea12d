#include "Runtime/Bootstrap/BootConfig.h"

#include "Runtime/Utilities/Word.h"

#include <limits.h>
#include <stdarg.h>
#include <stdio.h>

namespace BootConfig
{
    namespace Internal
    {
        // Constant-initialised; freed with all its entries at process exit.
        Data s_Data;

        Data& GetGlobalConfig()
        {
            return s_Data;
        }
    }

    Data& GetGlobalConfig()
    {
        return Internal::s_Data;
    }

    bool HasKey(const char* key)
    {
        return Internal::s_Data.HasKey(key);
    }

    const char* GetValue(const char* key, size_t index)
    {
        return Internal::s_Data.GetValue(key, index);
    }

    bool CheckKeyValuePairExists(const char* key, const char* value)
    {
        const char* const first = Internal::s_Data.GetValue(key, 0);
        return first != nullptr && value != nullptr && StrICmp(first, value) == 0;
    }

    void Init(const char** arguments, size_t argumentCount)
    {
        Internal::s_Data.Init(arguments, argumentCount);
    }

    bool InitFromFile(const char** arguments, size_t argumentCount, const char* path)
    {
        return Internal::s_Data.InitFromFile(arguments, argumentCount, path);
    }

    bool InitFromFileFormatted(const char** arguments, size_t argumentCount, const char* format, ...)
    {
        // A path longer than the system takes could not be opened anyway.
        if (format == nullptr)
            return false;
        char path[PATH_MAX];
        va_list list;
        va_start(list, format);
        const int length = vsnprintf(path, sizeof(path), format, list);
        va_end(list);
        if (length < 0 || size_t(length) >= sizeof(path))
            return false;
        return InitFromFile(arguments, argumentCount, path);
    }
}
