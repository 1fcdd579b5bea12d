#include "Runtime/Testing/TestFixtures.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/VirtualFileSystem/FileAccessor.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Runtime/VirtualFileSystem/FileSystemEntry.h"
#include "Runtime/VirtualFileSystem/FileUtilities.h"

#include "Runtime/Allocator/MemoryMacros.h"

UNIT_TEST_SUITE(TestFixtureWithFileSystemSupport)
{
    TEST(Fixture_ServesTestPathsOnlyWhileItLives)
    {
        const core::string before = GetFileSystem().CurrentDirectory();
        TestFixtureWithFileSystemSupport* fixture = new (kMemTest, alignof(TestFixtureWithFileSystemSupport), __FILE__, __LINE__) TestFixtureWithFileSystemSupport();
        CHECK_EQUAL("test:/", GetFileSystem().CurrentDirectory());

        {
            // A relative name lands in the fixture's memory, not on the disk.
            const core::string path = PathToAbsolutePath(core::string("a.txt"));
            CHECK_EQUAL("test:/a.txt", path);
            FileAccessor file;
            CHECK(file.Open(path.c_str(), kWritePermission, kNormalBehavior));
            size_t written = 0;
            CHECK(file.Write(size_t(3), "abc", &written));
            CHECK(file.Close());
            FileSystemEntry entry(path.c_str());
            CHECK(entry.Exists());
            CHECK_EQUAL(3u, entry.Size());
            CHECK(GetFileSystem().Resolve("test:/a.txt") == fixture);
        }

        delete_internal(fixture, kMemTest);
        CHECK_EQUAL(before, GetFileSystem().CurrentDirectory());
        CHECK(GetFileSystem().Resolve("test:/a.txt") == GetFileSystem().LocalFileSystem());
    }
}
