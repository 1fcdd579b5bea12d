// The serialized file reader over real files built byte by byte from the
// format's tables: header checks, every format version group, the corrupt
// files it must refuse, platform and engine version checks, the type records
// of old files, object reads by both readers, and the empty object class.

#include "Runtime/Serialize/SerializedFile.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/RTTI.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/File/AsyncReadManager.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Serialize/EmptyObject.h"
#include "Runtime/Serialize/SerializationCaching/MemoryCacheReader.h"
#include "Runtime/Serialize/SerializedFileTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/TransferMacros.h"
#include "Runtime/Serialize/TransferFunctions/VirtualRedirectTransfer.h"
#include "Runtime/Serialize/TypeTreeCache.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/BuildIdentity.h"
#include "Runtime/VirtualFileSystem/FileUtilities.h"

#include <stdlib.h>

#include <string>
#include <vector>

using namespace SerializedFileTestSupport;

namespace
{
    // A value with the name of its table row, so a failing row names itself.
    template<typename T>
    core::string Labelled(const char* name, T value)
    {
        return Format("%s: %lld", name, (long long)value);
    }
    inline core::string Labelled(const char* name, const char* value)
    {
        return Format("%s: %s", name, value);
    }
    inline core::string Labelled(const char* name, const core::string& value)
    {
        return Labelled(name, value.c_str());
    }
}

#define CHECK_EQUAL_IN_CASE(expected, actual, name) CHECK_EQUAL(Labelled(name, expected), Labelled(name, actual))
#define CHECK_IN_CASE(value, name) CHECK_EQUAL(Labelled(name, true), Labelled(name, bool(value)))

namespace SerializedFileTestTypes
{
    const int32_t kAddedResetValue = 77;

    // One int; with s_WithAddedField the class has grown a second one.
    class ValueObject : public Object
    {
        DECLARE_OBJECT_CLASS(ValueObject, Object)
        DECLARE_OBJECT_SERIALIZE()
    public:
        ValueObject(MemLabelId label, ObjectCreationMode mode) : Object(label, mode), m_Value(0), m_Added(0), m_ResetCount(0) {}

        void Reset() override
        {
            m_Value = -1;
            m_Added = kAddedResetValue;
            ++m_ResetCount;
        }

        static bool s_WithAddedField;

        int32_t m_Value;
        int32_t m_Added;
        int m_ResetCount;
    };

    bool ValueObject::s_WithAddedField = false;

    template<typename TransferFunction>
    void ValueObject::Transfer(TransferFunction& transfer)
    {
        TRANSFER(m_Value);
        if (s_WithAddedField)
            TRANSFER(m_Added);
    }
}

OZMAR_CLASS_TRAITS(SerializedFileTestTypes::ValueObject, "SerializedFileTestTypes", "ValueObject", 30391, kTypeFlagNone)
IMPLEMENT_OBJECT_SERIALIZE(SerializedFileTestTypes::ValueObject)

namespace
{
    using SerializedFileTestTypes::ValueObject;

    void RegisterSerializedFileTestTypes()
    {
        RegisterOzmarClass<ValueObject>("Core");
    }

    StaticClassRegistration gSerializedFileTestTypes(&RegisterSerializedFileTestTypes);

    const int32_t kValueObjectID = 30391;
    const char kUnknownError[] = "Unknown error occurred while loading '%s'.";

    ValueObject* ProduceValueObject()
    {
        Object* object = Object::Produce(TypeOf<Object>(), TypeOf<ValueObject>(), 0, kMemBaseObject, kObjectCreationDefault);
        return static_cast<ValueObject*>(object);
    }

    void AppendInt32(std::vector<uint8_t>& bytes, int32_t value)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(uint8_t(uint32_t(value) >> (8 * i)));
    }

    // A version-20 file with trees: one ValueObject record and objects 1
    // and 2 holding 11 and 22.
    SerializedFileDesc TwoValueObjectsFile(const TypeTree& tree)
    {
        SerializedFileDesc file;
        TypeRecordDesc type;
        type.persistentTypeID = kValueObjectID;
        type.tree = &tree;
        file.types.push_back(type);
        for (int32_t i = 0; i < 2; ++i)
        {
            ObjectRecordDesc object;
            object.localIdentifier = i + 1;
            object.byteStart = uint32_t(i * 4);
            object.byteSize = 4;
            object.type = 0;
            file.objects.push_back(object);
            AppendInt32(file.objectData, (i + 1) * 11);
        }
        return file;
    }

    // Real files in a fresh folder, opened through the file cacher.
    struct SerializedFileFixture
    {
        SerializedFileFixture() : ownsManager(GetAsyncReadManager() == nullptr), file(nullptr)
        {
            InitializeAsyncReadManager();
            ValueObject::s_WithAddedField = false;
            TypeTreeCache::Reset();
        }

        ~SerializedFileFixture()
        {
            CloseFile();
            if (ValueObject::s_WithAddedField)
            {
                ValueObject::s_WithAddedField = false;
                TypeTreeCache::Reset();
            }
            if (ownsManager)
                CleanupAsyncReadManager();
        }

        core::string Write(const dynamic_array<uint8_t>& bytes, const char* name = "test.serialized")
        {
            path = folder.Join(name).c_str();
            CHECK(WriteBytesToFile(bytes.data(), bytes.size(), path));
            // The fuzz target's seed corpus is made from these files.
            static int s_CorpusFileCount = 0;
            if (const char* corpus = getenv("OZMAR_SERIALIZED_FILE_CORPUS"))
                WriteBytesToFile(bytes.data(), bytes.size(), Format("%s/seed-%03d", corpus, s_CorpusFileCount++));
            return path;
        }

        void CloseFile()
        {
            if (file != nullptr)
                file->Release();
            file = nullptr;
        }

        SerializedFileLoadError OpenPath(TransferInstructionFlags options = kNoTransferInstructionFlags, uint32_t readOffset = 0)
        {
            CloseFile();
            file = OZMAR_NEW(SerializedFile, kMemSerialization)(kMemSerialization);
            ResourceImageGroup images;
            return file->InitializeRead(path, images, 4096, false, options, readOffset, 0xFFFFFFFFu);
        }

        SerializedFileLoadError Open(const SerializedFileDesc& desc, TransferInstructionFlags options = kNoTransferInstructionFlags)
        {
            Write(BuildSerializedFile(desc));
            return OpenPath(options);
        }

        void ExpectUnknownError()
        {
            ExpectFailureTriggeredByTest(Testing::kExpectFailureError, Format(kUnknownError, path.c_str()).c_str());
        }

        // Writes the file first so the expected message can name its path.
        SerializedFileLoadError OpenExpectingUnknownError(const SerializedFileDesc& desc)
        {
            Write(BuildSerializedFile(desc));
            ExpectUnknownError();
            return OpenPath();
        }

        ScopedTemporaryFolder folder;
        bool ownsManager;
        SerializedFile* file;
        core::string path;
    };

    SerializedFileDesc MinimalFile(SerializedFileFormatVersion version)
    {
        SerializedFileDesc file;
        file.version = version;
        file.typeTreeFlag = 0;
        TypeRecordDesc type;
        type.persistentTypeID = kValueObjectID;
        file.types.push_back(type);
        return file;
    }
}

UNIT_TEST_SUITE(SerializedFile)
{
    TEST_FIXTURE(SerializedFileFixture, Header_RejectsShortFilesBadVersionsByteOrderAndSizes)
    {
        struct Case
        {
            const char* name;
            SerializedFileFormatVersion version;
            void (*breakFile)(SerializedFileDesc&);
            size_t truncateTo; // 0: keep all bytes
            SerializedFileLoadError expected;
        };
        const Case cases[] = {
            { "19 bytes", 20, nullptr, 19, kSerializedFileLoadError_Unknown },
            { "version 21", 20, [](SerializedFileDesc& f) { f.overrideHeaderVersion = true; f.headerVersion = 21; }, 0, kSerializedFileLoadError_HigherSerializedFileVersion },
            { "version 1", 20, [](SerializedFileDesc& f) { f.overrideHeaderVersion = true; f.headerVersion = 1; }, 0, kSerializedFileLoadError_Unknown },
            { "endianness 2", 20, [](SerializedFileDesc& f) { f.overrideEndianess = true; f.endianess = 2; }, 0, kSerializedFileLoadError_Unknown },
            { "file size 0", 20, [](SerializedFileDesc& f) { f.overrideFileSize = true; f.fileSize = 0; }, 0, kSerializedFileLoadError_Unknown },
            { "file size 4294967295", 20, [](SerializedFileDesc& f) { f.overrideFileSize = true; f.fileSize = 0xFFFFFFFFu; }, 0, kSerializedFileLoadError_Unknown },
            { "file size below data offset", 20, [](SerializedFileDesc& f) { f.overrideFileSize = true; f.fileSize = 40; }, 0, kSerializedFileLoadError_Unknown },
            { "metadata size 4294967295", 20, [](SerializedFileDesc& f) { f.overrideMetadataSize = true; f.metadataSize = 0xFFFFFFFFu; }, 0, kSerializedFileLoadError_Unknown },
            { "version 8 metadata size 0", 8, [](SerializedFileDesc& f) { f.overrideMetadataSize = true; f.metadataSize = 0; }, 0, kSerializedFileLoadError_Unknown },
            { "version 8 metadata beyond the file", 8, [](SerializedFileDesc& f) { f.overrideMetadataSize = true; f.metadataSize = 100000; }, 0, kSerializedFileLoadError_Unknown },
        };
        for (const Case& testCase : cases)
        {
            SerializedFileDesc desc = MinimalFile(testCase.version);
            if (testCase.breakFile != nullptr)
                testCase.breakFile(desc);
            dynamic_array<uint8_t> bytes = BuildSerializedFile(desc);
            if (testCase.truncateTo != 0)
                bytes.resize_uninitialized(testCase.truncateTo);
            Write(bytes);
            if (testCase.expected == kSerializedFileLoadError_HigherSerializedFileVersion)
            {
                ExpectFailureTriggeredByTest(Testing::kExpectFailureError,
                    Format("Failed to load '%s' because it was serialized with a newer version of Ozmar. (Has a higher SerializedFile version)", path.c_str()).c_str());
            }
            else
            {
                ExpectUnknownError();
            }
            CHECK_EQUAL_IN_CASE(int(testCase.expected), int(OpenPath()), testCase.name);
            CHECK_EQUAL_IN_CASE(size_t(0), file->GetObjectCount(), testCase.name);
        }
    }

    TEST_FIXTURE(SerializedFileFixture, HandBuiltVersion20File_OpensWithItsTables_AndOneByteMoreBreaksIt)
    {
        ValueObject* object = ProduceValueObject();
        TypeTree tree;
        GenerateTypeTreeOf(*object, tree);
        SerializedFileDesc desc = TwoValueObjectsFile(tree);
        dynamic_array<uint8_t> bytes = BuildSerializedFile(desc);

        // The header as the format lays it out.
        const dynamic_array<uint8_t> metadata = BuildMetadata(desc, 0);
        const uint32_t dataOffset = DefaultDataOffset(metadata.size());
        dynamic_array<uint8_t> header(20, uint8_t(0), kMemTempAlloc);
        PutBigEndian32(header, 0, uint32_t(metadata.size()));
        PutBigEndian32(header, 4, dataOffset + 8);
        PutBigEndian32(header, 8, 0x14);
        PutBigEndian32(header, 12, dataOffset);
        CHECK_EQUAL(size_t(dataOffset + 8), bytes.size());
        CHECK_ARRAY_EQUAL(header.data(), bytes.data(), 20);

        Write(bytes);
        CHECK_EQUAL(int(kSerializedFileLoadError_None), int(OpenPath()));
        CHECK_EQUAL(24, file->GetTargetPlatform());
        CHECK(file->HasTypeTrees());
        CHECK(!file->IsBigEndian());
        CHECK_EQUAL(size_t(1), file->GetTypes().size());
        CHECK_EQUAL(TypeOf<ValueObject>(), file->GetTypes()[0].GetType());
        CHECK(file->GetTypes()[0].m_OldType != nullptr);
        CHECK_EQUAL(size_t(2), file->GetObjectCount());
        CHECK_EQUAL(dataOffset, file->GetObjects()[0].info.byteStart);
        CHECK_EQUAL(dataOffset + 4, file->GetObjects()[1].info.byteStart);
        CHECK_EQUAL(int64_t(2), file->GetHighestID());
        CHECK(file->IsAvailable(1));
        CHECK(!file->IsAvailable(3));
        CHECK_EQUAL(TypeOf<ValueObject>(), file->GetTypeIfExists(2));
        CHECK_EQUAL((const Ozmar::Type*)nullptr, file->GetTypeIfExists(3));
        CHECK_EQUAL(size_t(0), file->GetScriptTypes().size());
        CHECK_EQUAL(size_t(0), file->GetExternalRefs().size());
        CHECK_EQUAL(size_t(0), file->GetReferenceTypes().size());
        CHECK_EQUAL(uint32_t(kSerializedFileOptionsBit), uint32_t(file->GetOptions()));
        dynamic_array<int64_t> identifiers(kMemTempAlloc);
        file->GetAllFileIDs(identifiers);
        CHECK_EQUAL(size_t(2), identifiers.size());
        const Ozmar::Type* type = nullptr;
        LocalSerializedObjectIdentifier script;
        MemLabelId label;
        CHECK(file->GetProduceData(1, type, script, label));
        CHECK_EQUAL(TypeOf<ValueObject>(), type);
        CHECK_EQUAL(-1, script.localSerializedFileIndex);
        CHECK_EQUAL(int64_t(0), script.localIdentifierInFile);
        CHECK_EQUAL(kMemSerialization.identifier, label.identifier);

        desc.trailingMetadata.push_back(0);
        CHECK_EQUAL(int(kSerializedFileLoadError_Unknown), int(OpenExpectingUnknownError(desc)));
        DestroySingleObject(object);
    }

    TEST_FIXTURE(SerializedFileFixture, Version15_WithoutTypeRecords_IsRefused)
    {
        SerializedFileDesc desc = MinimalFile(15);
        desc.types.clear();
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Unable to load type information from this file.");
        CHECK_EQUAL(int(kSerializedFileLoadError_Unknown), int(OpenExpectingUnknownError(desc)));
    }

    TEST_FIXTURE(SerializedFileFixture, EveryVersionGroup_OpensAHandBuiltFile)
    {
        // One record with a tree where the version needs one, one object,
        // one script type and one external where the version has them.
        TypeTree tree;
        ValueObject* object = ProduceValueObject();
        GenerateTypeTreeOf(*object, tree);
        for (SerializedFileFormatVersion version = 2; version <= 20; ++version)
        {
            for (int bigEndian = 0; bigEndian < 2; ++bigEndian)
            {
                SerializedFileDesc desc;
                desc.version = version;
                desc.bigEndian = bigEndian != 0;
                desc.versionText = GetOzmarBuildVersion();
                desc.typeTreeFlag = 1;
                TypeRecordDesc type;
                type.persistentTypeID = kValueObjectID;
                type.tree = &tree;
                desc.types.push_back(type);
                ObjectRecordDesc record;
                record.localIdentifier = -5;
                record.byteStart = 0;
                record.byteSize = 4;
                record.type = version >= 16 ? 0 : kValueObjectID;
                record.classID = int16_t(kValueObjectID);
                desc.objects.push_back(record);
                const uint8_t five[4] = { 0, 0, 0, 5 };
                for (int i = 0; i < 4; ++i)
                    desc.objectData.push_back(bigEndian ? five[i] : five[3 - i]);
                if (version >= 11)
                {
                    LocalSerializedObjectIdentifier script;
                    script.localSerializedFileIndex = 1;
                    script.localIdentifierInFile = -3;
                    desc.scriptTypes.push_back(script);
                }
                desc.externals.push_back(FileIdentifier("library/other", OzmarGUID(1, 2, 3, 4), 3));

                const core::string name = Format("version %u %s", version, bigEndian ? "big" : "little");
                CHECK_EQUAL_IN_CASE(int(kSerializedFileLoadError_None), int(Open(desc)), name.c_str());
                CHECK_EQUAL_IN_CASE(size_t(1), file->GetObjectCount(), name.c_str());
                CHECK_EQUAL_IN_CASE(int64_t(-5), file->GetHighestID(), name.c_str());
                CHECK_EQUAL_IN_CASE(version >= 8 ? 24 : -2, file->GetTargetPlatform(), name.c_str());
                CHECK_EQUAL_IN_CASE(bigEndian != 0, file->IsBigEndian(), name.c_str());
                CHECK_EQUAL_IN_CASE(size_t(1), file->GetExternalRefs().size(), name.c_str());
                if (file->GetExternalRefs().size() == 1)
                {
                    const FileIdentifier& external = file->GetExternalRefs()[0];
                    CHECK_EQUAL_IN_CASE("library/other", external.pathName, name.c_str());
                    CHECK_IN_CASE(external.guid == (version >= 5 ? OzmarGUID(1, 2, 3, 4) : OzmarGUID()), name.c_str());
                    CHECK_EQUAL_IN_CASE(version >= 5 ? 3 : 0, external.type, name.c_str());
                }
                CHECK_EQUAL_IN_CASE(size_t(version >= 11 ? 1 : 0), file->GetScriptTypes().size(), name.c_str());
                if (version >= 11 && file->GetScriptTypes().size() == 1)
                    CHECK_EQUAL_IN_CASE(int64_t(-3), file->GetScriptTypes()[0].localIdentifierInFile, name.c_str());
                if (file->GetTypes().size() == 1)
                    CHECK_IN_CASE(file->GetTypes()[0].m_OldType != nullptr && !file->GetTypes()[0].m_OldType->IsEmpty(), name.c_str());

                // Little-endian files go through the streamed reader, big-endian ones through the tree.
                if (file->GetObjectCount() == 1)
                {
                    bool safe = false;
                    const TypeTree* stored = nullptr;
                    file->ReadObject(-5, kObjectCreationDefault, true, &stored, &safe, *object);
                    CHECK_EQUAL_IN_CASE(5, object->m_Value, name.c_str());
                    CHECK_EQUAL_IN_CASE(bigEndian != 0, safe, name.c_str());
                    CHECK_IN_CASE(stored == file->GetTypes()[0].m_OldType, name.c_str());
                }
            }
        }
        DestroySingleObject(object);
    }

    TEST_FIXTURE(SerializedFileFixture, Version14On_ObjectRecordsStartOnMultiplesOf4_WithPaddingOnlyWhereNeeded)
    {
        // Version 14 records are 24 bytes; the table before them decides the padding.
        for (size_t textLength = 0; textLength < 4; ++textLength)
        {
            SerializedFileDesc desc = MinimalFile(14);
            desc.versionText = std::string(GetOzmarBuildVersion());
            desc.typeTreeFlag = 0;
            for (int32_t i = 0; i < 2; ++i)
            {
                ObjectRecordDesc record;
                record.localIdentifier = i + 1;
                record.byteSize = 0;
                record.type = kValueObjectID;
                record.classID = int16_t(kValueObjectID);
                desc.objects.push_back(record);
            }
            // The version text shifts where the type table ends.
            desc.versionText.append(textLength, 'v');
            const SerializedFileLoadError result = Open(desc, kIsBuiltinResourcesFile);
            CHECK_EQUAL(int(kSerializedFileLoadError_None), int(result));
            CHECK_EQUAL(size_t(2), file->GetObjectCount());
        }
    }

    TEST_FIXTURE(SerializedFileFixture, CorruptFiles_AreRefusedWithTheUnknownError)
    {
        struct Case
        {
            const char* name;
            SerializedFileFormatVersion version;
            void (*breakFile)(SerializedFileDesc&);
            const char* specificMessage;
        };
        const Case cases[] = {
            // The metadata lies outside the file or overlaps the object data.
            { "metadata beyond the file size", 20, [](SerializedFileDesc& f) { f.overrideMetadataSize = true; f.metadataSize = 5000; }, nullptr },
            { "metadata beyond the data offset", 20, [](SerializedFileDesc& f) { f.overrideDataOffset = true; f.dataOffset = 24; }, nullptr },
            // Counts below 0 or too large for the bytes left.
            { "type count -1", 20, [](SerializedFileDesc& f) { f.typeCount = -1; }, nullptr },
            { "type count 2^31-1", 20, [](SerializedFileDesc& f) { f.typeCount = INT32_MAX; }, nullptr },
            { "object count -1", 20, [](SerializedFileDesc& f) { f.objectCount = -1; }, nullptr },
            { "object count 2^31-1", 20, [](SerializedFileDesc& f) { f.objectCount = INT32_MAX; }, nullptr },
            { "script type count -1", 20, [](SerializedFileDesc& f) { f.scriptTypeCount = -1; }, nullptr },
            { "script type count 2^31-1", 20, [](SerializedFileDesc& f) { f.scriptTypeCount = INT32_MAX; }, nullptr },
            { "external count 2^31-1", 20, [](SerializedFileDesc& f) { f.externalCount = INT32_MAX; }, nullptr },
            { "external count -1", 20, [](SerializedFileDesc& f) { f.externalCount = -1; }, nullptr },
            { "reference type count 2^31-1", 20, [](SerializedFileDesc& f) { f.referenceTypeCount = INT32_MAX; }, nullptr },
            { "reference type count -1", 20, [](SerializedFileDesc& f) { f.referenceTypeCount = -1; }, nullptr },
            // Indices past their tables.
            { "type index at the type count", 20, [](SerializedFileDesc& f) { f.objects[0].type = 1; }, nullptr },
            { "type index -1", 17, [](SerializedFileDesc& f) { f.objects[0].type = -1; }, nullptr },
            { "script type index past the script types", 20, [](SerializedFileDesc& f) { f.types[0].scriptTypeIndex = 0; }, nullptr },
            { "external index past the externals", 20,
                [](SerializedFileDesc& f) {
                    LocalSerializedObjectIdentifier script;
                    script.localSerializedFileIndex = 1;
                    script.localIdentifierInFile = 7;
                    f.scriptTypes.push_back(script);
                },
                nullptr },
            // Identifiers out of order.
            { "identifiers descending", 20, [](SerializedFileDesc& f) { f.objects[0].localIdentifier = 3; }, nullptr },
            { "identifiers repeated", 20, [](SerializedFileDesc& f) { f.objects[1].localIdentifier = 1; }, nullptr },
            // Object data beyond the file.
            { "object data beyond the file size", 20, [](SerializedFileDesc& f) { f.objects[1].byteSize = 0xFFFFFFF0u; }, nullptr },
            // Tables that end early or leave bytes over.
            { "a byte after the user text", 20, [](SerializedFileDesc& f) { f.trailingMetadata.push_back('x'); }, nullptr },
            { "user text without its zero", 20, [](SerializedFileDesc& f) { f.metadataSize = uint32_t(BuildMetadata(f, 0).size() - 1); f.overrideMetadataSize = true; }, nullptr },
        };
        for (const Case& testCase : cases)
        {
            ValueObject* object = ProduceValueObject();
            TypeTree tree;
            GenerateTypeTreeOf(*object, tree);
            SerializedFileDesc desc = TwoValueObjectsFile(tree);
            desc.version = testCase.version;
            testCase.breakFile(desc);
            if (testCase.specificMessage != nullptr)
                ExpectFailureTriggeredByTest(Testing::kExpectFailureError, testCase.specificMessage);
            CHECK_EQUAL_IN_CASE(int(kSerializedFileLoadError_Unknown), int(OpenExpectingUnknownError(desc)), testCase.name);
            DestroySingleObject(object);
        }
    }

    TEST_FIXTURE(SerializedFileFixture, ReadOffsetPlusFileSize_IsComputedIn64Bits)
    {
        // 16 bytes before the file; a file size that wraps a 32-bit sum to 8.
        SerializedFileDesc desc = MinimalFile(20);
        desc.overrideFileSize = true;
        desc.fileSize = 0xFFFFFFF8u;
        const dynamic_array<uint8_t> file20 = BuildSerializedFile(desc);
        dynamic_array<uint8_t> bytes(16, uint8_t(0xEE), kMemTempAlloc);
        for (uint8_t byte : file20)
            bytes.push_back(byte);
        Write(bytes);
        ExpectUnknownError();
        CHECK_EQUAL(int(kSerializedFileLoadError_Unknown), int(OpenPath(kNoTransferInstructionFlags, 16)));

        // The same file at that offset with its real size opens.
        desc.overrideFileSize = false;
        const dynamic_array<uint8_t> valid = BuildSerializedFile(desc);
        bytes.resize_uninitialized(16);
        for (uint8_t byte : valid)
            bytes.push_back(byte);
        Write(bytes);
        CHECK_EQUAL(int(kSerializedFileLoadError_None), int(OpenPath(kIsBuiltinResourcesFile, 16)));
    }

    TEST_FIXTURE(SerializedFileFixture, Version10ScriptExtraction_ChecksTheFieldLiesInsideTheObject)
    {
        // A script component tree: int m_Enabled (aligned), PPtr m_Script.
        TypeTree tree;
        const TypeTreeIterator root = tree.Root();
        tree.AssignTypeString(root, "MonoBehaviour");
        tree.AssignNameString(root, "Base");
        tree.GetNode(root).m_ByteSize = -1;
        const TypeTreeIterator enabled = tree.AddChildNode(root);
        tree.AssignTypeString(enabled, "UInt8");
        tree.AssignNameString(enabled, "m_Enabled");
        tree.GetNode(enabled).m_ByteSize = 1;
        tree.GetNode(enabled).m_MetaFlag = kAlignBytesFlag;
        const TypeTreeIterator script = tree.AddChildNode(tree.Root());
        tree.AssignTypeString(script, "PPtr<MonoScript>");
        tree.AssignNameString(script, "m_Script");
        tree.GetNode(script).m_ByteSize = 8;

        struct Case
        {
            uint32_t byteSize;
            bool opens;
        };
        const Case cases[] = { { 12, true }, { 11, false }, { 4, false } };
        for (const Case& testCase : cases)
        {
            SerializedFileDesc desc;
            desc.version = 10;
            TypeRecordDesc type;
            type.persistentTypeID = 114;
            type.tree = &tree;
            desc.types.push_back(type);
            ObjectRecordDesc record;
            record.localIdentifier = 1;
            record.byteSize = testCase.byteSize;
            record.type = 114;
            record.classID = 114;
            desc.objects.push_back(record);
            desc.externals.push_back(FileIdentifier("library/scripts", OzmarGUID(), 0));
            desc.objectData = { 1, 0, 0, 0, 1, 0, 0, 0, 9, 0, 0, 0 };
            if (testCase.opens)
            {
                CHECK_EQUAL(int(kSerializedFileLoadError_None), int(Open(desc)));
                CHECK_EQUAL(size_t(1), file->GetScriptTypes().size());
                if (file->GetScriptTypes().size() == 1)
                {
                    CHECK_EQUAL(1, file->GetScriptTypes()[0].localSerializedFileIndex);
                    CHECK_EQUAL(int64_t(9), file->GetScriptTypes()[0].localIdentifierInFile);
                }
                CHECK_EQUAL(0, file->GetTypes()[file->GetObjects()[0].info.typeID].m_ScriptTypeIndex);
            }
            else
            {
                ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Script extraction failure");
                CHECK_EQUAL(int(kSerializedFileLoadError_Unknown), int(OpenExpectingUnknownError(desc)));
            }
        }
    }

    TEST_FIXTURE(SerializedFileFixture, TargetPlatform_OnlyPCStandaloneTargetsLoad)
    {
        const int32_t accepted[] = { 2, 3, 4, 5, 17, 19, 21, 24, 25, 27 };
        for (int32_t platform : accepted)
        {
            SerializedFileDesc desc = MinimalFile(20);
            desc.targetPlatform = platform;
            CHECK_EQUAL(int(kSerializedFileLoadError_None), int(Open(desc)));
            CHECK_EQUAL(platform, file->GetTargetPlatform());
        }
        SerializedFileDesc desc = MinimalFile(20);
        desc.targetPlatform = 13;
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "File's Build target is: 13\n");
        CHECK_EQUAL(int(kSerializedFileLoadError_Unknown), int(OpenExpectingUnknownError(desc)));
    }

    TEST_FIXTURE(SerializedFileFixture, FilesWithoutTypeTrees_MustComeFromThisEngineVersion)
    {
        SerializedFileDesc desc = MinimalFile(17);
        desc.versionText = "another version";
        ObjectRecordDesc record;
        record.localIdentifier = 1;
        desc.objects.push_back(record);
        Write(BuildSerializedFile(desc));
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError,
            Format("Invalid serialized file version. File: \"%s\". Expected version: %s. Actual version: another version.", PathToAbsolutePath(path).c_str(),
                GetOzmarBuildVersion())
                .c_str());
        ExpectUnknownError();
        CHECK_EQUAL(int(kSerializedFileLoadError_Unknown), int(OpenPath()));

        CHECK_EQUAL(int(kSerializedFileLoadError_None), int(OpenPath(kIsBuiltinResourcesFile)));
        CHECK(!file->HasTypeTrees());

        desc.versionText = "x\n2";
        CHECK_EQUAL(int(kSerializedFileLoadError_None), int(Open(desc)));
        desc.versionText = GetOzmarBuildVersion();
        CHECK_EQUAL(int(kSerializedFileLoadError_None), int(Open(desc)));
    }

    TEST_FIXTURE(SerializedFileFixture, Version16_ObjectsOfOneRecord_MustAgreeOnStripping_AndSplitByScriptType)
    {
        SerializedFileDesc desc = MinimalFile(16);
        desc.versionText = GetOzmarBuildVersion();
        for (int32_t i = 0; i < 2; ++i)
        {
            ObjectRecordDesc record;
            record.localIdentifier = i + 1;
            record.type = 0;
            desc.objects.push_back(record);
        }
        desc.objects[1].stripped = true;
        Write(BuildSerializedFile(desc));
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, Format("Invalid serialized file. File: \"%s\"", PathToAbsolutePath(path).c_str()).c_str());
        ExpectUnknownError();
        CHECK_EQUAL(int(kSerializedFileLoadError_Unknown), int(OpenPath()));

        desc.objects[1].stripped = false;
        desc.objects[1].scriptTypeIndex = 0;
        LocalSerializedObjectIdentifier script;
        script.localSerializedFileIndex = 0;
        script.localIdentifierInFile = 5;
        desc.scriptTypes.push_back(script);
        CHECK_EQUAL(int(kSerializedFileLoadError_None), int(Open(desc)));
        CHECK_EQUAL(size_t(2), file->GetTypes().size());
        CHECK_EQUAL(uint32_t(0), file->GetObjects()[0].info.typeID);
        CHECK_EQUAL(uint32_t(1), file->GetObjects()[1].info.typeID);
        CHECK_EQUAL(-1, file->GetTypes()[0].m_ScriptTypeIndex);
        CHECK_EQUAL(0, file->GetTypes()[1].m_ScriptTypeIndex);
        CHECK_EQUAL(TypeOf<ValueObject>(), file->GetTypes()[1].GetType());
    }

    TEST_FIXTURE(SerializedFileFixture, Version15_ObjectOfAnUnknownTypeIdentifier_IsTypedByItsClass)
    {
        SerializedFileDesc desc = MinimalFile(15);
        desc.versionText = GetOzmarBuildVersion();
        desc.types[0].persistentTypeID = 277625683; // EmptyObject
        ObjectRecordDesc record;
        record.localIdentifier = 1;
        record.type = 12345; // no record has it
        record.classID = 1;
        desc.objects.push_back(record);
        CHECK_EQUAL(int(kSerializedFileLoadError_None), int(Open(desc)));
        CHECK_EQUAL(size_t(2), file->GetTypes().size());
        CHECK_EQUAL(1, file->GetTypeIfExists(1)->GetPersistentTypeID());
        CHECK(!file->GetTypes()[file->GetObjects()[0].info.typeID].m_MayCompare);
    }

    TEST_FIXTURE(SerializedFileFixture, ReadObject_EqualTreesUseTheStreamedReader_AGrownClassTheTreeDrivenOne)
    {
        ValueObject* object = ProduceValueObject();
        TypeTree tree;
        GenerateTypeTreeOf(*object, tree);
        const SerializedFileDesc desc = TwoValueObjectsFile(tree);
        CHECK_EQUAL(int(kSerializedFileLoadError_None), int(Open(desc)));

        bool safe = true;
        const TypeTree* stored = nullptr;
        file->ReadObject(2, kObjectCreationDefault, true, &stored, &safe, *object);
        CHECK(!safe);
        CHECK_EQUAL(22, object->m_Value);
        CHECK(object->IsPersistent());
        CHECK(stored == file->GetTypes()[0].m_OldType);
        CHECK_EQUAL(int(SerializedFile::SerializedType::kEqual), file->GetTypes()[0].GetEqualityState());

        // The class grows a field: the same file now needs the stored tree.
        ValueObject::s_WithAddedField = true;
        TypeTreeCache::Reset();
        CHECK_EQUAL(int(kSerializedFileLoadError_None), int(OpenPath()));
        object->m_Added = 5;
        file->ReadObject(1, kObjectCreationDefault, false, &stored, &safe, *object);
        CHECK(safe);
        CHECK_EQUAL(11, object->m_Value);
        CHECK_EQUAL(SerializedFileTestTypes::kAddedResetValue, object->m_Added);
        CHECK(!object->IsPersistent());
        CHECK_EQUAL(int(SerializedFile::SerializedType::kNotEqual), file->GetTypes()[0].GetEqualityState());
        DestroySingleObject(object);
    }

    TEST_FIXTURE(SerializedFileFixture, ReadObject_ByteSize0OnlyResets_AShorterClassIsReported_AnAbsentObjectChangesNothing)
    {
        ValueObject* object = ProduceValueObject();
        TypeTree tree;
        GenerateTypeTreeOf(*object, tree);
        SerializedFileDesc desc = TwoValueObjectsFile(tree);
        desc.objects[0].byteSize = 0;
        desc.objects[1].byteSize = 8;
        AppendInt32(desc.objectData, 99);
        CHECK_EQUAL(int(kSerializedFileLoadError_None), int(Open(desc)));

        object->m_Value = 3;
        bool safe = true;
        const TypeTree* stored = nullptr;
        file->ReadObject(1, kObjectCreationDefault, true, &stored, &safe, *object);
        CHECK_EQUAL(-1, object->m_Value);
        CHECK_EQUAL(1, object->m_ResetCount);
        CHECK(!safe);

        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Mismatched serialization in the builtin class 'ValueObject'. (Read 4 bytes but expected 8 bytes)");
        file->ReadObject(2, kObjectCreationDefault, true, &stored, &safe, *object);
        CHECK_EQUAL(4 * 0 + 22, object->m_Value);

        const TypeTree* untouched = reinterpret_cast<const TypeTree*>(&tree);
        safe = true;
        object->m_Value = 123;
        file->ReadObject(3, kObjectCreationDefault, false, &untouched, &safe, *object);
        CHECK(!safe);
        CHECK(untouched == reinterpret_cast<const TypeTree*>(&tree));
        CHECK_EQUAL(123, object->m_Value);
        CHECK(object->IsPersistent());
        DestroySingleObject(object);
    }

    TEST_FIXTURE(SerializedFileFixture, FinalizeInit_OverAMemoryCacheReader_ReadsTheSameFile)
    {
        ValueObject* object = ProduceValueObject();
        TypeTree tree;
        GenerateTypeTreeOf(*object, tree);
        dynamic_array<uint8_t> bytes = BuildSerializedFile(TwoValueObjectsFile(tree));
        MemoryCacheReader reader(bytes);
        SerializedFile* memoryFile = OZMAR_NEW(SerializedFile, kMemSerialization)(kMemSerialization);
        CHECK_EQUAL(int(kSerializedFileLoadError_None), int(memoryFile->FinalizeInit(kNoTransferInstructionFlags)));
        CHECK_EQUAL(size_t(0), memoryFile->GetObjectCount());
        memoryFile->SetCacheReader(&reader);
        CHECK_EQUAL(int(kSerializedFileLoadError_None), int(memoryFile->FinalizeInit(kNoTransferInstructionFlags)));
        memoryFile->ReadObject(1, kObjectCreationFromLoadingThread, true, nullptr, nullptr, *object);
        CHECK_EQUAL(11, object->m_Value);
        CHECK_EQUAL(0, reader.GetLockCount());
        memoryFile->SetCacheReader(nullptr);
        memoryFile->Release();
        DestroySingleObject(object);
    }

    TEST(SerializedTypeCopies_ShareTheStoredTreeData)
    {
        SerializedFile::TypeVector types;
        types.emplace_back(TypeOf<ValueObject>(), false, int16_t(-1));
        TypeTree* tree = OZMAR_NEW(TypeTree, kMemTypeTree)(kMemTypeTree, true);
        tree->AssignTypeString(tree->Root(), "ValueObject");
        types[0].m_OldType = tree;
        types[0].m_OldTypeHash.hashData.u32[0] = 1;
        types[0].m_KlassName = "Klass";

        const SerializedFile::SerializedType copy(types[0]);
        CHECK(copy.m_OldType != types[0].m_OldType);
        CHECK(copy.m_OldType->GetData() == tree->GetData());
        CHECK_EQUAL(2, tree->GetData()->GetRefCount());
        CHECK_EQUAL("Klass", copy.m_KlassName);
        CHECK(copy.m_KlassName.c_str() != types[0].m_KlassName.c_str());

        const int derived = SerializedFile::FindOrCreateSerializedTypeForOzmarType(types, TypeOf<EmptyObject>(), false, -1, 0);
        CHECK_EQUAL(1, derived);
        CHECK(types[1].m_OldType != nullptr && types[1].m_OldType->GetData() == types[0].m_OldType->GetData());
        CHECK(types[1].m_OldTypeHash == types[0].m_OldTypeHash);
        CHECK_EQUAL(3, types[0].m_OldType->GetData()->GetRefCount());

        // A source without a tree hash gives a record without a tree; an
        // equal record is found again when the source has the same type.
        const int plain = SerializedFile::FindOrCreateSerializedTypeForOzmarType(types, TypeOf<ValueObject>(), true, 2, -1);
        CHECK_EQUAL(2, plain);
        CHECK(types[2].m_OldType == nullptr);
        CHECK_EQUAL(2, SerializedFile::FindOrCreateSerializedTypeForOzmarType(types, TypeOf<ValueObject>(), true, 2, -1));
    }

    TEST(EmptyObject_IsRegisteredWithTheCoreClasses_AndHasNoData)
    {
        const Ozmar::Type* byName = Ozmar::Type::FindTypeByName("EmptyObject");
        const Ozmar::Type* byID = Ozmar::Type::FindTypeByPersistentTypeID(277625683);
        CHECK_EQUAL(TypeOf<EmptyObject>(), byName);
        CHECK_EQUAL(TypeOf<EmptyObject>(), byID);
        CHECK_EQUAL(TypeOf<Object>(), byID->GetBaseClass());
        CHECK_EQUAL("Core", byID->GetModule());
        CHECK(byID->GetFactory() != nullptr);
        CHECK(byID->HasAttribute<ExcludeFromPresetAttribute>());

        Object* object = Object::Produce(TypeOf<Object>(), TypeOf<EmptyObject>(), 0, kMemBaseObject, kObjectCreationDefault);
        CHECK_EQUAL(size_t(0), StreamedBytesOf(*object).size());
        TypeTree tree;
        GenerateTypeTreeOf(*object, tree);
        CHECK_EQUAL(size_t(1), tree.GetData()->m_Nodes.size());
        CHECK_EQUAL("Base", tree.Root().Name());
        CHECK_EQUAL("EmptyObject", tree.Root().Type());
        DestroySingleObject(object);
    }
}
