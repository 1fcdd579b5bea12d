// The persistent manager over real serialized files on disk: opening
// streams, external references, companion resource images, built-in
// resources, streams from memory or caches and unloading. The files are
// built from the format's tables (version 20, no type trees).

#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Serialize/PersistentManagerTestSupport.h"

#include "Runtime/BaseClasses/CreateObjectFromCode.h"
#include "Runtime/File/AsyncReadManager.h"
#include "Runtime/BaseClasses/ObjectProduceTestTypes.h"
#include "Runtime/Logging/LogConsole.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Serialize/SerializationCaching/ResourceImage.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/SerializedFileTestSupport.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/VirtualFileSystem/FileUtilities.h"

#include <stdint.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
    const int32_t kDerivedTypeID = 1091556383; // ObjectProduceTestTypes::Derived
    const int32_t kAbstractTypeID = 130; // NamedObject, an abstract class every build registers

    // A version-20 file without type trees of objects of the given types
    // and external paths; every object is empty.
    struct TestFileBuilder
    {
        struct ObjectRecord
        {
            int64_t identifier;
            int32_t typeIndex;
        };

        std::vector<int32_t> typeIDs;
        std::vector<ObjectRecord> objects;
        std::vector<std::string> externals;

        bool Write(const std::string& path) const
        {
            SerializedFileTestSupport::SerializedFileDesc desc;
            desc.versionText = "x\n2"; // any file without type trees may carry it
            desc.typeTreeFlag = 0;
            for (int32_t type : typeIDs)
            {
                SerializedFileTestSupport::TypeRecordDesc record;
                record.persistentTypeID = type;
                desc.types.push_back(record);
            }
            for (const ObjectRecord& object : objects)
            {
                SerializedFileTestSupport::ObjectRecordDesc record;
                record.localIdentifier = object.identifier;
                record.type = object.typeIndex;
                desc.objects.push_back(record);
            }
            for (const std::string& external : externals)
            {
                FileIdentifier identifier;
                identifier.pathName = external.c_str();
                desc.externals.push_back(identifier);
            }
            const dynamic_array<uint8_t> bytes = SerializedFileTestSupport::BuildSerializedFile(desc);
            return WriteBytesToFile(bytes.data(), bytes.size(), core::string(path.c_str()));
        }
    };

    // Objects 1 (Derived), 2 (Derived), 5 (abstract).
    TestFileBuilder ThreeObjects()
    {
        TestFileBuilder builder;
        builder.typeIDs = { kDerivedTypeID, kAbstractTypeID };
        builder.objects = { { 1, 0 }, { 2, 0 }, { 5, 1 } };
        return builder;
    }

    struct StreamFixture
    {
        StreamFixture() : manager(kMemManager) {}

        // The folder's file of the name, written by the builder; its path is
        // absolute, as every path the manager opens.
        core::string WriteFile(const std::string& name, const TestFileBuilder& builder)
        {
            const std::string path = folder.Join(name);
            CHECK(builder.Write(path));
            return core::string(path.c_str());
        }

        int ToInstanceID(int nameSpaceIndex, int32_t fileIndex, int64_t identifier)
        {
            LocalSerializedObjectIdentifier local;
            local.localSerializedFileIndex = fileIndex;
            local.localIdentifierInFile = identifier;
            int instanceID = -7;
            manager.LocalSerializedObjectIdentifierToInstanceID(nameSpaceIndex, local, instanceID);
            return instanceID;
        }

        AsyncReadScope readThread;
        ScopedTemporaryFolder folder;
        PathNamePersistentManager manager; // releases its files first
    };
}

UNIT_TEST_SUITE(PersistentManagerStreams)
{
    TEST_FIXTURE(StreamFixture, TwoExternalsNamingOnePath_GetOneGlobalIndex_AndTheLaterLocalIndexIsWritten)
    {
        TestFileBuilder builder;
        builder.externals = { "Shared.assets", "other.assets", "SHARED.assets" };
        const core::string path = WriteFile("level0", builder);
        const int file = manager.InsertPathNameInternal(path, true);
        SerializedFile* stream = manager.GetSerializedFile(file);
        CHECK(stream != nullptr);
        CHECK_EQUAL(3, manager.GetStreamCount());
        CHECK_EQUAL(1, manager.InsertPathNameInternal("shared.assets", false));
        CHECK_EQUAL("Shared.assets", manager.PathIDToPathNameInternal(1));

        const int viaFirst = ToInstanceID(file, 1, 7);
        CHECK(viaFirst > 0);
        CHECK_EQUAL(viaFirst, ToInstanceID(file, 3, 7));
        CHECK_EQUAL(viaFirst, manager.GetInstanceIDFromPathAndFileID("shared.ASSETS", 7));
        CHECK(ToInstanceID(file, 2, 7) != viaFirst);
        // Past the external table, and negative.
        CHECK_EQUAL(0, ToInstanceID(file, 4, 7));
        CHECK_EQUAL(0, ToInstanceID(file, -1, 7));
        // The file itself.
        CHECK_EQUAL(manager.GetInstanceIDFromPathAndFileID(path, 7), ToInstanceID(file, 0, 7));

        // Written from this file: the later reference's index, and 0 for itself.
        manager.SetActiveNameSpace(file, kNameSpaceWrite);
        LocalSerializedObjectIdentifier local;
        manager.InstanceIDToLocalSerializedObjectIdentifier(viaFirst, local);
        CHECK_EQUAL(3, local.localSerializedFileIndex);
        CHECK_EQUAL(7, local.localIdentifierInFile);
        manager.InstanceIDToLocalSerializedObjectIdentifier(ToInstanceID(file, 0, 9), local);
        CHECK_EQUAL(0, local.localSerializedFileIndex);
        CHECK_EQUAL(9, local.localIdentifierInFile);

        // A file not yet referenced joins the external table of the written file.
        const int unreferenced = manager.GetInstanceIDFromPathAndFileID("new.assets", 4);
        manager.InstanceIDToLocalSerializedObjectIdentifier(unreferenced, local);
        CHECK_EQUAL(4, local.localSerializedFileIndex);
        CHECK_EQUAL(4u, stream->GetExternalRefs().size());
        CHECK_EQUAL("new.assets", stream->GetExternalRefs()[3].pathName);
        CHECK_EQUAL(unreferenced, ToInstanceID(file, 4, 4));
        manager.ClearActiveNameSpace(kNameSpaceWrite);
    }

    TEST_FIXTURE(StreamFixture, BuiltinResourcesPath_InAnyCase_OpensWithTheBuiltinOption_AndOtherPathsWithout)
    {
        const core::string path = WriteFile("resources", ThreeObjects());
        manager.SetPathRemap("LIBRARY/Ozmar Default Resources", path);
        manager.SetPathRemap("library/ozmar editor resources", path);
        manager.SetPathRemap("elsewhere", path);
        const struct
        {
            const char* path;
            bool builtin;
        } cases[] = {
            { "LIBRARY/Ozmar Default Resources", true },
            { "library/ozmar editor resources", true },
            { "elsewhere", false },
            { path.c_str(), false },
        };
        for (const auto& c : cases)
        {
            SerializedFile* file = manager.GetSerializedFile(core::string(c.path));
            CHECK(file != nullptr);
            if (file != nullptr)
                CHECK_EQUAL(c.builtin, (uint32_t(file->GetOptions()) & kIsBuiltinResourcesFile) != 0);
        }
    }

    TEST_FIXTURE(StreamFixture, CompanionResourceFiles_resGAndresBecomeImages_resSNever)
    {
        const core::string path = WriteFile("level1", ThreeObjects());
        const struct
        {
            const char* extension;
            int slot; // -1: never an image
        } companions[] = { { "resG", 0 }, { "res", 1 }, { "resS", -1 } };
        for (const auto& companion : companions)
            CHECK(WriteTextFile(folder.Join("level1.") + companion.extension, companion.extension));

        ResourceImageGroup group;
        PersistentManager::LoadResourceImages(path, group);
        CHECK(group.resourceImages[0] != nullptr && group.resourceImages[0]->GetSize() == 4);
        CHECK(group.resourceImages[1] != nullptr && group.resourceImages[1]->GetSize() == 3);
        CHECK(group.resourceImages[2] == nullptr);
        for (ResourceImage*& image : group.resourceImages)
            OZMAR_DELETE(image, kMemFile);

        // The manager opens the file with them.
        CHECK(manager.GetSerializedFile(path) != nullptr);
    }

    TEST_FIXTURE(StreamFixture, CompanionThatCannotBeReadCompletely_IsNoImage)
    {
        const core::string path = WriteFile("huge", ThreeObjects());
        const std::string companion = folder.Join("huge.resG");
        CHECK(WriteTextFile(companion, ""));
        CHECK_EQUAL(0, truncate(companion.c_str(), off_t(1) << 32)); // sparse
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Resource image couldn't be loaded completely");
        ResourceImageGroup group;
        PersistentManager::LoadResourceImages(path, group);
        CHECK(group.resourceImages[0] == nullptr);
    }

    TEST_FIXTURE(StreamFixture, LoadFileStreamTwice_LogsOnce_AndKeepsTheFirstStream)
    {
        const core::string first = WriteFile("bundle-a", ThreeObjects());
        const core::string second = WriteFile("bundle-b", TestFileBuilder());
        CHECK(!manager.HasMemoryOrCachedSerializedFile("archive:/cab/a"));
        CHECK(manager.LoadFileStream("archive:/cab/a", first, kNoTransferInstructionFlags, 0, 0xFFFFFFFFu));
        SerializedFile* stream = manager.GetSerializedFile(core::string("archive:/cab/a"));
        CHECK(stream != nullptr && stream->IsKeepLoaded());
        CHECK(manager.HasMemoryOrCachedSerializedFile("archive:/cab/a"));

        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Trying to load a stream which is already loaded.");
        CHECK(!manager.LoadFileStream("archive:/cab/a", second, kNoTransferInstructionFlags, 0, 0xFFFFFFFFu));
        CHECK(stream == manager.GetSerializedFile(core::string("archive:/cab/a")));
        CHECK_EQUAL(3u, stream->GetObjectCount());

        // A missing file is refused without a message.
        CHECK(!manager.LoadFileStream("archive:/cab/b", core::string(folder.Join("missing").c_str()), kNoTransferInstructionFlags, 0, 0xFFFFFFFFu));
        CHECK(!manager.IsStreamLoaded("archive:/cab/b"));

        manager.UnloadStream("archive:/cab/a", true);
        CHECK(!manager.IsStreamLoaded("archive:/cab/a"));
        CHECK(!manager.HasMemoryOrCachedSerializedFile("archive:/cab/a"));
    }

    TEST_FIXTURE(StreamFixture, UnloadNonDirtyStreams_KeepsFilesWithDestroyedObjects_AndStreamsLoadedFromMemory)
    {
        const core::string plain = WriteFile("plain", ThreeObjects());
        const core::string dirty = WriteFile("dirty", ThreeObjects());
        const core::string bundle = WriteFile("bundle", ThreeObjects());
        CHECK(manager.GetSerializedFile(plain) != nullptr);
        const int destroyed = manager.GetInstanceIDFromPathAndFileID(dirty, 2);
        manager.DestroyFromFile(destroyed); // opens the file to record it
        CHECK(manager.IsStreamLoaded(dirty));
        CHECK(manager.LoadFileStream("archive:/cab/bundle", bundle, kNoTransferInstructionFlags, 0, 0xFFFFFFFFu));

        {
            ScopedLogEntryCapture console;
            manager.UnloadNonDirtyStreams();
            CHECK_EQUAL("Unloading 1 Unused Serialized files (Serialized files now loaded: 2)\n", console.GetText());
        }
        CHECK(!manager.IsStreamLoaded(plain));
        CHECK(manager.IsStreamLoaded(dirty));
        CHECK(manager.IsStreamLoaded("archive:/cab/bundle"));
        {
            ScopedLogEntryCapture console;
            manager.UnloadNonDirtyStreams();
            CHECK_EQUAL("Unloading 0 Unused Serialized files (Serialized files now loaded: 2)\n", console.GetText());
        }
        // The destroyed object stays gone from the file's identifiers.
        dynamic_array<int64_t> identifiers(kMemTempAlloc);
        manager.GetAllFileIDs(dirty, identifiers);
        CHECK_EQUAL(2u, identifiers.size());
        CHECK(identifiers.size() == 2 && identifiers[0] == 1 && identifiers[1] == 5);

        // A plain file opens again on the next request.
        CHECK(manager.GetSerializedFile(plain) != nullptr);
        manager.UnloadStreams();
        CHECK(!manager.IsStreamLoaded(dirty));
        CHECK(!manager.IsStreamLoaded("archive:/cab/bundle"));
    }

    TEST_FIXTURE(StreamFixture, DestroyedObjects_LeaveTheFileIDs_AndAreNotAvailable)
    {
        const core::string path = WriteFile("assets", ThreeObjects());
        const int one = manager.GetInstanceIDFromPathAndFileID(path, 1);
        const int two = manager.GetInstanceIDFromPathAndFileID(path, 2);
        const int abstract = manager.GetInstanceIDFromPathAndFileID(path, 5);
        const int absent = manager.GetInstanceIDFromPathAndFileID(path, 3);
        CHECK(manager.IsObjectAvailable(one));
        CHECK(manager.IsObjectAvailable(two));
        CHECK(!manager.IsObjectAvailable(abstract));
        CHECK(!manager.IsObjectAvailable(absent));
        CHECK(!manager.IsObjectAvailable(12345));

        manager.DestroyFromFile(two);
        CHECK(!manager.IsObjectAvailable(two));
        dynamic_array<int64_t> identifiers(kMemTempAlloc);
        dynamic_array<const Ozmar::Type*> types(kMemTempAlloc);
        manager.GetAllFileIDsAndTypesFromPath(path, identifiers, types);
        CHECK_EQUAL(2u, identifiers.size());
        CHECK_EQUAL(2u, types.size());
        if (identifiers.size() == 2 && types.size() == 2)
        {
            CHECK_EQUAL(1, identifiers[0]);
            CHECK_EQUAL(5, identifiers[1]);
            CHECK_EQUAL(TypeOf<ObjectProduceTestTypes::Derived>(), types[0]);
            CHECK_EQUAL(kAbstractTypeID, types[1]->GetPersistentTypeID());
        }
        CHECK_EQUAL(TypeOf<ObjectProduceTestTypes::Derived>(), manager.GetTypeFromPathAndFileID(path, 2));
        CHECK(manager.GetTypeFromPathAndFileID(path, 3) == nullptr);
        CHECK_EQUAL(TypeOf<ObjectProduceTestTypes::Derived>(), manager.GetSerializedType(one));

        dynamic_array<int> asked(kMemTempAlloc);
        asked.push_back(one);
        asked.push_back(absent);
        asked.push_back(-40);
        dynamic_array<const Ozmar::Type*> found(kMemTempAlloc);
        manager.GetSerializedTypes(asked, found);
        CHECK_EQUAL(3u, found.size());
        CHECK_EQUAL(TypeOf<ObjectProduceTestTypes::Derived>(), found[0]);
        CHECK(found[1] == nullptr && found[2] == nullptr);

        // Unloading with the destroyed list's clean-up makes it available again.
        manager.UnloadStream(path, true);
        CHECK(manager.IsObjectAvailable(two));
    }

    TEST_FIXTURE(StreamFixture, DestroyingAPersistentObject_RecordsItAsDestroyedInItsFile)
    {
        ScopedIPersistentManager install(&manager);
        const core::string path = WriteFile("scene", ThreeObjects());
        Object* object = CreateObjectFromCode<ObjectProduceTestTypes::Derived>();
        const int instanceID = object->GetInstanceID();
        manager.GetRemapper().SetupRemapping(instanceID, SerializedObjectIdentifier(manager.InsertPathNameInternal(path, true), 1));
        object->SetIsPersistent(true);
        DestroySingleObject(object);
        CHECK(!manager.GetRemapper().IsInstanceIDMappedToAnything(instanceID));
        CHECK(!manager.IsObjectAvailable(manager.GetInstanceIDFromPathAndFileID(path, 1)));
        CHECK(manager.IsObjectAvailable(manager.GetInstanceIDFromPathAndFileID(path, 2)));
    }

    TEST_FIXTURE(StreamFixture, MissingAndCorruptFiles_LeaveTheStreamClosed_AndQueriesEmpty)
    {
        const core::string missing(folder.Join("missing").c_str());
        CHECK(manager.GetSerializedFile(missing) == nullptr);
        CHECK(!manager.IsObjectAvailable(manager.GetInstanceIDFromPathAndFileID(missing, 1)));

        const std::string corruptPath = folder.Join("corrupt");
        CHECK(WriteTextFile(corruptPath, "not serialized data")); // 19 bytes: shorter than a header
        const core::string corrupt(corruptPath.c_str());
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, ("Unknown error occurred while loading '" + corruptPath + "'.").c_str());
        // Every query tries to open it again; one is enough here.
        dynamic_array<int64_t> identifiers(kMemTempAlloc);
        manager.GetAllFileIDs(corrupt, identifiers);
        CHECK_EQUAL(0u, identifiers.size());
        CHECK(!manager.IsStreamLoaded(corrupt));
    }
}
