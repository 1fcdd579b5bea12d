#pragma once
// "key : value" text as /proc/cpuinfo and system tools print it.

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Utilities/dynamic_array.h"

struct InfoFileEntry
{
    core::string key;
    core::string value;
};

typedef dynamic_array<InfoFileEntry> InfoFile;

// Appends one entry per line that has a ':' with something after it: the key
// before the first ':' and the value after it, blanks and tabs trimmed from
// both ends. Keys keep their order and may repeat.
void parseInfoFile(core::string_ref text, InfoFile& entries);

// The value of the first (or last) entry whose key equals key exactly; null
// when there is none.
const core::string* FindFirstInfoValue(const InfoFile& entries, const char* key);
const core::string* FindLastInfoValue(const InfoFile& entries, const char* key);
