#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/dynamic_array.h"
#include "Runtime/Utilities/dynamic_block_array.h"
#include "Runtime/VirtualFileSystem/FileEntryInfo.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Runtime/VirtualFileSystem/MemoryFileSystem/MemoryFileSystem.h"

#include <stdio.h>
#include <string.h>

UNIT_TEST_SUITE(MemoryFileSystem)
{
    struct Fixture
    {
        Fixture()
            : instance(kMemoryFileSystemMountPoint)
            , testData(kMemDynamicArray)
        {
            // 524288 little-endian words 0, 1, 2, ...
            testData.resize_uninitialized(2097152);
            for (size_t word = 0; word < testData.size() / 4; ++word)
            {
                const uint32_t value = uint32_t(word);
                testData[word * 4 + 0] = uint8_t(value);
                testData[word * 4 + 1] = uint8_t(value >> 8);
                testData[word * 4 + 2] = uint8_t(value >> 16);
                testData[word * 4 + 3] = uint8_t(value >> 24);
            }
        }

        void CheckFileContents(FileEntryData& entry)
        {
            instance.Open(entry, kReadPermission, kNormalBehavior);
            dynamic_array<uint8_t> buffer(testData.size(), kMemDynamicArray);
            size_t bytesRead = 0;
            if (!instance.Read(entry, testData.size(), buffer.data(), &bytesRead))
            {
                char message[kFileEntryPathCapacity + 64];
                snprintf(message, sizeof(message), "Failed reading %i bytes from '%s'", int(testData.size()), entry.path);
                UNITTEST_CURRENT_RESULTS().OnTestFailure(UNITTEST_CHECK_DETAILS(), message);
            }
            CHECK_EQUAL(testData.size(), bytesRead);
            for (size_t offset = 0; offset < bytesRead; ++offset)
                CHECK_EQUAL(int(testData[offset]), int(buffer[offset]));
            instance.Close(entry);
        }

        void WriteTestData(FileEntryData& source)
        {
            size_t bytesWritten = 0;
            instance.Open(source, kWritePermission, kNormalBehavior);
            instance.Write(source, testData.size(), testData.data(), &bytesWritten);
            instance.Close(source);
        }

        MemoryFileSystem instance;
        dynamic_array<uint8_t> testData;
    };

    TEST_FIXTURE(Fixture, RootAlwaysExistsAndIsDirectory)
    {
        FileEntryData root("");
        CHECK(instance.Exists(root));
        CHECK(instance.IsDir(root));
    }

    TEST_FIXTURE(Fixture, CreateAsDir_CanCreateDirectory)
    {
        FileEntryData entry("test");
        CHECK(instance.CreateAsDir(entry));
        CHECK(instance.Exists(entry));
        CHECK(instance.IsDir(entry));
    }

    TEST_FIXTURE(Fixture, CreateAsDir_FailsIfDirectoryAlreadyExists)
    {
        FileEntryData entry("test");
        instance.CreateAsDir(entry);
        CHECK(!instance.CreateAsDir(entry));
    }

    TEST_FIXTURE(Fixture, CreateAsDir_FailsIfDirectoryIsAlreadyFile)
    {
        FileEntryData entry("test");
        instance.CreateAsFile(entry);
        CHECK(!instance.CreateAsDir(entry));
    }

    TEST_FIXTURE(Fixture, CreateAsDir_SucceedsEvenIfParentDirectoryDoesNotExist)
    {
        FileEntryData entry("test/test.dat");
        CHECK(instance.CreateAsDir(entry));
    }

    TEST_FIXTURE(Fixture, CreateAsFile_CanCreateFile)
    {
        FileEntryData entry("test.dat");
        CHECK(instance.CreateAsFile(entry));
        CHECK(instance.Exists(entry));
        CHECK(!instance.IsDir(entry));
    }

    TEST_FIXTURE(Fixture, CreateAsFile_FailsWhenFileAlreadyExists)
    {
        FileEntryData entry("test.dat");
        instance.CreateAsFile(entry);
        CHECK(!instance.CreateAsFile(entry));
    }

    TEST_FIXTURE(Fixture, CreateAsFile_FailsWhenFileIsAlreadyDirectory)
    {
        FileEntryData entry("test.dat");
        instance.CreateAsDir(entry);
        CHECK(!instance.CreateAsFile(entry));
    }

    TEST_FIXTURE(Fixture, CreateAsFile_SucceedsEvenIfParentDirectoryDoesNotExist)
    {
        FileEntryData entry("test/test.dat");
        CHECK(instance.CreateAsFile(entry));
    }

    TEST_FIXTURE(Fixture, IsDir_SucceedsIfEntryIsADirectory)
    {
        FileEntryData entry("test");
        instance.CreateAsDir(entry);
        CHECK(instance.IsDir(entry));
    }

    TEST_FIXTURE(Fixture, IsDir_FailsIfEntryDoesNotExist)
    {
        FileEntryData entry("test");
        CHECK(!instance.IsDir(entry));
    }

    TEST_FIXTURE(Fixture, IsDir_FailsIfEntryIsAFile)
    {
        FileEntryData entry("test");
        instance.CreateAsFile(entry);
        CHECK(!instance.IsDir(entry));
    }

    TEST_FIXTURE(Fixture, Close_SucceedsEvenAfterOpenFailed)
    {
        FileEntryData entry("test");
        CHECK(!instance.Open(entry, kReadPermission, kNormalBehavior));
        CHECK(instance.Close(entry));
    }

    TEST_FIXTURE(Fixture, Delete_FailsIfFileDoesNotExist)
    {
        FileEntryData entry("test");
        CHECK(!instance.Delete(entry, false));
    }

    TEST_FIXTURE(Fixture, Delete_CanDeleteFile)
    {
        FileEntryData entry("test");
        instance.CreateAsFile(entry);
        CHECK(instance.Delete(entry, false));
        CHECK(!instance.Exists(entry));
    }

    TEST_FIXTURE(Fixture, Delete_NonRecursive_CannotDeleteFolderThatIsntEmpty)
    {
        FileEntryData folder("folder");
        FileEntryData file("folder/file");
        instance.CreateAsDir(folder);
        instance.CreateAsFile(file);
        CHECK(!instance.Delete(folder, false));
        CHECK(instance.Exists(folder));
        CHECK(instance.Exists(file));
    }

    TEST_FIXTURE(Fixture, Delete_NonRecursive_CanDeleteEmptyFolder)
    {
        FileEntryData folder("folder");
        instance.CreateAsDir(folder);
        CHECK(instance.Delete(folder, false));
        CHECK(!instance.Exists(folder));
    }

    TEST_FIXTURE(Fixture, Delete_Recursive_CanDeleteFoldersThatArentEmpty)
    {
        FileEntryData folder("folder");
        FileEntryData file("folder/file");
        instance.CreateAsDir(folder);
        instance.CreateAsFile(file);
        CHECK(instance.Delete(folder, true));
        CHECK(!instance.Exists(folder));
        CHECK(!instance.Exists(file));
    }

    TEST_FIXTURE(Fixture, Open_CanOpenNonExistingFileForWriting)
    {
        FileEntryData entry("test");
        CHECK(instance.Open(entry, kWritePermission, kNormalBehavior));
        // An entry left open keeps its data alive past the file system.
        instance.Close(entry);
    }

    TEST_FIXTURE(Fixture, Open_ForWriting_LocksFile)
    {
        FileEntryData entry("test");
        instance.Open(entry, kWritePermission, kNormalBehavior);
        CHECK(instance.IsLocked(entry));
        // An entry left open keeps its data alive past the file system.
        instance.Close(entry);
    }

    TEST_FIXTURE(Fixture, Open_CanOpenExistingFileForWriting)
    {
        FileEntryData entry("test");
        instance.CreateAsFile(entry);
        CHECK(instance.Open(entry, kWritePermission, kNormalBehavior));
        // An entry left open keeps its data alive past the file system.
        instance.Close(entry);
    }

    TEST_FIXTURE(Fixture, Open_CanOpenExistingFileForReading)
    {
        FileEntryData entry("test");
        instance.CreateAsFile(entry);
        CHECK(instance.Open(entry, kReadPermission, kNormalBehavior));
        // An entry left open keeps its data alive past the file system.
        instance.Close(entry);
    }

    TEST_FIXTURE(Fixture, Open_CanOpenNonExistingFileForReadingAndWriting)
    {
        FileEntryData entry("test");
        CHECK(instance.Open(entry, kReadWritePermission, kNormalBehavior));
        // An entry left open keeps its data alive past the file system.
        instance.Close(entry);
    }

    TEST_FIXTURE(Fixture, Open_CanOpenExistingFileForReadingAndWriting)
    {
        FileEntryData entry("test");
        instance.CreateAsFile(entry);
        CHECK(instance.Open(entry, kReadWritePermission, kNormalBehavior));
        // An entry left open keeps its data alive past the file system.
        instance.Close(entry);
    }

    TEST_FIXTURE(Fixture, CanReadAndWriteFile)
    {
        FileEntryData entry("test.dat");
        instance.Open(entry, kReadWritePermission, kNormalBehavior);
        size_t bytesWritten = 0;
        CHECK(instance.Write(entry, testData.size(), testData.data(), &bytesWritten));
        CHECK_EQUAL(testData.size(), bytesWritten);
        CHECK_EQUAL(testData.size(), instance.Size(entry));
        instance.Seek(entry, 0, kBeginning);
        dynamic_array<uint8_t> buffer(testData.size(), kMemDynamicArray);
        size_t bytesRead = 0;
        CHECK(instance.Read(entry, testData.size(), buffer.data(), &bytesRead));
        CHECK_EQUAL(testData.size(), bytesRead);
        CHECK(memcmp(testData.data(), buffer.data(), testData.size()) == 0);
        // An entry left open keeps its data alive past the file system.
        instance.Close(entry);
    }

    TEST_FIXTURE(Fixture, Copy_FailsIfSourceDoesNotExist)
    {
        FileEntryData source("source");
        FileEntryData destination("destination");
        CHECK(!instance.Copy(source, destination));
        CHECK(!instance.Exists(destination));
        CHECK(!instance.Exists(source));
    }

    TEST_FIXTURE(Fixture, Copy_FailsIfSourceIsADirectory)
    {
        FileEntryData source("source");
        FileEntryData destination("destination");
        instance.CreateAsDir(source);
        CHECK(!instance.Copy(source, destination));
        CHECK(!instance.Exists(destination));
    }

    TEST_FIXTURE(Fixture, Copy_FailsIfSourceIsCurrentlyBeingWrittenTo)
    {
        FileEntryData source("source");
        FileEntryData destination("destination");
        instance.Open(source, kWritePermission, kNormalBehavior);
        CHECK(!instance.Copy(source, destination));
        CHECK(!instance.Exists(destination));
        // An entry left open keeps its data alive past the file system.
        instance.Close(source);
    }

    TEST_FIXTURE(Fixture, Copy_CanCopyEmptyFile)
    {
        FileEntryData source("source");
        FileEntryData destination("destination");
        instance.CreateAsFile(source);
        CHECK(instance.Copy(source, destination));
        CHECK(instance.Exists(destination));
        CHECK_EQUAL(0, instance.Size(destination));
    }

    TEST_FIXTURE(Fixture, Copy_WritingToDestinationAfterCopying_DoesNotAffectSource)
    {
        FileEntryData source("source.dat");
        FileEntryData destination("destination.dat");
        WriteTestData(source);
        instance.Copy(source, destination);
        instance.Open(destination, kWritePermission, kNormalBehavior);
        instance.Write(destination, 4, "test", nullptr);
        CheckFileContents(source);
        // An entry left open keeps its data alive past the file system.
        instance.Close(destination);
    }

    TEST_FIXTURE(Fixture, Copy_CanCopyWithinSameFileSystem)
    {
        FileEntryData source("source.dat");
        FileEntryData destination("destination.dat");
        WriteTestData(source);
        CHECK(instance.Copy(source, destination));
        CheckFileContents(destination);
    }

    TEST_FIXTURE(Fixture, AtomicMove_CanMoveDirectory_IfTargetDoesNotExist)
    {
        FileEntryData from("From");
        FileEntryData fromChild("From/Child");
        FileEntryData to("To");
        FileEntryData toChild("To/Child");
        instance.CreateAsDir(from);
        instance.CreateAsFile(fromChild);
        CHECK(instance.AtomicMove(from, to));
        CHECK(instance.Exists(to));
        CHECK(instance.IsDir(to));
        CHECK(instance.Exists(toChild));
        CHECK(!instance.Exists(from));
        CHECK(!instance.Exists(fromChild));
    }

    TEST_FIXTURE(Fixture, SetFlags_FailsIfFileDoesNotExist)
    {
        FileEntryData entry("test.dat");
        CHECK(!instance.SetFlags(entry, kAllFileFlags, kFileFlagHidden));
    }

    TEST_FIXTURE(Fixture, CanHideFileUsingSetFlags)
    {
        FileEntryData entry("test.dat");
        instance.CreateAsFile(entry);
        CHECK(instance.SetFlags(entry, kAllFileFlags, kFileFlagHidden));
        CHECK(instance.IsHidden(entry));
        instance.SetFlags(entry, kFileFlagHidden, 0);
        CHECK(!instance.IsHidden(entry));
    }

    TEST_FIXTURE(Fixture, Enumerate_PreservesCase)
    {
        FileEntryData entry("TestFile");
        instance.CreateAsFile(entry);
        dynamic_block_array<FileEntryInfo, 32> files(kMemDynamicArray);
        instance.Enumerate("", &files, false, NULL, kEnumerateAll);
        CHECK_EQUAL(1, files.size());
        CHECK_EQUAL("TestFile", files[0].path);
    }

    TEST_FIXTURE(Fixture, Enumerate_WithDirectory_AndNonRecursive_ReturnsOnlyEntriesDirectlyInDirectory)
    {
        FileEntryData test("test");
        FileEntryData testFile("test/testfile");
        FileEntryData testFolder("test/testfolder");
        FileEntryData testFolderFile("test/testfolder/testfile");
        FileEntryData testDat("test.dat");
        instance.CreateAsDir(test);
        instance.CreateAsFile(testFile);
        instance.CreateAsDir(testFolder);
        instance.CreateAsFile(testFolderFile);
        instance.CreateAsFile(testDat);
        dynamic_block_array<FileEntryInfo, 32> files(kMemDynamicArray);
        CHECK(instance.Enumerate("test", &files, false, NULL, kEnumerateAll));
        CHECK_EQUAL(2, files.size());
        CHECK_EQUAL("test/testfile", files[0].path);
        CHECK_EQUAL("test/testfolder", files[1].path);
        CHECK(!files[0].m_isDir);
        CHECK(!files[0].m_isHidden);
        CHECK(!files[0].m_isSymLink);
        CHECK(files[1].m_isDir);
        CHECK(!files[1].m_isHidden);
        CHECK(!files[1].m_isSymLink);
    }

    TEST_FIXTURE(Fixture, Enumerate_WithDirectory_RecursiveAndOnlyFiles_IncludesContentsFromSubdirectories)
    {
        FileEntryData test("test");
        FileEntryData testFolder("test/testfolder");
        FileEntryData testFolderFile("test/testfolder/testfile");
        instance.CreateAsDir(test);
        instance.CreateAsDir(testFolder);
        instance.CreateAsFile(testFolderFile);
        dynamic_block_array<FileEntryInfo, 32> files(kMemDynamicArray);
        instance.Enumerate("test", &files, true, NULL, FileEnumerationFlag(20));
        CHECK_EQUAL(1, files.size());
        CHECK_EQUAL("test/testfolder/testfile", files[0].path);
    }
}
