#pragma once
// The small value types shared by every file-system handler: open modes,
// seek origins, lock codes, enumeration filters, copy/move options, file
// flags and the error codes kept in FileEntryData::lastError.

#include <stdint.h>

enum FilePermission
{
    kReadPermission = 0,        // existing files only
    kWritePermission = 1,       // created or truncated
    kReadWritePermission = 2,   // created when missing, content kept
    kAppendPermission = 3       // created when missing, positioned at the end
};

enum FileOrigin
{
    kBeginning = 1,
    kCurrent = 2,
    kEnd = 3
};

// Passed through to the handler; the local handler ignores it.
enum FileAutoBehavior
{
    kNormalBehavior = 0
};

// The advisory lock codes of flock, passed on unchanged.
enum FileLockMode
{
    kExclusive = 2,
    kNoLock = 8
};

// Bits that leave entries out of a listing; 0 lists all but "." and "..".
enum FileEnumerationFlag
{
    kEnumerateAll = 0,
    kSkipHiddenFiles = 2,          // files whose name begins with "."
    kSkipHiddenDirectories = 4,    // folders whose name begins with "."
    kSkipFiles = 8,                // the other files
    kSkipDirectories = 16,         // the other folders
    kSkipBlacklisted = 32,         // ".*", "cvs" in any case, "*~"
    kSkipTempFiles = 64,           // files ending in ".tmp" in any case
    kCountFileSizes = 128          // no files listed; their sizes summed into a uint64_t* user data
};

inline FileEnumerationFlag operator|(FileEnumerationFlag a, FileEnumerationFlag b)
{
    return FileEnumerationFlag(int(a) | int(b));
}

enum FileSystemCopyMoveFlags
{
    kCopyMoveDefault = 0,
    kDeleteDestinationFirst = 1,
    kKeepBackupOfDestination = 2   // a move keeps the old destination as "<dest>.bak" until it succeeds
};

// Flag bits of SetFlags.
enum
{
    kFileFlagTemporary = 1,
    kFileFlagHidden = 4,
    kAllFileFlags = 11
};

// FileEntryData::lastError.
enum FileErrorCode
{
    kFileErrorNone = 0,
    kFileErrorNotFound = 1,
    kFileErrorAlreadyExists = 7,
    kFileErrorAccessDenied = 9,
    kFileErrorOtherDevice = 10,    // also: the two entries have different handlers
    kFileErrorOther = 14,
    kFileErrorNotSupported = 15
};
