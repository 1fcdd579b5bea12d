#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/dynamic_block_array.h"
#include "Runtime/VirtualFileSystem/FileEntryInfo.h"
#include "Runtime/VirtualFileSystem/MemoryFileSystem/MemoryFileSystem.h"

#include <string.h>

// What the memory file system suite leaves open: the end of a file, sharing
// after a copy, open files across moves and deletes, the root prefix.
UNIT_TEST_SUITE(MemoryFileSystemEdges)
{
    struct Fixture
    {
        Fixture() : instance("mem:/") {}

        void WriteText(FileEntryData& entry, const char* text)
        {
            instance.Open(entry, kWritePermission, kNormalBehavior);
            instance.Write(entry, strlen(text), text, nullptr);
            instance.Close(entry);
        }

        core::string ReadText(FileEntryData& entry)
        {
            char buffer[64] = {};
            size_t read = 0;
            instance.Open(entry, kReadPermission, kNormalBehavior);
            instance.Read(entry, sizeof(buffer) - 1, buffer, &read);
            instance.Close(entry);
            return core::string(buffer, read);
        }

        MemoryFileSystem instance;
    };

    TEST_FIXTURE(Fixture, Read_AtTheEndOfTheFile_ReturnsFalseWithNothingRead)
    {
        FileEntryData entry("file");
        WriteText(entry, "abcd");
        instance.Open(entry, kReadPermission, kNormalBehavior);
        char buffer[8];
        size_t read = 99;
        CHECK(instance.Read(entry, 8, buffer, &read));
        CHECK_EQUAL(4u, read);
        CHECK(!instance.Read(entry, 8, buffer, &read));
        CHECK_EQUAL(0u, read);
        CHECK(!instance.Seek(entry, 5, kBeginning));
        CHECK(instance.Seek(entry, -1, kEnd));
        CHECK(instance.Read(entry, 8, buffer, &read));
        CHECK_EQUAL('d', buffer[0]);
        instance.Close(entry);
    }

    TEST_FIXTURE(Fixture, Copy_WritingToTheSourceAfterwards_LeavesTheCopyAsItWas)
    {
        FileEntryData source("source");
        FileEntryData destination("destination");
        WriteText(source, "first");
        CHECK(instance.Copy(source, destination));
        CHECK_EQUAL(2, instance.GetFileRefCount("source"));
        instance.Open(source, kReadWritePermission, kNormalBehavior);
        instance.Write(source, 3, "XYZ", nullptr);
        instance.Close(source);
        CHECK_EQUAL("XYZst", ReadText(source));
        CHECK_EQUAL("first", ReadText(destination));
        CHECK_EQUAL(1, instance.GetFileRefCount("source"));
        CHECK_EQUAL(1, instance.GetFileRefCount("destination"));
    }

    TEST_FIXTURE(Fixture, Copy_OntoAFolderOrAFileBeingWritten_Fails)
    {
        FileEntryData source("source");
        FileEntryData folder("folder");
        FileEntryData written("written");
        WriteText(source, "data");
        instance.CreateAsDir(folder);
        instance.Open(written, kWritePermission, kNormalBehavior);
        CHECK(!instance.Copy(source, folder));
        CHECK(instance.IsDir(folder));
        CHECK(!instance.Copy(source, written));
        CHECK_EQUAL(0u, instance.Size(written));
        instance.Close(written);
    }

    TEST_FIXTURE(Fixture, OpenFile_OutlivesTheDeletionOfItsNode)
    {
        FileEntryData entry("file");
        WriteText(entry, "kept");
        instance.Open(entry, kReadPermission, kNormalBehavior);
        FileEntryData other("file");
        CHECK(instance.Delete(other, false));
        char buffer[8] = {};
        size_t read = 0;
        CHECK(instance.Read(entry, 4, buffer, &read));
        CHECK_EQUAL("kept", core::string(buffer, read));
        CHECK(instance.Close(entry));
        CHECK(!instance.Exists(entry));
    }

    TEST_FIXTURE(Fixture, AtomicMove_OfAFileBeingWritten_FailsAndKeepsItsLock)
    {
        FileEntryData from("from");
        FileEntryData to("to");
        instance.Open(from, kWritePermission, kNormalBehavior);
        CHECK(!instance.AtomicMove(from, to));
        CHECK(instance.IsLocked(from));
        instance.Close(from);
        CHECK(!instance.IsLocked(from));
        CHECK(instance.AtomicMove(from, to));
        CHECK(instance.Exists(to));
    }

    TEST_FIXTURE(Fixture, OpeningAFolderForReading_Fails)
    {
        FileEntryData root("");
        FileEntryData folder("folder");
        instance.CreateAsDir(folder);
        CHECK(!instance.Open(folder, kReadPermission, kNormalBehavior));
        CHECK(!instance.Open(root, kReadPermission, kNormalBehavior));
        CHECK(folder.openFile == nullptr);
    }

    struct PathCase
    {
        const char* path;
        bool handled;
        const char* key; // the file the path names, as a relative path
    };

    void PathCases(Testing::TestCaseEmitter<PathCase>& emitter)
    {
        emitter.WithName("RootAndSlashes").WithValues(PathCase{ "mem://Folder/File.txt/", true, "folder/file.txt" });
        emitter.WithName("RootWithoutSlash").WithValues(PathCase{ "mem:folder/file.txt", true, "folder/file.txt" });
        emitter.WithName("Relative").WithValues(PathCase{ "FOLDER/file.TXT", false, "folder/file.txt" });
        // The root inside a path is a name, not a mount: such paths stay local.
        emitter.WithName("RootInsideALocalPath").WithValues(PathCase{ "/data/mem:/x", false, "data/mem:/x" });
    }

    PARAMETRIC_TEST_FIXTURE(Fixture, Paths_NameTheirNodeWhateverTheCaseAndSlashes, PathCases, PathCase testCase)
    {
        FileEntryData created(testCase.key);
        instance.CreateAsFile(created);
        FileEntryData entry(testCase.path);
        CHECK_EQUAL(testCase.handled, instance.CanHandle(testCase.path));
        CHECK(instance.Exists(entry));
        CHECK(!instance.IsDir(entry));
    }

    TEST_FIXTURE(Fixture, Enumerate_FromTheRootPrefix_ListsFullPathsAndFilters)
    {
        const char* const files[] = { "dir/a.tmp", "dir/b~", "dir/CVS", "dir/.hidden", "dir/kept.txt" };
        FileEntryData dir("dir");
        instance.CreateAsDir(dir);
        for (const char* path : files)
        {
            FileEntryData entry(path);
            instance.CreateAsFile(entry);
        }
        FileEntryData sub("dir/sub");
        instance.CreateAsDir(sub);

        dynamic_block_array<FileEntryInfo, 32> all(kMemDynamicArray);
        CHECK(instance.Enumerate("mem:/dir", &all, false, nullptr, kEnumerateAll));
        CHECK_EQUAL(6u, all.size());
        CHECK_EQUAL("mem:/dir/.hidden", all[0].path);

        dynamic_block_array<FileEntryInfo, 32> filtered(kMemDynamicArray);
        CHECK(instance.Enumerate("dir", &filtered, false, nullptr, FileEnumerationFlag(kSkipBlacklisted | kSkipTempFiles | kSkipDirectories)));
        CHECK_EQUAL(1u, filtered.size());
        CHECK_EQUAL("dir/kept.txt", filtered[0].path);

        dynamic_block_array<FileEntryInfo, 32> none(kMemDynamicArray);
        CHECK(!instance.Enumerate("missing", &none, false, nullptr, kEnumerateAll));
    }
}
