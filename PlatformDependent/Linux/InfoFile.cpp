#include "PlatformDependent/Linux/InfoFile.h"

#include "Runtime/Utilities/Word.h"

#include <string.h>

void parseInfoFile(core::string_ref text, InfoFile& entries)
{
    const char* const kBlanks = " \t";
    size_t lineStart = 0;
    while (lineStart < text.size())
    {
        size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == core::string_ref::npos)
            lineEnd = text.size();
        const core::string_ref line = text.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;

        const size_t colon = line.find(':');
        if (colon == core::string_ref::npos || colon + 1 >= line.size())
            continue;
        const core::string_ref key = core::Trim(line.substr(0, colon), kBlanks);
        const core::string_ref value = core::Trim(line.substr(colon + 1), kBlanks);
        InfoFileEntry& entry = entries.emplace_back();
        entry.key.assign(key.data(), key.size());
        entry.value.assign(value.data(), value.size());
    }
}

namespace
{
    bool KeyEquals(const InfoFileEntry& entry, const char* key)
    {
        return entry.key.size() == strlen(key) && memcmp(entry.key.data(), key, entry.key.size()) == 0;
    }
}

const core::string* FindFirstInfoValue(const InfoFile& entries, const char* key)
{
    for (size_t i = 0; i < entries.size(); ++i)
    {
        if (KeyEquals(entries[i], key))
            return &entries[i].value;
    }
    return nullptr;
}

const core::string* FindLastInfoValue(const InfoFile& entries, const char* key)
{
    for (size_t i = entries.size(); i > 0; --i)
    {
        if (KeyEquals(entries[i - 1], key))
            return &entries[i - 1].value;
    }
    return nullptr;
}
