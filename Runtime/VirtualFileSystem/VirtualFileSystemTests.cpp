#include "Runtime/Testing/TestAttributes.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/OzmarGUID.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/dynamic_array.h"
#include "Runtime/VirtualFileSystem/ApplicationFolders.h"
#include "Runtime/VirtualFileSystem/FileAccessor.h"
#include "Runtime/VirtualFileSystem/FileEntryInfo.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Runtime/VirtualFileSystem/FileSystemEntry.h"
#include "Runtime/VirtualFileSystem/FileSystemEnumerator.h"
#include "Runtime/VirtualFileSystem/HandlerChain.h"
#include "Runtime/VirtualFileSystem/MemoryFileSystem/MemoryFileSystem.h"

#include <float.h>
#include <stdio.h>
#include <string.h>

INTEGRATION_TEST_SUITE(VirtualFileSystemBase)
{
    TEST(Constructor_WithStringInput_ReturnsCorrectPath)
    {
        const core::string folder = GetUserAppDataFolder();
        FileSystemEntry entry(folder.c_str());
        CHECK_EQUAL(folder, core::string(entry.Path()));
    }

    TEST(CopyConstructor_ReturnsCorrectPath)
    {
        const core::string folder = GetUserAppDataFolder();
        FileSystemEntry currentFolder(folder.c_str());
        FileSystemEntry copyWithConstructor(currentFolder);
        FileSystemEntry copyWithEqual;
        copyWithEqual = currentFolder;
        CHECK_EQUAL(folder, core::string(currentFolder.Path()));
        CHECK_EQUAL(folder, core::string(copyWithConstructor.Path()));
        CHECK_EQUAL(folder, core::string(copyWithEqual.Path()));
        CHECK(currentFolder == copyWithConstructor);
        CHECK(currentFolder == copyWithEqual);
        CHECK(copyWithConstructor == copyWithEqual);
    }

    TEST(GetAvailableDiskSpace_EmptyPath_ReturnsFalseAndUnchangedOutParam)
    {
        uint64_t bytes = 0;
        CHECK(!GetFileSystem().GetAvailableDiskSpace("", bytes));
        CHECK_EQUAL(0u, bytes);
        bytes = 123;
        CHECK(!GetFileSystem().GetAvailableDiskSpace("", bytes));
        CHECK_EQUAL(123u, bytes);
    }

    TEST(GetAvailableDiskSpace_CanQueryDiskSpaceWithUserAppDataFolder)
    {
        uint64_t bytes = 0;
        CHECK(GetFileSystem().GetAvailableDiskSpace(GetUserAppDataFolder().c_str(), bytes));
    }

    TEST(CreatePath_WithValidName_CreatesFolder)
    {
        FileSystemEntry entry(AppendPathName(GetUserAppCacheFolder(), "CreatePathTestFolder").c_str());
        GetFileSystem().CreatePath(entry.Path());
        const bool folderExists = entry.Exists();
        entry.Delete(false);
        CHECK(folderExists);
    }

    TEST(Exists_ForUserAppDataFolder_ReturnsTrue)
    {
        FileSystemEntry entry(GetUserAppDataFolder().c_str());
        CHECK(entry.Exists());
        CHECK(entry.IsDir());
    }

    TEST(Exists_ForNonexistantFolder_ReturnsFalse)
    {
        FileSystemEntry entry((GetUserAppDataFolder() + "/NoSuchFolder").c_str());
        CHECK(!entry.Exists());
    }

    TEST(Exists_WithFolderWithInvalidName_ReturnsFalse)
    {
        FileSystemEntry entry((GetUserAppDataFolder() + "/:*?\"\\<>|").c_str());
        CHECK(!entry.Exists());
    }

    TEST(Delete_RemovesEmptyFolder)
    {
        FileSystemEntry recursive((GetUserAppDataFolder() + "/DeleteRecursivelyTestFolder").c_str());
        FileSystemEntry notRecursive((GetUserAppDataFolder() + "/DeleteNotRecursivelyTestFolder").c_str());
        GetFileSystem().CreatePath(recursive.Path());
        GetFileSystem().CreatePath(notRecursive.Path());
        recursive.Delete(true);
        notRecursive.Delete(false);
        CHECK(!recursive.Exists());
        CHECK(!notRecursive.Exists());
    }
}

INTEGRATION_TEST_SUITE(VirtualFileSystem)
{
    static const float kPattern[5] = { -FLT_MAX, -1.0f, 0.0f, 42.0f, FLT_MAX };
    static const size_t kPatternSize = sizeof(kPattern);

    struct VirtualFileSystemFixture
    {
        core::string m_RootPath;

        VirtualFileSystemFixture()
            : m_RootPath(kMemString)
        {
            OzmarGUID guid;
            guid.Init();
            m_RootPath = AppendPathName(GetUserAppCacheFolder(), GUIDToString(guid));
            FileSystemEntry root(m_RootPath.c_str());
            GetFileSystem().CreatePath(root.Path());
        }

        ~VirtualFileSystemFixture()
        {
            FileSystemEntry root(m_RootPath.c_str());
            root.Delete(true);
        }

        FileSystemEntry CreateFileSystemEntry(const char* relativePath)
        {
            return FileSystemEntry(AppendPathName(m_RootPath, relativePath).c_str());
        }

        size_t WritePattern(FileAccessor& accessor, FileSystemEntry& entry)
        {
            size_t written = 0;
            if (accessor.Open(entry, kWritePermission, kNormalBehavior))
                accessor.Write(kPatternSize, kPattern, &written);
            accessor.Close();
            return written;
        }

        size_t CreateFoldersWithFiles(bool writeContent)
        {
            static const char* const kFolders[] = { "EmptyFolder", "OneFile", "TwoFilesFolder" };
            static const char* const kFiles[] = { "root.txt", "OneFile/file.txt", "TwoFilesFolder/first.ext", "TwoFilesFolder/second.ext" };
            for (const char* folder : kFolders)
                CreateFileSystemEntry(folder).CreateAsDir();
            for (const char* file : kFiles)
                CreateFileSystemEntry(file).CreateAsFile();
            size_t total = 0;
            if (writeContent)
            {
                FileAccessor accessor;
                for (const char* file : kFiles)
                {
                    FileSystemEntry entry = CreateFileSystemEntry(file);
                    total += WritePattern(accessor, entry);
                }
            }
            return total;
        }

        void CreateNestedFoldersWithFiles()
        {
            static const char* const kFolders[] = { "EmptyFolder", "OneFile", "OneFile/TwoFilesFolder" };
            static const char* const kFiles[] = { "root.txt", "OneFile/file.txt", "OneFile/TwoFilesFolder/first.ext", "OneFile/TwoFilesFolder/second.ext" };
            for (const char* folder : kFolders)
                CreateFileSystemEntry(folder).CreateAsDir();
            for (const char* file : kFiles)
                CreateFileSystemEntry(file).CreateAsFile();
        }

        static bool CountHits(FileEntryInfo&, void* userData)
        {
            ++*static_cast<int*>(userData);
            return true;
        }

        int Count(const char* folder, FileEnumerationFlag flags)
        {
            FileSystemEnumerator enumerator;
            enumerator.Mount(folder, nullptr);
            int counter = 0;
            enumerator.Enumerate(CountHits, &counter, flags);
            return counter;
        }
    };

    TEST_FIXTURE(VirtualFileSystemFixture, CreateAsDir_WithValidName_ReturnsTrueAndCreatesDirectory)
    {
        FileSystemEntry dir1 = CreateFileSystemEntry("Dir1");
        CHECK(dir1.CreateAsDir());
        CHECK(dir1.Exists());
        CHECK(dir1.IsDir());
        FileSystemEntry dir2 = CreateFileSystemEntry("Dir1/Dir2");
        CHECK(dir2.CreateAsDir());
        CHECK(dir2.Exists());
        CHECK(dir2.IsDir());
    }

    TEST_FIXTURE(VirtualFileSystemFixture, CreateAsDir_WhenDirectoryExists_ReturnsFalse)
    {
        FileSystemEntry entry = CreateFileSystemEntry("TestDir");
        entry.CreateAsDir();
        CHECK(entry.Exists());
        CHECK(!entry.CreateAsDir());
    }

    TEST_FIXTURE(VirtualFileSystemFixture, CreateAsDir_WhenFileExists_ReturnsFalse)
    {
        FileSystemEntry entry = CreateFileSystemEntry("TestDir");
        entry.CreateAsFile();
        CHECK(entry.Exists());
        CHECK(!entry.CreateAsDir());
    }

    TEST_FIXTURE_WITH_ATTRIBUTES(VirtualFileSystemFixture, CreateAsDir_WhenDirectoryExists_ReturnsFalseAndErrorCode, TestAttributes::NotYetImplemented("963080, 963081, 963082"))
    {
        FileSystemEntry entry = CreateFileSystemEntry("TestDir");
        entry.CreateAsDir();
        CHECK(entry.Exists());
        CHECK(!entry.CreateAsDir());
        CHECK_EQUAL(7u, entry.LastError());
    }

    TEST_FIXTURE(VirtualFileSystemFixture, CreateAsFile_WithValidName_CreatesFile)
    {
        FileSystemEntry entry = CreateFileSystemEntry("file.ext");
        entry.CreateAsFile();
        CHECK(entry.Exists());
    }

    TEST_FIXTURE(VirtualFileSystemFixture, Lock_TheSameFileTwiceWithExclusivePermissions_Fails_Then_Unlock_Succeeds)
    {
        FileSystemEntry file0 = CreateFileSystemEntry("lockfile.ext");
        file0.CreateAsFile();
        FileSystemEntry file1 = CreateFileSystemEntry("lockfile.ext");
        CHECK(file0.Exists());
        CHECK(file0.Lock(kExclusive));
        CHECK(!file1.Lock(kExclusive));
        CHECK(file0.Lock(kNoLock));
    }

    TEST_FIXTURE(VirtualFileSystemFixture, Lock_ReturnsAndAccessorWhichCanWriteToTheFile_Successfully)
    {
        FileSystemEntry entry = CreateFileSystemEntry("otherlockfile.ext");
        entry.CreateAsFile();
        CHECK(entry.Exists());
        FileAccessor exclusiveAccessor;
        CHECK(entry.Lock(kExclusive, &exclusiveAccessor));
        size_t written = 0;
        const bool successWrite = exclusiveAccessor.Write(kPatternSize, kPattern, &written);
        CHECK(successWrite);
        CHECK_EQUAL(kPatternSize, written);
        CHECK(exclusiveAccessor.Close());
        CHECK(entry.Lock(kNoLock));
    }

    TEST_FIXTURE(VirtualFileSystemFixture, Parent_ReturnsAFileSystemEntry_WhichIsValid)
    {
        FileSystemEntry file = CreateFileSystemEntry("someFile.ext");
        file.CreateAsFile();
        CHECK(file.Exists());
        FileSystemEntry parent;
        file.Parent(&parent);
        CHECK(parent.IsDir());
    }

    TEST_FIXTURE(VirtualFileSystemFixture, CreateAsFile_WithAcceptablyLongName_CreatesFile)
    {
        const core::string name(128, 'A');
        FileSystemEntry entry = CreateFileSystemEntry(name.c_str());
        entry.CreateAsFile();
        CHECK(entry.Exists());
    }

    TEST_FIXTURE(VirtualFileSystemFixture, Delete_RemovesEmptyFile)
    {
        FileSystemEntry entry = CreateFileSystemEntry("testFile.ext");
        entry.CreateAsFile();
        entry.Delete(false);
        CHECK(!entry.Exists());
    }

    TEST_FIXTURE(VirtualFileSystemFixture, Write_ToLocalFile_SizeOnDiskMatch)
    {
        FileSystemEntry entry = CreateFileSystemEntry("testFile.ext");
        entry.CreateAsFile();
        FileAccessor writer;
        size_t written = 0;
        writer.Open(entry, kWritePermission, kNormalBehavior);
        const bool success = writer.Write(kPatternSize, kPattern, &written);
        writer.Close();
        CHECK(success);
        CHECK_EQUAL(kPatternSize, entry.Size());
        CHECK_EQUAL(kPatternSize, written);
    }

    TEST_FIXTURE(VirtualFileSystemFixture, Write_ToLocalFile_ReadValuesMatch)
    {
        FileSystemEntry entry = CreateFileSystemEntry("testFile.ext");
        entry.CreateAsFile();
        FileAccessor writer;
        size_t count = 0;
        writer.Open(entry, kWritePermission, kNormalBehavior);
        const bool success = writer.Write(kPatternSize, kPattern, &count);
        writer.Close();
        CHECK(success);
        FileAccessor reader;
        float values[5] = { 0, 0, 0, 0, 0 };
        reader.Open(entry, kReadPermission, kNormalBehavior);
        reader.Read(kPatternSize, values, &count);
        reader.Close();
        CHECK_EQUAL(kPatternSize, count);
        CHECK_ARRAY_EQUAL(kPattern, values, 5);
    }

    TEST_FIXTURE(VirtualFileSystemFixture, Read_SequentialConcurrentReadingFromTheSameFileWithTwoReaders_Successful)
    {
        FileSystemEntry entry = CreateFileSystemEntry("testFile.ext");
        entry.CreateAsFile();
        FileAccessor writer;
        WritePattern(writer, entry);
        FileAccessor readerA;
        FileAccessor readerB;
        CHECK(readerA.Open(entry, kReadPermission, kNormalBehavior));
        CHECK(readerB.Open(entry, kReadPermission, kNormalBehavior));
        FileAccessor* const order[4] = { &readerA, &readerB, &readerA, &readerB };
        for (FileAccessor* reader : order)
        {
            unsigned char byte = 0;
            size_t read = 0;
            CHECK(reader->Read(1, &byte, &read));
            CHECK_EQUAL(1u, read);
        }
        readerA.Close();
        readerB.Close();
    }

    TEST_FIXTURE(VirtualFileSystemFixture, CopyTo_ForExistingFile_CreatesCopy)
    {
        FileSystemEntry source = CreateFileSystemEntry("testFile.ext");
        source.CreateAsFile();
        FileSystemEntry destination = CreateFileSystemEntry("testFileCopy.ext");
        const bool existedBefore = destination.Exists();
        source.CopyTo(destination, kDeleteDestinationFirst);
        CHECK(!existedBefore);
        CHECK(destination.Exists());
    }

    TEST_FIXTURE(VirtualFileSystemFixture, CopyTo_CopiesFullNestedDirectoryAndFileHierarchy)
    {
        CreateFileSystemEntry("TestFolder").CreateAsDir();
        CreateFileSystemEntry("TestFolder/testFile.ext").CreateAsFile();
        CreateFileSystemEntry("TestFolder/Nested").CreateAsDir();
        CreateFileSystemEntry("TestFolder/Nested/nestedFile.ext").CreateAsFile();
        FileSystemEntry source = CreateFileSystemEntry("TestFolder");
        FileSystemEntry destination = CreateFileSystemEntry("TestFolderCopy");
        source.CopyTo(destination, kDeleteDestinationFirst);
        CHECK(destination.Exists());
        CHECK(destination.IsDir());
        FileSystemEntry file = CreateFileSystemEntry("TestFolderCopy/testFile.ext");
        CHECK(file.Exists());
        CHECK(!file.IsDir());
        FileSystemEntry nested = CreateFileSystemEntry("TestFolderCopy/Nested");
        CHECK(nested.Exists());
        CHECK(nested.IsDir());
        FileSystemEntry nestedFile = CreateFileSystemEntry("TestFolderCopy/Nested/nestedFile.ext");
        CHECK(nestedFile.Exists());
        CHECK(!nestedFile.IsDir());
    }

    TEST_FIXTURE(VirtualFileSystemFixture, Move_AFile_Successfully)
    {
        FileSystemEntry source = CreateFileSystemEntry("sourceFile.ext");
        source.CreateAsFile();
        FileSystemEntry destination = CreateFileSystemEntry("destinationFile.ext");
        CHECK(source.Exists());
        CHECK(!destination.Exists());
        source.Move(destination, kKeepBackupOfDestination);
        CHECK(!source.Exists());
        CHECK(destination.Exists());
    }

    TEST_FIXTURE(VirtualFileSystemFixture, Move_ADirectoryContainingFiles_Successfully)
    {
        const int cNbFilesToCreate = 10;
        FileSystemEntry parent = CreateFileSystemEntry("parentDirectory");
        FileSystemEntry source = CreateFileSystemEntry("parentDirectory/sourceDir");
        parent.CreateAsDir();
        source.CreateAsDir();
        for (int j = 0; j < cNbFilesToCreate; ++j)
        {
            char name[64];
            snprintf(name, sizeof(name), "parentDirectory/sourceDir/file%d.ext", j);
            CreateFileSystemEntry(name).CreateAsFile();
        }
        CHECK(parent.Exists());
        CHECK(parent.IsDir());
        CHECK(source.Exists());
        CHECK(source.IsDir());
        FileSystemEnumerator enumerator;
        enumerator.Mount(source.Path(), nullptr);
        int nbFilesFound = 0;
        enumerator.Enumerate(CountHits, &nbFilesFound, kEnumerateAll);
        CHECK(nbFilesFound == cNbFilesToCreate);

        FileSystemEntry target = CreateFileSystemEntry("parentDirectory/targetDir");
        source.Move(target, kKeepBackupOfDestination);
        CHECK(!source.Exists());
        CHECK(target.Exists());
        enumerator.Clear();
        enumerator.Mount(target.Path(), nullptr);
        nbFilesFound = 0;
        enumerator.Enumerate(CountHits, &nbFilesFound, kEnumerateAll);
        CHECK(nbFilesFound == cNbFilesToCreate);
        parent.Delete(true);
        CHECK(!parent.Exists());
    }

    TEST_FIXTURE(VirtualFileSystemFixture, Move_AFileToAnotherCase_Successfully)
    {
        FileSystemEntry source = CreateFileSystemEntry("sourceFile.ext");
        FileSystemEntry destination = CreateFileSystemEntry("SourceFile.ext");
        source.CreateAsFile();
        const bool fileMoved = source.Move(destination, kKeepBackupOfDestination);
        CHECK(fileMoved);
        CHECK(destination.Exists());
    }

    TEST_FIXTURE(VirtualFileSystemFixture, Move_ADirectoryToAnotherCase_Successfully)
    {
        FileSystemEntry source = CreateFileSystemEntry("directory");
        FileSystemEntry destination = CreateFileSystemEntry("Directory");
        source.CreateAsDir();
        const bool success = source.Move(destination, kKeepBackupOfDestination);
        CHECK(success);
        CHECK(destination.Exists());
    }

    TEST_FIXTURE(VirtualFileSystemFixture, Move_FilesAndDirectoriesBetween2IncompatibleFileSystems_Successfully)
    {
        const int cNbFilesToCreate = 10;
        GetFileSystem().MountMemoryFileSystem();
        FileSystemEntry memoryParent("mem://parentDirectory");
        memoryParent.CreateAsDir();
        CHECK(memoryParent.Exists());
        CHECK(memoryParent.IsDir());
        FileSystemEntry parent = CreateFileSystemEntry("parentDirectory");
        FileSystemEntry source = CreateFileSystemEntry("parentDirectory/sourceDir");
        parent.CreateAsDir();
        source.CreateAsDir();
        dynamic_array<unsigned char> buffer(kMemTempAlloc);
        buffer.resize_uninitialized(1024);
        for (int j = 0; j < cNbFilesToCreate; ++j)
        {
            char name[64];
            snprintf(name, sizeof(name), "parentDirectory/sourceDir/file%d.ext", j);
            FileSystemEntry file = CreateFileSystemEntry(name);
            file.CreateAsFile();
            FileAccessor accessor;
            CHECK(accessor.Open(file, kWritePermission, kNormalBehavior));
            if (j % 2 == 1)
            {
                size_t written = 0;
                accessor.Write(buffer.size(), buffer.data(), &written);
                CHECK_EQUAL(buffer.size(), written);
            }
        }
        CHECK(parent.Exists());
        CHECK(parent.IsDir());
        CHECK(source.Exists());
        CHECK(source.IsDir());

        FileSystemEntry target("mem://parentDirectory/target");
        source.Move(target, kKeepBackupOfDestination);
        CHECK(!source.Exists());
        CHECK(target.Exists());
        FileSystemEnumerator enumerator;
        enumerator.Mount(target.Path(), nullptr);
        int nbFilesFound = 0;
        enumerator.Enumerate(CountHits, &nbFilesFound, kEnumerateAll);
        CHECK(nbFilesFound == cNbFilesToCreate);
        GetFileSystem().UnmountMemoryFileSystem();
    }

    TEST_FIXTURE(VirtualFileSystemFixture, CreateAsFile_DefaultIsNotReadOnly)
    {
        FileSystemEntry entry = CreateFileSystemEntry("testReadOnlyFile1");
        entry.CreateAsFile();
        CHECK(!entry.IsReadOnly());
    }

    TEST_FIXTURE(VirtualFileSystemFixture, SetReadOnly_CannotWriteToFile)
    {
        FileSystemEntry entry = CreateFileSystemEntry("testReadOnlyFile2");
        entry.CreateAsFile();
        entry.SetReadOnly(true);
        FileAccessor accessor;
        CHECK(!accessor.Open(entry, kWritePermission, kNormalBehavior));
    }

    TEST_FIXTURE(VirtualFileSystemFixture, SetReadOnly_FileIsWritableAfterUnset)
    {
        FileSystemEntry entry = CreateFileSystemEntry("testReadOnlyFile3");
        entry.CreateAsFile();
        entry.SetReadOnly(true);
        entry.SetReadOnly(false);
        FileAccessor accessor;
        CHECK(accessor.Open(entry, kWritePermission, kNormalBehavior));
    }

    TEST_FIXTURE(VirtualFileSystemFixture, CreateAFolder_DefaultFlags_IsNotReadOnly)
    {
        FileSystemEntry entry("directoryReadOnly1");
        entry.CreateAsDir();
        CHECK(!entry.IsReadOnly());
        // Made relative to the process's folder, outside the fixture's root.
        entry.Delete(false);
    }

    TEST_FIXTURE(VirtualFileSystemFixture, FileSystemEnumeratorEnumerate_EmptyFolders_CountsThem)
    {
        CreateFileSystemEntry("First").CreateAsDir();
        CreateFileSystemEntry("Second").CreateAsDir();
        CreateFileSystemEntry("Third").CreateAsDir();
        CHECK_EQUAL(3, Count(m_RootPath.c_str(), kEnumerateAll));
    }

    TEST_FIXTURE(VirtualFileSystemFixture, FileSystemEnumeratorEnumerate_WithSkipFilesFlagFoldersWithFiles_CountsFolders)
    {
        CreateFoldersWithFiles(true);
        CHECK_EQUAL(3, Count(m_RootPath.c_str(), FileEnumerationFlag(10)));
    }

    TEST_FIXTURE(VirtualFileSystemFixture, FileSystemEnumeratorEnumerate_EmptyNestedFolders_CountsThem)
    {
        CreateFileSystemEntry("First").CreateAsDir();
        CreateFileSystemEntry("Second").CreateAsDir();
        CreateFileSystemEntry("Second/Third").CreateAsDir();
        CHECK_EQUAL(3, Count(m_RootPath.c_str(), kEnumerateAll));
    }

    TEST_FIXTURE(VirtualFileSystemFixture, FileSystemEnumeratorEnumerate_WithSkipFilesFlagNestedFoldersWithFiles_CountsFolders)
    {
        CreateNestedFoldersWithFiles();
        CHECK_EQUAL(3, Count(m_RootPath.c_str(), FileEnumerationFlag(10)));
    }

    TEST_FIXTURE(VirtualFileSystemFixture, FileSystemEnumeratorEnumerate_WithSkipDirectoriesFlagFoldersWithFiles_CountsFiles)
    {
        CreateFoldersWithFiles(false);
        CHECK_EQUAL(1, Count(m_RootPath.c_str(), FileEnumerationFlag(20)));
    }

    TEST_FIXTURE(VirtualFileSystemFixture, FileSystemEnumeratorEnumerate_WithSkipDirectoriesNestedFoldersWithFiles_CountsFilesInRootFolder)
    {
        CreateNestedFoldersWithFiles();
        CHECK_EQUAL(1, Count(m_RootPath.c_str(), FileEnumerationFlag(20)));
    }

    TEST_FIXTURE(VirtualFileSystemFixture, FileSystemEnumeratorEnumerate_WithSkipBlacklist_SkipsEntriesWithNamesFromBlackList)
    {
        static const char* const kFiles[] = { "afile.txt", "__blah.txt", "__blah.txt.tmp", ".ds_store", ".hiddenFile.txt" };
        static const char* const kFolders[] = { "cvs", ".svn", ".git", ".hg" };
        for (const char* file : kFiles)
            CreateFileSystemEntry(file).CreateAsFile();
        for (const char* folder : kFolders)
            CreateFileSystemEntry(folder).CreateAsDir();
        CreateFileSystemEntry("file~").CreateAsFile();
        CreateFileSystemEntry("~/file").CreateAsFile();
        CreateFileSystemEntry("folder~").CreateAsDir();
        CreateFileSystemEntry("folder/~").CreateAsDir();
        CHECK_EQUAL(3, Count(m_RootPath.c_str(), kSkipBlacklisted));
    }

    TEST_FIXTURE(VirtualFileSystemFixture, FileSystemEnumeratorEnumerate_WithSkipTmp_SkipsEntriesWithTmpNames)
    {
        CreateFileSystemEntry("tmp.txt").CreateAsFile();
        CreateFileSystemEntry("blah.txt.tmp").CreateAsFile();
        CreateFileSystemEntry("blah.txt.tMP").CreateAsFile();
        CreateFileSystemEntry("test.tmp").CreateAsDir();
        CHECK_EQUAL(2, Count(m_RootPath.c_str(), kSkipTempFiles));
    }

    TEST_FIXTURE(VirtualFileSystemFixture, Enumerate_ForFolderWithFiles_FindsAllFiles)
    {
        FileSystemEntry folder = CreateFileSystemEntry("TestFolder");
        folder.CreateAsDir();
        bool fileExists = true;
        for (int j = 0; j < 10; ++j)
        {
            char name[64];
            snprintf(name, sizeof(name), "TestFolder/testFile%d.file", j);
            FileSystemEntry file = CreateFileSystemEntry(name);
            file.CreateAsFile();
            fileExists = fileExists && file.Exists();
        }
        CHECK(fileExists);
        CHECK_EQUAL(10, Count(folder.Path(), kEnumerateAll));
    }

    TEST_FIXTURE(VirtualFileSystemFixture, Write_SequentialWritingToFileWithOneWriter)
    {
        FileSystemEntry entry = CreateFileSystemEntry("testFile.data");
        FileAccessor writer;
        writer.Open(entry, kWritePermission, kNormalBehavior);
        size_t first = 0;
        size_t second = 0;
        const bool firstWrite = writer.Write(kPatternSize, kPattern, &first);
        const bool secondWrite = writer.Write(kPatternSize, kPattern, &second);
        const bool closed = writer.Close();
        CHECK(firstWrite);
        CHECK_EQUAL(kPatternSize, first);
        CHECK(secondWrite);
        CHECK_EQUAL(kPatternSize, second);
        CHECK_EQUAL(2 * kPatternSize, entry.Size());
        CHECK(closed);
    }

    TEST_FIXTURE(VirtualFileSystemFixture, Read_SequentialReadingFromFileWithOneReader)
    {
        FileSystemEntry entry = CreateFileSystemEntry("testFile.data");
        FileAccessor writer;
        writer.Open(entry, kWritePermission, kNormalBehavior);
        size_t written = 0;
        writer.Write(kPatternSize, kPattern, &written);
        writer.Write(kPatternSize, kPattern, &written);
        writer.Close();
        FileAccessor reader;
        reader.Open(entry, kReadPermission, kNormalBehavior);
        float first[5] = {};
        float second[5] = {};
        float third[5] = {};
        size_t firstCount = 0;
        size_t secondCount = 0;
        size_t thirdCount = 0;
        const bool firstRead = reader.Read(kPatternSize, first, &firstCount);
        const bool secondRead = reader.Read(kPatternSize, second, &secondCount);
        const bool thirdRead = reader.Read(kPatternSize, third, &thirdCount);
        reader.Close();
        CHECK_ARRAY_EQUAL(kPattern, first, 5);
        CHECK_EQUAL(kPatternSize, written);
        CHECK_EQUAL(kPatternSize, secondCount);
        CHECK_ARRAY_EQUAL(kPattern, second, 5);
        CHECK(firstRead);
        CHECK(secondRead);
        CHECK(!thirdRead);
    }

    TEST_FIXTURE(VirtualFileSystemFixture, HandlerChainWorks)
    {
        const core::string localPath = AppendPathName(GetUserAppCacheFolder(), "someFile.dat");
        FileSystemEntry local(localPath.c_str());
        local.CreateAsFile();
        MemoryFileSystem memory("memory:");
        FileSystemEntry memoryEntry("/bacon.dat", &memory);
        memoryEntry.CreateAsFile();
        CHECK(local.Exists());
        CHECK(memoryEntry.Exists());
        {
            HandlerChain chain;
            chain.First(&memory).Then(GetFileSystem().LocalFileSystem());
            FileSystemEntry checkMemory("/bacon.dat", &chain);
            FileSystemEntry checkLocal(localPath.c_str(), &chain);
            CHECK(checkMemory.Exists());
            CHECK(checkLocal.Exists());
            checkMemory.Delete(false);
            checkLocal.Delete(false);
            CHECK(!checkMemory.Exists());
            CHECK(!checkLocal.Exists());
        }
    }
}
