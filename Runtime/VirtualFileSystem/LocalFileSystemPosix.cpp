#include "Runtime/VirtualFileSystem/LocalFileSystemPosix.h"

#include "Runtime/Logging/LogConsole.h"
#include "Runtime/Misc/AllocatorLabels.h"
#include "Runtime/Utilities/DateTime.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/VirtualFileSystem/FileNameFilters.h"
#include "Runtime/Utilities/dynamic_array.h"
#include "Runtime/Utilities/dynamic_block_array.h"
#include "Runtime/VirtualFileSystem/FileEntryInfo.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/time.h>
#include <unistd.h>

namespace
{
    const size_t kLocalFileCopyChunkSize = 65536;

    // The open file is its descriptor, stored plus one so that 0 stays "closed".
    int GetDescriptor(const FileEntryData& entry)
    {
        return entry.openFile != nullptr ? int(reinterpret_cast<intptr_t>(entry.openFile) - 1) : -1;
    }

    void SetDescriptor(FileEntryData& entry, int fd)
    {
        entry.openFile = fd >= 0 ? reinterpret_cast<void*>(intptr_t(fd) + 1) : nullptr;
    }

    uint32_t ConvertErrno(int error)
    {
        switch (error)
        {
            case 0: return kFileErrorNone;
            case ENOENT:
            case ENOTDIR:
            case ENAMETOOLONG:
                return kFileErrorNotFound;
            case EEXIST:
            case ENOTEMPTY:
                return kFileErrorAlreadyExists;
            case EACCES:
            case EPERM:
            case EROFS:
                return kFileErrorAccessDenied;
            case EXDEV:
                return kFileErrorOtherDevice;
            default:
                return kFileErrorOther;
        }
    }

    int OpenRetrying(const char* path, int flags, mode_t mode = 0)
    {
        int fd;
        do
            fd = open(path, flags | O_CLOEXEC, mode);
        while (fd < 0 && errno == EINTR);
        return fd;
    }

    int CloseRetrying(int fd)
    {
        // Linux releases the descriptor even when close reports EINTR, so it
        // is never retried.
        const int result = close(fd);
        return result < 0 && errno == EINTR ? 0 : result;
    }

    bool FlockRetrying(int fd, int operation)
    {
        int result;
        do
            result = flock(fd, operation);
        while (result < 0 && errno == EINTR);
        return result == 0;
    }

    // Whether the enumeration flags leave the entry out of a listing.
    bool IsSkipped(const char* name, bool isDir, FileEnumerationFlag flags)
    {
        const bool dotName = name[0] == '.';
        if (isDir)
        {
            if ((flags & kSkipHiddenDirectories) != 0 && dotName)
                return true;
            if ((flags & kSkipDirectories) != 0 && !dotName)
                return true;
        }
        else
        {
            if ((flags & kSkipHiddenFiles) != 0 && dotName)
                return true;
            if ((flags & kSkipFiles) != 0 && !dotName)
                return true;
            if ((flags & kSkipTempFiles) != 0 && IsTemporaryFileName(name))
                return true;
        }
        return (flags & kSkipBlacklisted) != 0 && IsBlacklistedFileName(name);
    }

    // Joins folder and name into a record path; false when it does not fit.
    bool JoinEntryPath(const char* folder, const char* name, char (&out)[kFileEntryPathCapacity])
    {
        const size_t folderLength = strlen(folder);
        const size_t nameLength = strlen(name);
        const bool needsSlash = folderLength > 0 && folder[folderLength - 1] != '/';
        const size_t total = folderLength + (needsSlash ? 1 : 0) + nameLength;
        if (total >= kFileEntryPathCapacity)
            return false;
        memcpy(out, folder, folderLength);
        size_t pos = folderLength;
        if (needsSlash)
            out[pos++] = '/';
        memcpy(out + pos, name, nameLength);
        out[total] = 0;
        return true;
    }

    bool IsDotOrDotDot(const char* name)
    {
        return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
    }

    bool EnumerateFolder(const char* folder, FileEntryInfoArray* results, bool recursive, uint64_t* sizeCounter, FileEnumerationFlag flags)
    {
        DIR* const dir = opendir(folder);
        if (dir == nullptr)
            return false;
        bool success = true;
        while (const dirent* item = readdir(dir))
        {
            if (IsDotOrDotDot(item->d_name))
                continue;
            FileEntryInfo info;
            if (!JoinEntryPath(folder, item->d_name, info.path))
                continue;
            struct stat status;
            const bool hasStatus = stat(info.path, &status) == 0;
            struct stat linkStatus;
            info.m_isSymLink = lstat(info.path, &linkStatus) == 0 && S_ISLNK(linkStatus.st_mode);
            info.m_isDir = hasStatus && S_ISDIR(status.st_mode);
            info.m_isHidden = false;
            info.lastModified = hasStatus ? DateTime::FromSecondsSinceUnixEpoch(status.st_mtime) : DateTime();
            if (IsSkipped(item->d_name, info.m_isDir, flags))
                continue;
            if ((flags & kCountFileSizes) != 0 && !info.m_isDir)
            {
                if (sizeCounter != nullptr && hasStatus)
                    *sizeCounter += uint64_t(status.st_size);
                continue;
            }
            results->emplace_back(info);
            // A linked folder is listed but not entered: a link to a parent
            // would never end.
            if (recursive && info.m_isDir && !info.m_isSymLink)
            {
                char subFolder[kFileEntryPathCapacity];
                memcpy(subFolder, info.path, sizeof(subFolder));
                success = EnumerateFolder(subFolder, results, recursive, sizeCounter, flags) && success;
            }
        }
        closedir(dir);
        return success;
    }

    bool DeletePath(const char* path, bool recursive, int& error)
    {
        struct stat status;
        if (lstat(path, &status) != 0)
        {
            error = errno;
            return false;
        }
        if (!S_ISDIR(status.st_mode))
        {
            if (unlink(path) != 0)
            {
                error = errno;
                return false;
            }
            return true;
        }
        if (recursive)
        {
            DIR* const dir = opendir(path);
            if (dir == nullptr)
            {
                error = errno;
                return false;
            }
            bool success = true;
            while (const dirent* item = readdir(dir))
            {
                if (IsDotOrDotDot(item->d_name))
                    continue;
                char child[kFileEntryPathCapacity];
                if (!JoinEntryPath(path, item->d_name, child))
                {
                    error = ENAMETOOLONG;
                    success = false;
                    continue;
                }
                success = DeletePath(child, true, error) && success;
            }
            closedir(dir);
            if (!success)
                return false;
        }
        if (rmdir(path) != 0)
        {
            error = errno;
            return false;
        }
        return true;
    }
}

LocalFileSystemPosix::LocalFileSystemPosix()
{
}

LocalFileSystemPosix::~LocalFileSystemPosix()
{
}

bool LocalFileSystemPosix::Open(FileEntryData& entry, FilePermission permission, FileAutoBehavior)
{
    if (entry.openFile != nullptr)
    {
        entry.lastError = kFileErrorOther;
        return false;
    }
    const char* const path = entry.path;
    if (permission != kReadPermission)
    {
        // A file without any write bit is read-only for everyone, also for
        // a process whose rights would let it write anyway.
        struct stat status;
        if (stat(path, &status) == 0 && S_ISREG(status.st_mode) && (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        {
            entry.lastError = kFileErrorAccessDenied;
            return false;
        }
    }
    int fd = -1;
    switch (permission)
    {
        case kReadPermission:
            fd = OpenRetrying(path, O_RDONLY);
            break;
        case kWritePermission:
            fd = OpenRetrying(path, O_WRONLY | O_CREAT | O_TRUNC, 0666);
            break;
        case kReadWritePermission:
            fd = OpenRetrying(path, O_RDWR);
            if (fd < 0 && errno == ENOENT)
                fd = OpenRetrying(path, O_RDWR | O_CREAT | O_TRUNC, 0666);
            break;
        case kAppendPermission:
            fd = OpenRetrying(path, O_WRONLY | O_CREAT, 0666);
            if (fd >= 0 && lseek(fd, 0, SEEK_END) < 0)
            {
                const int error = errno;
                CloseRetrying(fd);
                errno = error;
                fd = -1;
            }
            break;
        default:
            errno = EINVAL;
            break;
    }
    if (fd < 0)
    {
        entry.lastError = ConvertErrno(errno);
        return false;
    }
    struct stat status;
    if (fstat(fd, &status) == 0 && S_ISDIR(status.st_mode))
    {
        CloseRetrying(fd);
        entry.lastError = kFileErrorAccessDenied;
        return false;
    }
    SetDescriptor(entry, fd);
    entry.lastError = kFileErrorNone;
    return true;
}

bool LocalFileSystemPosix::Close(FileEntryData& entry)
{
    const int fd = GetDescriptor(entry);
    if (fd < 0)
        return true;
    SetDescriptor(entry, -1);
    if (CloseRetrying(fd) != 0)
    {
        entry.lastError = ConvertErrno(errno);
        return false;
    }
    return true;
}

namespace
{
    // Reads until size bytes arrived, the end of the file or an error. io(done)
    // moves the next part and returns what the system call returned.
    template<typename Transfer>
    bool ReadFully(FileEntryData& entry, int fd, size_t size, size_t* read, Transfer io)
    {
        size_t total = 0;
        bool failed = fd < 0;
        while (!failed && total < size)
        {
            const ssize_t count = io(total);
            if (count < 0 && errno == EINTR)
                continue;
            if (count < 0)
            {
                entry.lastError = ConvertErrno(errno);
                failed = true;
            }
            if (count <= 0)
                break;
            total += size_t(count);
        }
        if (read != nullptr)
            *read = failed ? 0 : total;
        return !failed && total > 0;
    }

    // Writes all size bytes; a write that moves nothing is an error.
    template<typename Transfer>
    bool WriteFully(FileEntryData& entry, int fd, size_t size, size_t* written, Transfer io)
    {
        size_t total = 0;
        bool failed = fd < 0;
        while (!failed && total < size)
        {
            const ssize_t count = io(total);
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0)
            {
                entry.lastError = ConvertErrno(count < 0 ? errno : EIO);
                failed = true;
                break;
            }
            total += size_t(count);
        }
        if (written != nullptr)
            *written = failed ? 0 : total;
        return !failed;
    }
}

bool LocalFileSystemPosix::Read(FileEntryData& entry, size_t size, void* buffer, size_t* read)
{
    const int fd = GetDescriptor(entry);
    return ReadFully(entry, fd, size, read, [&](size_t done) { return ::read(fd, static_cast<char*>(buffer) + done, size - done); });
}

bool LocalFileSystemPosix::Read(FileEntryData& entry, uint64_t offset, size_t size, void* buffer, size_t* read)
{
    const int fd = GetDescriptor(entry);
    return ReadFully(entry, fd, size, read,
        [&](size_t done) { return pread(fd, static_cast<char*>(buffer) + done, size - done, off_t(offset + done)); });
}

bool LocalFileSystemPosix::Write(FileEntryData& entry, size_t size, const void* data, size_t* written)
{
    const int fd = GetDescriptor(entry);
    return WriteFully(entry, fd, size, written, [&](size_t done) { return ::write(fd, static_cast<const char*>(data) + done, size - done); });
}

bool LocalFileSystemPosix::Write(FileEntryData& entry, uint64_t offset, size_t size, const void* data, size_t* written)
{
    const int fd = GetDescriptor(entry);
    return WriteFully(entry, fd, size, written,
        [&](size_t done) { return pwrite(fd, static_cast<const char*>(data) + done, size - done, off_t(offset + done)); });
}

bool LocalFileSystemPosix::Seek(FileEntryData& entry, int64_t offset, FileOrigin origin)
{
    const int fd = GetDescriptor(entry);
    if (fd < 0)
        return false;
    const int whence = origin == kCurrent ? SEEK_CUR : origin == kEnd ? SEEK_END : SEEK_SET;
    if (lseek(fd, off_t(offset), whence) < 0)
    {
        entry.lastError = ConvertErrno(errno);
        return false;
    }
    return true;
}

uint64_t LocalFileSystemPosix::Position(const FileEntryData& entry) const
{
    const int fd = GetDescriptor(entry);
    if (fd < 0)
        return 0;
    const off_t position = lseek(fd, 0, SEEK_CUR);
    return position < 0 ? 0 : uint64_t(position);
}

bool LocalFileSystemPosix::SetLength(FileEntryData& entry, uint64_t length)
{
    const int fd = GetDescriptor(entry);
    if (fd < 0)
        return false;
    int result;
    do
        result = ftruncate(fd, off_t(length));
    while (result < 0 && errno == EINTR);
    if (result != 0)
    {
        entry.lastError = ConvertErrno(errno);
        return false;
    }
    return true;
}

uint64_t LocalFileSystemPosix::Size(const FileEntryData& entry) const
{
    struct stat status;
    const int fd = GetDescriptor(entry);
    const int result = fd >= 0 ? fstat(fd, &status) : stat(entry.path, &status);
    return result == 0 ? uint64_t(status.st_size) : 0;
}

bool LocalFileSystemPosix::CanHandle(const char*) const
{
    return true;
}

core::string LocalFileSystemPosix::ToAbsolute(const char* path) const
{
    if (IsAbsoluteFilePath(path))
        return core::string(path);
    return AppendPathName(GetFileSystem().CurrentDirectory(), path);
}

bool LocalFileSystemPosix::IsAbsoluteFilePath(const char* path) const
{
    return path[0] == '/';
}

bool LocalFileSystemPosix::CanConvertToAbsolutePath(const char*) const
{
    return true;
}

bool LocalFileSystemPosix::Parent(const FileEntryData& entry, core::string& parentPath) const
{
    core::string parent = DeleteLastPathNameComponentWithAnySlash(entry.path);
    ConvertSeparatorsToOzmar(parent);
    if (parent.empty())
        return false;
    parentPath = parent;
    return true;
}

const char* LocalFileSystemPosix::Filename(const FileEntryData& entry) const
{
    const char* const slash = strrchr(entry.path, '/');
    if (slash != nullptr)
        return slash + 1;
    const char* const backslash = strrchr(entry.path, '\\');
    return backslash != nullptr ? backslash + 1 : entry.path;
}

bool LocalFileSystemPosix::Exists(const FileEntryData& entry) const
{
    return access(entry.path, F_OK) == 0;
}

bool LocalFileSystemPosix::IsDir(const FileEntryData& entry) const
{
    struct stat status;
    return stat(entry.path, &status) == 0 && S_ISDIR(status.st_mode);
}

bool LocalFileSystemPosix::IsHidden(const FileEntryData&) const
{
    return false;
}

bool LocalFileSystemPosix::IsSymLink(const FileEntryData& entry) const
{
    struct stat status;
    return lstat(entry.path, &status) == 0 && S_ISLNK(status.st_mode);
}

bool LocalFileSystemPosix::IsReadOnly(const FileEntryData& entry) const
{
    struct stat status;
    return stat(entry.path, &status) == 0 && (status.st_mode & S_IWUSR) == 0;
}

bool LocalFileSystemPosix::IsLocked(const FileEntryData& entry)
{
    struct stat status;
    if (stat(entry.path, &status) != 0)
        return false;
    if (S_ISDIR(status.st_mode))
    {
        FileEntryInfoArray files(kMemTempAlloc);
        if (!EnumerateFolder(entry.path, &files, true, nullptr, kSkipDirectories | kSkipHiddenDirectories))
            return false;
        for (const FileEntryInfo& file : files)
        {
            if (IsLocked(FileEntryData(file.path)))
                return true;
        }
        return false;
    }
    // flock conflicts between separate opens, also within this process.
    // Without O_NONBLOCK the probe of a FIFO would wait for a writer.
    const int fd = OpenRetrying(entry.path, O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return false;
    const bool locked = !FlockRetrying(fd, LOCK_EX | LOCK_NB);
    if (!locked)
        FlockRetrying(fd, LOCK_UN);
    CloseRetrying(fd);
    return locked;
}

DateTime LocalFileSystemPosix::LastModified(const FileEntryData& entry) const
{
    struct stat status;
    if (stat(entry.path, &status) != 0)
        return DateTime();
    return DateTime::FromSecondsSinceUnixEpoch(status.st_mtime);
}

bool LocalFileSystemPosix::SetFlags(FileEntryData&, uint32_t, uint32_t)
{
    return true;
}

bool LocalFileSystemPosix::SetReadOnly(FileEntryData& entry, bool readOnly)
{
    struct stat status;
    if (stat(entry.path, &status) != 0)
    {
        entry.lastError = ConvertErrno(errno);
        return false;
    }
    const mode_t mode = readOnly ? (status.st_mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH)) : (status.st_mode | S_IWUSR);
    if (chmod(entry.path, mode & 07777) != 0)
    {
        entry.lastError = ConvertErrno(errno);
        return false;
    }
    return true;
}

bool LocalFileSystemPosix::Touch(FileEntryData& entry)
{
    if (utimensat(AT_FDCWD, entry.path, nullptr, 0) != 0)
    {
        entry.lastError = ConvertErrno(errno);
        return false;
    }
    return true;
}

bool LocalFileSystemPosix::SetFileTimeStamp(FileEntryData& entry, const DateTime& time)
{
    int64_t seconds = 0;
    OzmarTimeToUnixTime(time, seconds);
    struct timespec times[2];
    times[0].tv_sec = time_t(seconds);
    times[0].tv_nsec = 0;
    times[1] = times[0];
    if (utimensat(AT_FDCWD, entry.path, times, 0) != 0)
    {
        entry.lastError = ConvertErrno(errno);
        return false;
    }
    return true;
}

bool LocalFileSystemPosix::CreateAsFile(FileEntryData& entry)
{
    const int fd = OpenRetrying(entry.path, O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0)
    {
        entry.lastError = ConvertErrno(errno);
        return false;
    }
    CloseRetrying(fd);
    entry.lastError = kFileErrorNone;
    return true;
}

bool LocalFileSystemPosix::CreateAsDir(FileEntryData& entry)
{
    if (mkdir(entry.path, 0755) != 0)
    {
        entry.lastError = ConvertErrno(errno);
        return false;
    }
    entry.lastError = kFileErrorNone;
    return true;
}

bool LocalFileSystemPosix::Delete(FileEntryData& entry, bool recursive)
{
    int error = 0;
    if (!DeletePath(entry.path, recursive, error))
    {
        entry.lastError = ConvertErrno(error);
        return false;
    }
    return true;
}

bool LocalFileSystemPosix::Lock(FileEntryData& entry, FileLockMode mode)
{
    if (mode == kNoLock)
    {
        const int fd = GetDescriptor(entry);
        if (fd < 0)
            return false;
        FlockRetrying(fd, LOCK_UN);
        return Close(entry);
    }
    const bool openedHere = entry.openFile == nullptr;
    if (openedHere)
    {
        const int fd = OpenRetrying(entry.path, O_RDWR);
        if (fd < 0)
        {
            entry.lastError = ConvertErrno(errno);
            return false;
        }
        SetDescriptor(entry, fd);
    }
    if (!FlockRetrying(GetDescriptor(entry), int(mode) | LOCK_NB))
    {
        entry.lastError = ConvertErrno(errno);
        Close(entry);
        return false;
    }
    return true;
}

bool LocalFileSystemPosix::Copy(FileEntryData& source, FileEntryData& destination)
{
    struct stat status;
    if (stat(source.path, &status) != 0)
    {
        source.lastError = ConvertErrno(errno);
        return false;
    }
    FileEntryData from(source.path);
    FileEntryData to(destination.path);
    InitializeFileEntry(from);
    InitializeFileEntry(to);
    if (!Open(from, kReadPermission, kNormalBehavior))
    {
        source.lastError = from.lastError;
        return false;
    }
    if (!Open(to, kWritePermission, kNormalBehavior))
    {
        destination.lastError = to.lastError;
        Close(from);
        return false;
    }
    dynamic_array<char> chunk(kMemTempAlloc);
    chunk.resize_uninitialized(kLocalFileCopyChunkSize);
    char* const buffer = chunk.data();
    bool success = true;
    for (;;)
    {
        size_t read = 0;
        if (!Read(from, kLocalFileCopyChunkSize, buffer, &read))
        {
            success = from.lastError == kFileErrorNone;
            break;
        }
        size_t written = 0;
        if (!Write(to, read, buffer, &written) || written != read)
        {
            destination.lastError = to.lastError;
            success = false;
            break;
        }
    }
    success = fchmod(GetDescriptor(to), status.st_mode & 07777) == 0 && success;
    success = Close(to) && success;
    Close(from);
    return success;
}

bool LocalFileSystemPosix::AtomicMove(FileEntryData& source, FileEntryData& destination)
{
    if (rename(source.path, destination.path) != 0)
    {
        source.lastError = ConvertErrno(errno);
        return false;
    }
    return true;
}

bool LocalFileSystemPosix::Target(const FileEntryData& entry, core::string& target) const
{
    char buffer[kFileEntryPathCapacity];
    const ssize_t length = readlink(entry.path, buffer, sizeof(buffer) - 1);
    if (length < 0)
        return false;
    target.assign(buffer, size_t(length));
    return true;
}

bool LocalFileSystemPosix::Enumerate(const char* path, FileEntryInfoArray* results, bool recursive, void** userData, FileEnumerationFlag flags) const
{
    uint64_t* const sizeCounter = reinterpret_cast<uint64_t*>(userData);
    return EnumerateFolder(path, results, recursive, sizeCounter, flags);
}

bool LocalFileSystemPosix::GetAvailableDiskSpace(const char* path, uint64_t& bytes)
{
    struct statvfs status;
    if (statvfs(path, &status) != 0)
    {
        printf_console("statvfs failed with errno=%d; path was %s\n", errno, path);
        return false;
    }
    bytes = uint64_t(status.f_bavail) * uint64_t(status.f_frsize);
    return true;
}
