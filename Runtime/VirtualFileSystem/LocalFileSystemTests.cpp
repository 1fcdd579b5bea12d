#include "Runtime/Core/Containers/hash_set.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Threads/CurrentThread.h"
#include "Runtime/Utilities/DateTime.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/dynamic_array.h"
#include "Runtime/Utilities/dynamic_block_array.h"
#include "Runtime/VirtualFileSystem/ApplicationFolders.h"
#include "Runtime/VirtualFileSystem/FileEntryInfo.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Runtime/VirtualFileSystem/FileSystemEntry.h"
#include "Runtime/VirtualFileSystem/FileSystemHandler.h"

#include <errno.h>
#include <string.h>
#include <sys/stat.h>

// A failure with its own text, at the line that reports it.
#define REPORT_FAILURE(text) UNITTEST_CURRENT_RESULTS().OnTestFailure(UNITTEST_CHECK_DETAILS(), (text))

INTEGRATION_TEST_SUITE(LocalFileSystem)
{
    typedef core::hash_set<FileEntryInfo> FileEntryInfoSet;

    struct Fixture
    {
        FileSystemHandler* fsHandler;
        core::string testFolderName;

        Fixture()
            : fsHandler(GetFileSystem().LocalFileSystem())
            , testFolderName("CreatePathTestFolder", kMemString)
        {
        }

        ~Fixture()
        {
            FileEntryData* const record = MakeAndInitEntry(nullptr, testFolderName.c_str(), false);
            fsHandler->Delete(*record, true);
            delete record;
        }

        // Absolute path under the base folder (or the parent), bound to the local handler.
        FileEntryData* MakeAndInitEntry(const FileEntryData* parent, const char* name, bool addExtension)
        {
            FileEntryData* const record = new FileEntryData();
            core::string path = parent != nullptr ? core::string(parent->path) : GetTemporaryCachePathApplicationSpecific();
            if (name != nullptr)
            {
                path = AppendPathName(path, name);
                if (addExtension)
                    path.append(".xcr");
            }
            record->SetPath(path.c_str(), path.size());
            fsHandler->InitializeFileEntry(*record);
            return record;
        }

        size_t WriteToFileEntry(FileEntryData& file, const void* dataIn, size_t writeSize)
        {
            size_t actual = 0;
            CHECK(fsHandler->Open(file, kWritePermission, kNormalBehavior));
            CHECK(fsHandler->Write(file, writeSize, dataIn, &actual));
            CHECK(fsHandler->Close(file));
            return actual;
        }

        void ReadFromFileEntry(FileEntryData& file, void* dataOut, size_t readSize)
        {
            size_t actual = 0;
            CHECK(fsHandler->Open(file, kReadPermission, kNormalBehavior));
            CHECK(fsHandler->Read(file, readSize, dataOut, &actual));
            CHECK(fsHandler->Close(file));
        }

        void CreateSimpleFolderStructure(FileEntryData*& folder, FileEntryData*& file, const FileEntryData* parent, const char* folderName, const char* fileName)
        {
            folder = MakeAndInitEntry(parent, folderName != nullptr ? folderName : testFolderName.c_str(), false);
            file = MakeAndInitEntry(folder, fileName != nullptr ? fileName : "test_file", true);
            FileSystemEntry(*folder).Delete(true);
            const bool createDirSuccess = fsHandler->CreateAsDir(*folder);
            CHECK(createDirSuccess);
            const bool createFileSuccess = fsHandler->CreateAsFile(*file);
            CHECK(createFileSuccess);
        }

        FileEntryInfoSet CreateFolderStructure(FileEntryData& parent)
        {
            CHECK(fsHandler->Exists(parent));
            CHECK(fsHandler->IsDir(parent));
            struct Row
            {
                int folder; // index of the row it lies in; -1 for the parent
                const char* name;
                bool isDir;
            };
            static const Row kRows[] = {
                { -1, "dir1", true }, { 0, "dir2", true }, { 1, "dir3", true }, { 2, "file1_dir3.xcr", false },
                { 2, "file2_dir3.xcr", false }, { 1, "file1_dir2.xcr", false }, { 0, "file1_dir1.xcr", false },
            };
            dynamic_array<FileEntryData*> records(kMemDynamicArray);
            records.reserve(7);
            for (const Row& row : kRows)
            {
                FileEntryData* const record = MakeAndInitEntry(row.folder < 0 ? &parent : records[row.folder], row.name, false);
                records.push_back(record);
                if (row.isDir)
                    fsHandler->CreateAsDir(*record);
                else
                    fsHandler->CreateAsFile(*record);
            }
            FileEntryInfoSet result(kMemHashMap);
            for (FileEntryData* record : records)
            {
                FileEntryInfo info;
                info.SetPath(record->path);
                info.m_isDir = fsHandler->IsDir(*record);
                info.m_isHidden = fsHandler->IsHidden(*record);
                info.m_isSymLink = fsHandler->IsSymLink(*record);
                info.lastModified = fsHandler->LastModified(*record);
                fsHandler->HasFastHash(*record, info.hash);
                info.guid = fsHandler->GetAssetGUID(*record);
                if (result.find(info) == result.end())
                    result.insert(info);
                delete record;
            }
            return result;
        }
    };

    static const unsigned char kInput[3] = { 120, 121, 122 };

    TEST(InitializeFileEntry_InitializedEntryHasCorrectHandlers)
    {
        FileSystemHandler* const handler = GetFileSystem().LocalFileSystem();
        FileEntryData entry;
        handler->InitializeFileEntry(entry);
        CHECK_EQUAL(static_cast<void*>(handler), static_cast<void*>(entry.entryHandler));
        CHECK_EQUAL(static_cast<void*>(handler), static_cast<void*>(entry.accessorHandler));
    }

    TEST_FIXTURE(Fixture, Exists_ReturnsTrueForExistingFolder)
    {
        FileEntryData* const entry = MakeAndInitEntry(nullptr, nullptr, false);
        CHECK(fsHandler->Exists(*entry));
        delete entry;
    }

    TEST_FIXTURE(Fixture, Exists_ReturnsFalseForNonExistentFolder)
    {
        FileEntryData* const entry = MakeAndInitEntry(nullptr, "TheCakeIsALie", false);
        CHECK(!fsHandler->Exists(*entry));
        delete entry;
    }

    TEST_FIXTURE(Fixture, Delete_ReturnsFalseForNonExistentFolder)
    {
        FileEntryData* const entry = MakeAndInitEntry(nullptr, "TheCakeIsALie", false);
        CHECK(!fsHandler->Delete(*entry, false));
        delete entry;
    }

    TEST_FIXTURE(Fixture, CreateAsDir_CreatesFolderOnDisk)
    {
        FileEntryData* const entry = MakeAndInitEntry(nullptr, testFolderName.c_str(), false);
        CHECK(fsHandler->CreateAsDir(*entry));
        CHECK(fsHandler->Exists(*entry));
        CHECK(fsHandler->IsDir(*entry));
        delete entry;
    }

    TEST_FIXTURE(Fixture, Delete_FolderNoLongerExistsOnDisk)
    {
        FileEntryData* const entry = MakeAndInitEntry(nullptr, testFolderName.c_str(), false);
        fsHandler->CreateAsDir(*entry);
        CHECK(fsHandler->Delete(*entry, false));
        CHECK(!fsHandler->Exists(*entry));
        delete entry;
    }

    TEST_FIXTURE(Fixture, IsDir_ReturnsTrueForUserAppDataFolder)
    {
        FileEntryData* const entry = MakeAndInitEntry(nullptr, nullptr, false);
        CHECK(fsHandler->IsDir(*entry));
        delete entry;
    }

    TEST_FIXTURE(Fixture, IsDir_ReturnsFalseForFilePath)
    {
        FileEntryData* const entry = MakeAndInitEntry(nullptr, "test_file", true);
        CHECK(!fsHandler->IsDir(*entry));
        delete entry;
    }

    TEST_FIXTURE(Fixture, CreateAsFile_CreatesFileOnDisk)
    {
        FileEntryData* const folder = MakeAndInitEntry(nullptr, testFolderName.c_str(), false);
        FileEntryData* const file = MakeAndInitEntry(folder, "test_file", true);
        CHECK(fsHandler->CreateAsDir(*folder));
        CHECK(fsHandler->CreateAsFile(*file));
        CHECK(fsHandler->Exists(*file));
        CHECK(!fsHandler->IsDir(*file));
        delete file;
        delete folder;
    }

    TEST_FIXTURE(Fixture, Delete_FilerNoLongerExistsOnDisk)
    {
        FileEntryData* folder;
        FileEntryData* file;
        CreateSimpleFolderStructure(folder, file, nullptr, nullptr, nullptr);
        CHECK(fsHandler->Delete(*file, false));
        CHECK(!fsHandler->Exists(*file));
        delete file;
        delete folder;
    }

    TEST_FIXTURE(Fixture, Delete_FilesAndFoldersAreDeletedRecursively)
    {
        FileEntryData* const root = MakeAndInitEntry(nullptr, testFolderName.c_str(), false);
        fsHandler->CreateAsDir(*root);
        CreateFolderStructure(*root);
        CHECK(fsHandler->Delete(*root, true));
        CHECK(!fsHandler->Exists(*root));
        delete root;
    }

    TEST_FIXTURE(Fixture, Parent_ReturnsPathToFilesParentFolder)
    {
        FileEntryData* const folder = MakeAndInitEntry(nullptr, testFolderName.c_str(), false);
        FileEntryData* const file = MakeAndInitEntry(folder, "test_file", true);
        core::string parentPath;
        CHECK(fsHandler->Parent(*file, parentPath));
        CHECK_EQUAL(folder->path, parentPath);
        delete file;
        delete folder;
    }

    TEST_FIXTURE(Fixture, Filename_ReturnsTheFilenameAndExtensionFromProvidedPath)
    {
        FileEntryData* const entry = MakeAndInitEntry(nullptr, "test_file", true);
        CHECK_EQUAL("test_file.xcr", core::string(fsHandler->Filename(*entry)));
        delete entry;
    }

    TEST_FIXTURE(Fixture, SetReadOnly_AfterFlagsAreSetFolderBecomesReadOnly)
    {
        FileEntryData* const entry = MakeAndInitEntry(nullptr, testFolderName.c_str(), false);
        fsHandler->CreateAsDir(*entry);
        CHECK(fsHandler->IsDir(*entry));
        CHECK(fsHandler->SetReadOnly(*entry, true));
        CHECK(fsHandler->IsReadOnly(*entry));
        delete entry;
    }

    TEST_FIXTURE(Fixture, SetReadOnly_AfterFlagsAreSetFileBecomesReadOnly)
    {
        FileEntryData* folder;
        FileEntryData* file;
        CreateSimpleFolderStructure(folder, file, nullptr, nullptr, nullptr);
        CHECK(!fsHandler->IsDir(*file));
        CHECK(fsHandler->SetReadOnly(*file, true));
        CHECK(fsHandler->IsReadOnly(*file));
        delete file;
        delete folder;
    }

    TEST_FIXTURE(Fixture, SetFlags_ReturnsTrueAfterSettingFlags)
    {
        FileEntryData* folder;
        FileEntryData* file;
        CreateSimpleFolderStructure(folder, file, nullptr, nullptr, nullptr);
        CHECK(fsHandler->SetFlags(*file, 0, kFileFlagHidden));
        delete file;
        delete folder;
    }

    TEST_FIXTURE(Fixture, IsLocked_ReturnsFalseForNewlyCreatedFile)
    {
        FileEntryData* folder;
        FileEntryData* file;
        CreateSimpleFolderStructure(folder, file, nullptr, nullptr, nullptr);
        CHECK(!fsHandler->IsLocked(*file));
        delete file;
        delete folder;
    }

    TEST_FIXTURE(Fixture, Lock_FileLockStateIsUpdatedSuccessfully)
    {
        FileEntryData* folder;
        FileEntryData* file;
        CreateSimpleFolderStructure(folder, file, nullptr, nullptr, nullptr);
        CHECK(fsHandler->Lock(*file, kExclusive));
        CHECK(fsHandler->IsLocked(*file));
        CHECK(fsHandler->Lock(*file, kNoLock));
        CHECK(!fsHandler->IsLocked(*file));
        delete file;
        delete folder;
    }

    TEST_FIXTURE(Fixture, Open_FileIsOpenedAndClosedSuccessfully)
    {
        FileEntryData* folder;
        FileEntryData* file;
        CreateSimpleFolderStructure(folder, file, nullptr, nullptr, nullptr);
        CHECK(fsHandler->Open(*file, kReadWritePermission, kNormalBehavior));
        CHECK(fsHandler->Close(*file));
        delete file;
        delete folder;
    }

    TEST_FIXTURE(Fixture, Size_ReturnsZeroForNewlyCreatedFile)
    {
        FileEntryData* folder;
        FileEntryData* file;
        CreateSimpleFolderStructure(folder, file, nullptr, nullptr, nullptr);
        CHECK_EQUAL(0u, fsHandler->Size(*file));
        delete file;
        delete folder;
    }

    TEST_FIXTURE(Fixture, Write_SuccessfullyWritesDataToNewlyCreatedFile)
    {
        FileEntryData* folder;
        FileEntryData* file;
        CreateSimpleFolderStructure(folder, file, nullptr, nullptr, nullptr);
        size_t actual = 0;
        CHECK(fsHandler->Open(*file, kWritePermission, kNormalBehavior));
        CHECK(fsHandler->Write(*file, 3, kInput, &actual));
        CHECK_EQUAL(3u, actual);
        CHECK(fsHandler->Close(*file));
        delete file;
        delete folder;
    }

    TEST_FIXTURE(Fixture, Write_FileSizeOnDiskMatchesWrittenDataSize)
    {
        FileEntryData* folder;
        FileEntryData* file;
        CreateSimpleFolderStructure(folder, file, nullptr, nullptr, nullptr);
        const size_t actual = WriteToFileEntry(*file, kInput, 3);
        CHECK_EQUAL(3u, fsHandler->Size(*file));
        CHECK_EQUAL(3u, actual);
        delete file;
        delete folder;
    }

    TEST_FIXTURE(Fixture, Read_ReturnsFalseWhenReadingEmptyFile)
    {
        FileEntryData* folder;
        FileEntryData* file;
        CreateSimpleFolderStructure(folder, file, nullptr, nullptr, nullptr);
        size_t actual = 1;
        unsigned char output = 0;
        CHECK(fsHandler->Open(*file, kReadPermission, kNormalBehavior));
        CHECK(!fsHandler->Read(*file, 0, &output, &actual));
        CHECK_EQUAL(0u, actual);
        CHECK(fsHandler->Close(*file));
        delete file;
        delete folder;
    }

    TEST_FIXTURE(Fixture, Read_ReturnsTrueWhenReadingNonEmptyFile)
    {
        FileEntryData* folder;
        FileEntryData* file;
        CreateSimpleFolderStructure(folder, file, nullptr, nullptr, nullptr);
        WriteToFileEntry(*file, kInput, 3);
        unsigned char output[3] = { 0, 0, 0 };
        const size_t dataSize = 3;
        size_t actual = 0;
        CHECK(fsHandler->Open(*file, kReadPermission, kNormalBehavior));
        CHECK(fsHandler->Read(*file, dataSize, output, &actual));
        CHECK_EQUAL(3u, actual);
        CHECK(fsHandler->Close(*file));
        delete file;
        delete folder;
    }

    TEST_FIXTURE(Fixture, Read_ReadDataValuesMatchThoseWrittenToTheFile)
    {
        FileEntryData* folder;
        FileEntryData* file;
        CreateSimpleFolderStructure(folder, file, nullptr, nullptr, nullptr);
        WriteToFileEntry(*file, kInput, 3);
        unsigned char output[3] = { 0, 0, 0 };
        ReadFromFileEntry(*file, output, 3);
        CHECK_ARRAY_EQUAL(kInput, output, 3);
        delete file;
        delete folder;
    }

    TEST_FIXTURE(Fixture, Position_ReturnsEndPositionAfterFileIsReadCompletely)
    {
        FileEntryData* folder;
        FileEntryData* file;
        CreateSimpleFolderStructure(folder, file, nullptr, nullptr, nullptr);
        WriteToFileEntry(*file, kInput, 3);
        unsigned char output[3] = { 0, 0, 0 };
        const size_t dataSize = 3;
        size_t actual = 0;
        CHECK(fsHandler->Open(*file, kReadPermission, kNormalBehavior));
        CHECK(fsHandler->Read(*file, dataSize, output, &actual));
        CHECK_EQUAL(3u, fsHandler->Position(*file));
        CHECK(fsHandler->Close(*file));
        delete file;
        delete folder;
    }

    TEST_FIXTURE(Fixture, Copy_FileIsCopiedToTheSpecifiedDestination)
    {
        FileEntryData* folder;
        FileEntryData* file;
        CreateSimpleFolderStructure(folder, file, nullptr, nullptr, nullptr);
        FileEntryData* const file2 = MakeAndInitEntry(folder, "test_file2", true);
        CHECK(fsHandler->Copy(*file, *file2));
        CHECK(fsHandler->Exists(*file2));
        CHECK(fsHandler->Exists(*file));
        delete file2;
        delete file;
        delete folder;
    }

    TEST_FIXTURE(Fixture, AtomicMove_FileIsMovedToTheSpecifiedDestination)
    {
        FileEntryData* folder;
        FileEntryData* orgFile;
        CreateSimpleFolderStructure(folder, orgFile, nullptr, nullptr, nullptr);
        FileEntryData* moveFolder;
        FileEntryData* dstFile;
        CreateSimpleFolderStructure(moveFolder, dstFile, folder, "MoveLocation", "test_file");
        CHECK(fsHandler->AtomicMove(*orgFile, *dstFile));
        CHECK(!fsHandler->Exists(*orgFile));
        CHECK(fsHandler->Exists(*dstFile));
        delete dstFile;
        delete moveFolder;
        delete orgFile;
        delete folder;
    }

    TEST_FIXTURE(Fixture, Enumerate_FolderContentsMatchesTheOneReturnedByGenerateDirectoryStructure)
    {
        FileEntryData* const folder = MakeAndInitEntry(nullptr, testFolderName.c_str(), false);
        fsHandler->CreateAsDir(*folder);
        const FileEntryInfoSet expected = CreateFolderStructure(*folder);
        FileEntryInfoArray results(kMemDynamicArray);
        void* userData = nullptr;
        fsHandler->Enumerate(folder->path, &results, true, &userData, kEnumerateAll);
        for (size_t i = 0; i < results.size(); ++i)
        {
            if (expected.find(results[i]) == expected.end())
                REPORT_FAILURE("Expected filesystem entry not found in enumeration");
        }
        delete folder;
    }

    TEST_FIXTURE(Fixture, ToLocal_WithUnknownFile_ReturnsFalse)
    {
        FileSystemEntry entry("UnknownFile");
        core::string localPath(kMemString);
        uint64_t localOffset = 0;
        uint64_t localSize = 0;
        CHECK(!entry.ToLocal(localPath, localOffset, localSize));
    }

    TEST_FIXTURE(Fixture, ToLocal_WithKnownFile_ProducesLocalFileSytemFileInfo)
    {
        EnableFullLogOutputForCurrentTest();
        const FileEntryData parent = FileSystemEntry(GetTemporaryCachePathApplicationSpecific()).Data();
        FileEntryData* folder;
        FileEntryData* file;
        CreateSimpleFolderStructure(folder, file, &parent, nullptr, nullptr);
        FileSystemEntry entry(*file);
        core::string localPath(kMemString);
        uint64_t localOffset = 0;
        uint64_t localSize = 0;
        CHECK(entry.ToLocal(localPath, localOffset, localSize));
        CHECK_EQUAL(GetFileSystem().ToAbsolute(localPath), GetFileSystem().ToAbsolute(entry.Path()));
        CHECK_EQUAL(0u, localOffset);
        CHECK_EQUAL(entry.Size(), localSize);
        delete file;
        delete folder;
    }

    TEST_FIXTURE(Fixture, SetFileTimeStamp_WillSetLastModifiedTimeStamp)
    {
        FileEntryData* const folder = MakeAndInitEntry(nullptr, testFolderName.c_str(), false);
        fsHandler->CreateAsDir(*folder);
        FileEntryData* const file = MakeAndInitEntry(nullptr, AppendPathName(testFolderName, "testFile.dat").c_str(), false);
        fsHandler->CreateAsFile(*file);
        const DateTime later(fsHandler->LastModified(*file).GetTicks() + 20000000);
        fsHandler->SetFileTimeStamp(*file, later);
        CHECK_EQUAL(later, fsHandler->LastModified(*file));
        delete file;
        delete folder;
    }

    TEST_FIXTURE(Fixture, Touch_UpdatesLastModifiedDate)
    {
        FileEntryData* const folder = MakeAndInitEntry(nullptr, testFolderName.c_str(), false);
        fsHandler->CreateAsDir(*folder);
        FileEntryData* const file = MakeAndInitEntry(nullptr, AppendPathName(testFolderName, "testFile.dat").c_str(), false);
        fsHandler->CreateAsFile(*file);
        const DateTime before = fsHandler->LastModified(*file);
        CurrentThread::SleepForSeconds(1.1);
        fsHandler->Touch(*file);
        const DateTime after = fsHandler->LastModified(*file);
        CHECK(before != after);
        const int64_t deltaSeconds = SecondsBetween(before, after);
        CHECK(1 <= deltaSeconds);
        delete file;
        delete folder;
    }

    TEST_FIXTURE(Fixture, Copy_RetainsPermissions)
    {
        FileEntryData* const folder = MakeAndInitEntry(nullptr, testFolderName.c_str(), false);
        fsHandler->CreateAsDir(*folder);
        FileEntryData* const source = MakeAndInitEntry(folder, "source", true);
        FileEntryData* const destination = MakeAndInitEntry(folder, "destination", true);
        fsHandler->CreateAsFile(*source);
        struct stat status;
        if (stat(source->path, &status) != 0)
            REPORT_FAILURE(strerror(errno));
        const mode_t expected = status.st_mode | 0777;
        if (chmod(source->path, expected) != 0)
            REPORT_FAILURE(strerror(errno));
        fsHandler->Copy(*source, *destination);
        if (stat(destination->path, &status) != 0)
            REPORT_FAILURE(strerror(errno));
        CHECK_EQUAL(unsigned(expected), unsigned(status.st_mode));
        delete destination;
        delete source;
        delete folder;
    }
}
