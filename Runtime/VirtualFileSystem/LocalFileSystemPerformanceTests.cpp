#include "Runtime/Math/Random/Rand.h"
#include "Runtime/Testing/PerformanceTestHelper.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/dynamic_block_array.h"
#include "Runtime/VirtualFileSystem/ApplicationFolders.h"
#include "Runtime/VirtualFileSystem/FileEntryInfo.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Runtime/VirtualFileSystem/FileSystemHandler.h"

PERFORMANCE_TEST_SUITE(LocalFileSystemPerformance)
{
    struct Fixture
    {
        Rand random;
        FileEntryData rootFolder;
        FileSystemHandler* handler;
        void* enumerationUserData;
        FileEntryInfoArray enumerationResults;

        Fixture()
            : random(10)
            , handler(GetFileSystem().LocalFileSystem())
            , enumerationUserData(nullptr)
            , enumerationResults(kMemDynamicArray)
        {
            const core::string path = AppendPathName(GetUserAppDataFolder(), "CreatePathTestFolder");
            rootFolder.SetPath(path.c_str(), path.size());
            handler->InitializeFileEntry(rootFolder);
            handler->CreateAsDir(rootFolder);
        }

        ~Fixture()
        {
            handler->Delete(rootFolder, true);
        }

        FileEntryData MakeAndInitEntry(const FileEntryData* parent, const char* name, bool addExtension, const char* extension)
        {
            core::string path = parent != nullptr ? core::string(parent->path) : GetUserAppDataFolder();
            if (name != nullptr)
            {
                path = AppendPathName(path, name);
                if (addExtension)
                    path.append(extension != nullptr ? extension : ".xcr");
            }
            FileEntryData record;
            record.SetPath(path.c_str(), path.size());
            handler->InitializeFileEntry(record);
            return record;
        }

        FileEntryData CreateFolderWithFiles(const FileEntryData* parent, int fileCount, const char* folderName, const char* extension, bool addTempFile, int hiddenCount)
        {
            FileEntryData folder = MakeAndInitEntry(parent, folderName, false, nullptr);
            handler->CreateAsDir(folder);
            for (int i = addTempFile ? 1 : 0; i < fileCount; ++i)
            {
                FileEntryData file = MakeAndInitEntry(&folder, "project_file", true, extension);
                handler->CreateAsFile(file);
                if (i < hiddenCount)
                    handler->SetFlags(file, 0, kFileFlagHidden);
            }
            if (fileCount > 0 && addTempFile)
            {
                FileEntryData temp = MakeAndInitEntry(&folder, "temp_file", true, ".tmp");
                handler->CreateAsFile(temp);
                handler->SetFlags(temp, 0, kFileFlagTemporary);
            }
            return folder;
        }

        FileEntryData CreateAssetFolderStructure()
        {
            FileEntryData root = CreateFolderWithFiles(&rootFolder, 5, "CreatePathAssetsTestFolder", ".ozmar", true, 0);
            CreateFolderWithFiles(&root, 25, "dir1", ".mat", true, 2);
            FileEntryData dir2 = CreateFolderWithFiles(&root, 70, "dir2", ".fbx", true, 7);
            CreateFolderWithFiles(&dir2, 70, "dir2_1", ".mat", true, 7);
            CreateFolderWithFiles(&root, 60, "dir3", ".prefab", true, 6);
            FileEntryData dir4 = CreateFolderWithFiles(&root, 20, "dir4", ".png", true, 2);
            CreateFolderWithFiles(&dir4, 15, "dir4_1", ".jpg", true, 1);
            CreateFolderWithFiles(&dir4, 30, "dir4_2", ".png", true, 3);
            CreateFolderWithFiles(&dir4, 35, "dir4_3", ".png", true, 3);
            CreateFolderWithFiles(&root, 30, "dir5", ".wav", true, 3);
            FileEntryData hidden = CreateFolderWithFiles(&root, 1, "hiddenDir", nullptr, false, 0);
            handler->SetFlags(hidden, 0, kFileFlagHidden);
            return root;
        }

        FileEntryData CreateGICacheFolderStructure()
        {
            FileEntryData cache = CreateFolderWithFiles(&rootFolder, 0, "GiCache", nullptr, false, 0);
            for (int j = 0; j < 256; ++j)
            {
                const int count = 16 + int(random.Get() % 7);
                const char name[3] = { char(48 + j / 10), char(48 + j % 10), 0 };
                CreateFolderWithFiles(&cache, count, name, ".data", false, 0);
            }
            return cache;
        }

        // Emptied, not freed: later passes reuse the blocks of the first.
        void ClearResults()
        {
            enumerationResults.resize_uninitialized(0);
        }
    };

    TEST_FIXTURE(Fixture, Enumerate_GICache)
    {
        FileEntryData cache = CreateGICacheFolderStructure();
        PERFORMANCE_TEST_LOOP(100, 250000)
        {
            handler->Enumerate(cache.path, &enumerationResults, true, &enumerationUserData, FileEnumerationFlag(100));
            ClearResults();
        }
    }

    TEST_FIXTURE(Fixture, Enumerate_Assets)
    {
        FileEntryData assets = CreateAssetFolderStructure();
        PERFORMANCE_TEST_LOOP(100, -1)
        {
            handler->Enumerate(assets.path, &enumerationResults, true, &enumerationUserData, FileEnumerationFlag(100));
            ClearResults();
        }
    }

    struct ParametricTestFixtureOpenClose : Fixture
    {
    };

    void FileOpenPermissionCases(Testing::TestCaseEmitter<FilePermission>& emitter)
    {
        emitter.WithName("kReadPermission").WithValues(kReadPermission);
        emitter.WithName("kWritePermission").WithValues(kWritePermission);
    }

    PARAMETRIC_TEST_FIXTURE(ParametricTestFixtureOpenClose, OpenClose, FileOpenPermissionCases, FilePermission permission)
    {
        FileEntryData record = MakeAndInitEntry(&rootFolder, "testFile", true, "dat");
        PERFORMANCE_TEST_LOOP(1000, -1)
        {
            handler->Open(record, permission, FileAutoBehavior(1));
            handler->Close(record);
        }
    }
}
