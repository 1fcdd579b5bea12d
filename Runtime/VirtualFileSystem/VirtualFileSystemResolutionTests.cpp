#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/OzmarGUID.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/VirtualFileSystem/ApplicationFolders.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Runtime/VirtualFileSystem/FileSystemEntry.h"
#include "Runtime/VirtualFileSystem/FileUtilities.h"
#include "Runtime/VirtualFileSystem/MemoryFileSystem/MemoryFileSystem.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// Path resolution, the current directory and the free file functions, on
// real folders and real mounted handlers.
INTEGRATION_TEST_SUITE(VirtualFileSystemResolution)
{
    struct ScratchFolder
    {
        core::string root;

        ScratchFolder()
        {
            OzmarGUID guid;
            guid.Init();
            root = AppendPathName(GetUserAppCacheFolder(), GUIDToString(guid));
            CreateDirectoryRecursive(root);
        }

        ~ScratchFolder() { DeleteFileOrDirectory(root); }
    };

    TEST(Resolve_LastMountedHandlerWins_UntilItIsUnmounted)
    {
        MemoryFileSystem first("shared:");
        MemoryFileSystem second("shared:");
        FileSystem& fileSystem = GetFileSystem();
        CHECK(fileSystem.MountHandler(&first));
        CHECK(fileSystem.MountHandler(&second));
        CHECK(!fileSystem.MountHandler(&second));
        CHECK(fileSystem.Resolve("shared:/a.txt") == &second);
        CHECK(fileSystem.UnmountHandler(&second));
        CHECK(fileSystem.Resolve("shared:/a.txt") == &first);
        CHECK(fileSystem.UnmountHandler(&first));
        CHECK(!fileSystem.UnmountHandler(&first));
        CHECK(fileSystem.Resolve("shared:/a.txt") == fileSystem.LocalFileSystem());
    }

    TEST(ToAbsolute_RelativePathsFollowTheFileSystemsCurrentDirectory)
    {
        FileSystem& fileSystem = GetFileSystem();
        const core::string before = fileSystem.CurrentDirectory();
        fileSystem.SetCurrentDirectory("/some/folder");
        CHECK_EQUAL("/some/folder", fileSystem.CurrentDirectory());
        CHECK_EQUAL("/some/folder/a/b.txt", PathToAbsolutePath("a/b.txt"));
        CHECK_EQUAL("/other/b.txt", PathToAbsolutePath("/other/b.txt"));
        fileSystem.SetCurrentDirectory(before);
        CHECK_EQUAL(before, fileSystem.CurrentDirectory());
    }

    TEST(MountMemoryFileSystem_IsCounted)
    {
        FileSystem& fileSystem = GetFileSystem();
        MemoryFileSystem* const memory = fileSystem.MountMemoryFileSystem();
        CHECK(fileSystem.MountMemoryFileSystem() == memory);
        fileSystem.UnmountMemoryFileSystem();
        CHECK(fileSystem.Resolve("mem:/x") == memory);
        fileSystem.UnmountMemoryFileSystem();
        CHECK(fileSystem.Resolve("mem:/x") == fileSystem.LocalFileSystem());
    }

    TEST(WriteBytesToFile_ThenReadBack_GivesTheSameBytes)
    {
        ScratchFolder scratch;
        const core::string path = AppendPathName(scratch.root, "sub/data.bin");
        CHECK(!WriteBytesToFile("abc", 3, path));
        CHECK(CreateDirectoryRecursive(AppendPathName(scratch.root, "sub")));
        CHECK(CreateDirectoryRecursive(AppendPathName(scratch.root, "sub")));
        CHECK(WriteBytesToFile("hello", 5, path));
        CHECK(IsFileCreated(path));
        CHECK(!IsDirectoryCreated(path));
        CHECK_EQUAL(5u, GetFileLength(path));
        core::string text;
        CHECK(ReadStringFromFile(&text, path));
        CHECK_EQUAL("hello", text);
        dynamic_array<unsigned char> bytes(kMemTempAlloc);
        CHECK(ReadBufferFromFile(&bytes, path));
        CHECK_EQUAL(5u, bytes.size());
        char part[3] = {};
        CHECK(ReadFromFile(path, part, 1, 3));
        CHECK_EQUAL("ell", core::string(part, 3));
        CHECK(!ReadFromFile(path, part, 4, 3));
        CHECK(!ReadStringFromFile(&text, AppendPathName(scratch.root, "missing")));
    }

    TEST(MoveReplaceFile_OfAFolder_FailsWithItsMessage)
    {
        ScratchFolder scratch;
        const core::string folder = AppendPathName(scratch.root, "folder");
        CHECK(CreateDirectory(folder));
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "is a directory");
        CHECK(!MoveReplaceFile(folder, AppendPathName(scratch.root, "target")));
        CHECK(IsDirectoryCreated(folder));
    }

    TEST(MoveReplaceFile_ReplacesAnExistingFile)
    {
        ScratchFolder scratch;
        const core::string from = AppendPathName(scratch.root, "from.txt");
        const core::string to = AppendPathName(scratch.root, "to.txt");
        CHECK(WriteBytesToFile("new", 3, from));
        CHECK(WriteBytesToFile("older", 5, to));
        CHECK(MoveReplaceFile(from, to));
        CHECK(!IsPathCreated(from));
        CHECK_EQUAL(3u, GetFileLength(to));
    }

    TEST(IsFileOrDirectoryInUse_SeesAnotherOpensLock_AndProbesAFifoWithoutWaiting)
    {
        ScratchFolder scratch;
        const core::string file = AppendPathName(scratch.root, "held.log");
        CHECK(WriteBytesToFile("x", 1, file));
        CHECK(!IsFileOrDirectoryInUse(file));
        // The lock an open log file takes.
        const int held = open(file.c_str(), O_RDONLY | O_CLOEXEC);
        CHECK(held >= 0 && flock(held, LOCK_SH | LOCK_NB) == 0);
        CHECK(IsFileOrDirectoryInUse(file));
        close(held);
        CHECK(!IsFileOrDirectoryInUse(file));

        // Nobody writes to the FIFO: a blocking probe would never return.
        const core::string fifo = AppendPathName(scratch.root, "pipe.log");
        CHECK_EQUAL(0, mkfifo(fifo.c_str(), 0600));
        CHECK(IsFileCreated(fifo));
        CHECK(!IsFileOrDirectoryInUse(fifo));
    }

    TEST(ApplicationSpecificFolders_AreCreatedBelowTheirBases)
    {
        const core::string temporary = GetTemporaryCachePathApplicationSpecific();
        CHECK(StartsWithPath(temporary, GetUserAppCacheFolder()));
        CHECK(IsDirectoryCreated(temporary));
    }
}
