#include "Runtime/VirtualFileSystem/FileNameFilters.h"

#include "Runtime/Utilities/Word.h"

#include <string.h>

bool IsBlacklistedFileName(const char* name)
{
    const size_t length = strlen(name);
    return name[0] == '.' || (length > 0 && name[length - 1] == '~') || StrICmp(name, "cvs") == 0;
}

bool IsTemporaryFileName(const char* name)
{
    return EndsWithCaseInsensitive(name, ".tmp");
}
