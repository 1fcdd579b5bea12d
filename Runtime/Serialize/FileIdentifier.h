#pragma once
// The identity of a serialized file another file refers to: its path name,
// its kind and its asset identifier. Files of old format versions store only
// the path name.

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Utilities/OzmarGUID.h"

#include <stdint.h>

struct FileIdentifier
{
    FileIdentifier() : type(0) {}
    FileIdentifier(const core::string& pathName_, const OzmarGUID& guid_, int32_t type_) : pathName(pathName_), guid(guid_), type(type_) {}

    core::string pathName;
    OzmarGUID guid;
    int32_t type; // the file's kind, kept as stored
};
