#pragma once
// Results of opening a serialized file; PrintSerializedFileLoadError (in
// SerializedFile.h) logs the message of each.

#include <stdint.h>

enum SerializedFileLoadError : int32_t
{
    kSerializedFileLoadError_None = 0,
    kSerializedFileLoadError_Unknown = -1, // invalid header or metadata
    kSerializedFileLoadError_HigherSerializedFileVersion = 1,
    kSerializedFileLoadError_MaxFileSizeExceeded = 2,
    kSerializedFileLoadError_MergeConflicts = 3,
};
