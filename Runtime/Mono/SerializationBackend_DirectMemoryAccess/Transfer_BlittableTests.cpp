// The blittable field executors over real fixture objects: each executor
// is handed the command and run-time records of one field, as a running
// queue hands them, and works on the field's bytes inside the instance.
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/Transfer_Blittable.h"

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/BoundsInt.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Simd/vec-types.h"
#include "Runtime/Math/SphericalHarmonicsL2.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Misc/BitField.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/BuiltQueueTestSupport.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCommandQueueBuilder.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCommandRuntime.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationTestSupport.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/TransferFunctionScriptingTraitsTable.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/TransferScriptingObject.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTreeTransfer.h"
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryReadTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryTestSupport.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/PropertyName.h"

#include <string.h>

#include <functional>
#include <string>
#include <vector>

using namespace SerializationTesting;

namespace
{
    const char kCorruptedStream[] = "The file 'MemoryStream' is corrupted! Remove it and launch ozmar again!\n[Position out of bounds!]";
    const uint32_t kBooleanFlag = 0x100;
    const uint32_t kCharacterFlag = 0x2000000;

    SerializationCommand BlittableFieldCommand(ScriptingObjectPtr object, const char* name, SerializationCommandExecutor execute, uint32_t metaFlags = 0)
    {
        SerializationCommand command {};
        ScriptingFieldPtr field = FieldNamed(object, name);
        StaticTransferFieldInfo& info = command.arguments.staticTransferFieldInfo;
        info.field = field;
        info.name = name;
        info.offset = field != nullptr ? static_cast<int32_t>(scripting_field_get_offset(field)) : 0;
        info.metaFlags = TransferMetaFlags(metaFlags);
        command.execute = execute;
        return command;
    }

    GeneralMonoObject WholeObject(ScriptingObjectPtr object)
    {
        GeneralMonoObject instance;
        instance.isManagedObject = true;
        instance.object = object;
        instance.klass = scripting_object_get_class(object);
        return instance;
    }

    template<class TransferFunction>
    void RunCommands(TransferFunction& transfer, const GeneralMonoObject& instance, const std::vector<SerializationCommand>& commands)
    {
        RuntimeSerializationCommandInfo info;
        info.instance = instance;
        info.transfer = &transfer;
        for (const SerializationCommand& command : commands)
            command.execute(command.arguments, info);
    }

    // The probe's queue: two booleans, a float, a Color32 and a Vector3.
    template<class TransferFunction>
    std::vector<SerializationCommand> ProbeCommands(ScriptingObjectPtr object)
    {
        return {
            BlittableFieldCommand(object, "a", &Transfer_Blittable<TransferFunction, false, uint8_t>, kBooleanFlag),
            BlittableFieldCommand(object, "b", &Transfer_Blittable<TransferFunction, false, uint8_t>, kBooleanFlag),
            BlittableFieldCommand(object, "x", &Transfer_Blittable<TransferFunction, false, float>),
            BlittableFieldCommand(object, "k", &Transfer_Blittable<TransferFunction, false, ColorRGBA32>),
            BlittableFieldCommand(object, "v", &Transfer_Blittable<TransferFunction, false, Vector3f>),
        };
    }

    // One command per field of the every-type fixture, in declaration order.
    template<class TransferFunction>
    std::vector<SerializationCommand> EveryTypeCommands(ScriptingObjectPtr object)
    {
        return {
            BlittableFieldCommand(object, "i32", &Transfer_Blittable<TransferFunction, false, int32_t>),
            BlittableFieldCommand(object, "u32", &Transfer_Blittable<TransferFunction, false, uint32_t>),
            BlittableFieldCommand(object, "i16", &Transfer_Blittable<TransferFunction, false, int16_t>),
            BlittableFieldCommand(object, "u16", &Transfer_Blittable<TransferFunction, false, uint16_t>),
            BlittableFieldCommand(object, "c16", &Transfer_Blittable<TransferFunction, false, uint16_t>, kCharacterFlag),
            BlittableFieldCommand(object, "i8", &Transfer_Blittable<TransferFunction, false, int8_t>),
            BlittableFieldCommand(object, "u8", &Transfer_Blittable<TransferFunction, false, uint8_t>),
            BlittableFieldCommand(object, "flag", &Transfer_Blittable<TransferFunction, false, uint8_t>, kBooleanFlag),
            BlittableFieldCommand(object, "i64", &Transfer_Blittable<TransferFunction, false, int64_t>),
            BlittableFieldCommand(object, "u64", &Transfer_Blittable<TransferFunction, false, uint64_t>),
            BlittableFieldCommand(object, "f32", &Transfer_Blittable<TransferFunction, false, float>),
            BlittableFieldCommand(object, "f64", &Transfer_Blittable<TransferFunction, false, double>),
            BlittableFieldCommand(object, "v2", &Transfer_Blittable<TransferFunction, false, Vector2f>),
            BlittableFieldCommand(object, "v3", &Transfer_Blittable<TransferFunction, false, Vector3f>),
            BlittableFieldCommand(object, "v4", &Transfer_Blittable<TransferFunction, false, Vector4f>),
            BlittableFieldCommand(object, "q", &Transfer_Blittable<TransferFunction, false, Quaternionf>),
            BlittableFieldCommand(object, "color", &Transfer_Blittable<TransferFunction, false, ColorRGBAf>),
            BlittableFieldCommand(object, "color32", &Transfer_Blittable<TransferFunction, false, ColorRGBA32>),
            BlittableFieldCommand(object, "rect", &Transfer_Blittable<TransferFunction, false, RectT<float>>),
            BlittableFieldCommand(object, "rectInt", &Transfer_Blittable<TransferFunction, false, RectT<int>>),
            BlittableFieldCommand(object, "bounds", &Transfer_Blittable<TransferFunction, false, AABB>),
            BlittableFieldCommand(object, "boundsInt", &Transfer_Blittable<TransferFunction, false, BoundsInt>),
            BlittableFieldCommand(object, "v2i", &Transfer_Blittable<TransferFunction, false, math::int2_storage>),
            BlittableFieldCommand(object, "v3i", &Transfer_Blittable<TransferFunction, false, math::int3_storage>),
            BlittableFieldCommand(object, "matrix", &Transfer_Blittable<TransferFunction, false, Matrix4x4f>),
            BlittableFieldCommand(object, "mask", &Transfer_Blittable<TransferFunction, false, BitField>),
            BlittableFieldCommand(object, "property", &Transfer_Blittable<TransferFunction, false, PropertyName>),
            BlittableFieldCommand(object, "sh", &Transfer_Blittable<TransferFunction, false, SphericalHarmonicsL2>),
        };
    }

    // The managed sizes of the every-type fields, in the order above.
    const size_t kEveryTypeSizes[] = { 4, 4, 2, 2, 2, 1, 1, 1, 8, 8, 4, 8, 8, 12, 16, 16, 16, 4, 16, 16, 24, 24, 8, 12, 64, 4, 4, 108 };

    // Executor, field, offset and meta flags of each command.
    std::string DescribeCommands(const std::vector<SerializationCommand>& commands)
    {
        std::string text;
        char line[160];
        for (const SerializationCommand& command : commands)
        {
            const StaticTransferFieldInfo& field = command.arguments.staticTransferFieldInfo;
            snprintf(line, sizeof(line), "%p %s %d %x\n", reinterpret_cast<void*>(command.execute), field.name, field.offset, unsigned(field.metaFlags));
            text += line;
        }
        return text;
    }

    std::vector<SerializationCommand> OnlyField(const std::vector<SerializationCommand>& commands, const char* name)
    {
        for (const SerializationCommand& command : commands)
            if (strcmp(command.arguments.staticTransferFieldInfo.name, name) == 0)
                return { command };
        return {};
    }

    // The streamed form of what body writes after leadingBytes bytes of 0xEE.
    dynamic_array<uint8_t> WriteStream(const std::function<void(StreamedBinaryWrite&)>& body, size_t leadingBytes = 0)
    {
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        MemoryCacheWriter memoryCache(bytes);
        StreamedBinaryWrite writer;
        CachedWriter& cache = writer.Init(kNoTransferInstructionFlags, BuildTargetSelection(kBuildNoTargetPlatform, 0));
        cache.InitWrite(memoryCache);
        for (size_t i = 0; i < leadingBytes; ++i)
            cache.Write(uint8_t(0xEE));
        body(writer);
        cache.CompleteWriting();
        return bytes;
    }

    dynamic_array<uint8_t> WriteStream(const GeneralMonoObject& instance, const std::vector<SerializationCommand>& commands, size_t leadingBytes = 0)
    {
        return WriteStream([&](StreamedBinaryWrite& writer) { RunCommands(writer, instance, commands); }, leadingBytes);
    }

    // Reads all of bytes; returns the position the read ended at.
    size_t ReadStream(const std::function<void(StreamedBinaryRead&)>& body, dynamic_array<uint8_t>& bytes)
    {
        MemoryCacheReader cache(bytes);
        StreamedBinaryRead reader;
        reader.Init(kNoTransferInstructionFlags).InitRead(cache, 0, bytes.size());
        body(reader);
        return reader.GetCachedReader().End();
    }

    size_t ReadStream(const GeneralMonoObject& instance, const std::vector<SerializationCommand>& commands, dynamic_array<uint8_t>& bytes)
    {
        return ReadStream([&](StreamedBinaryRead& reader) { RunCommands(reader, instance, commands); }, bytes);
    }

    // The whole object through its class's queue, as every caller transfers it.
    template<class TransferFunction>
    std::function<void(TransferFunction&)> WholeTransfer(ScriptingObjectPtr object)
    {
        return [object](TransferFunction& transfer) {
            TransferScriptingObject(transfer, object, scripting_object_get_class(object), static_cast<MonoScriptCache*>(nullptr));
        };
    }

    const char kProbeStream[] = "01000000" "00000000" "0000803F" "01020304" "0000803F" "00000040" "00004040";

    void FillProbe(ScriptingObjectPtr probe)
    {
        WriteField<uint8_t>(probe, "a", 1);
        WriteField<uint8_t>(probe, "b", 0);
        WriteField<float>(probe, "x", 1.0f);
        WriteField<ColorRGBA32>(probe, "k", ColorRGBA32(1, 2, 3, 4));
        WriteField<Vector3f>(probe, "v", Vector3f(1, 2, 3));
    }

    std::string BlittableTreeText(const TypeTree& tree)
    {
        core::string text(kMemString);
        tree.Root().DebugPrint(text, 0, DebugPrintInstructions(kDebugPrintType | kDebugPrintName | kDebugPrintByteSize | kDebugPrintMetaFlags));
        return text.c_str();
    }

    // The tree of what body describes under a root node, as the object's transfer opens it.
    std::string GenerateTree(const std::function<void(GenerateTypeTreeTransfer&)>& body, TypeTree& tree)
    {
        GenerateTypeTreeTransfer transfer(tree, kNoTransferInstructionFlags, nullptr, 0);
        transfer.BeginTransfer("Base", "Fixture", nullptr, kNoTransferFlags);
        body(transfer);
        transfer.EndTransfer();
        return BlittableTreeText(tree);
    }

    std::string GenerateTree(ScriptingObjectPtr object, const std::vector<SerializationCommand>& commands, TypeTree& tree)
    {
        return GenerateTree([&](GenerateTypeTreeTransfer& transfer) { RunCommands(transfer, WholeObject(object), commands); }, tree);
    }

    // The built-in tables send every blittable field to its executor with
    // the group's meta flags: the queues equal the hand-made ones.
    template<class TransferFunction>
    void CheckBuiltQueueOfEveryType(ScriptingClassPtr klass, ScriptingObjectPtr object)
    {
        // File-local identifiers: the remapping pass then keeps every field.
        CHECK_EQUAL(DescribeCommands(EveryTypeCommands<TransferFunction>(object)), DescribeCommands(BuiltQueue<TransferFunction>(klass, kReadWriteFromSerializedFile)));
    }

    // The runtime with the fixtures, the built-in executor tables of its
    // domain, and an empty queue cache afterwards.
    struct ScriptsFixture
    {
        ScriptsFixture()
        {
            ClearTransferFunctionScriptingTraitsCache();
            if (scripts.loaded)
                AddCommonTransferFunctionsToScriptingTraitsCache();
        }
        ~ScriptsFixture()
        {
            SerializationCache::Reset();
            ClearTransferFunctionScriptingTraitsCache();
        }
        ScopedSerializationScripts scripts;
    };
}

UNIT_TEST_SUITE(TransferBlittable)
{
    TEST_FIXTURE(ScriptsFixture, ExecutorTables_EveryBlittableFieldGetsItsExecutorAndGroupFlags_InEveryBuiltInTable)
    {
        if (!scripts.loaded)
            return;
        ScriptingClassPtr klass = FixtureClass("BlittableEveryType");
        ScriptingObjectPtr object = NewInstance(klass);
        CheckBuiltQueueOfEveryType<StreamedBinaryWrite>(klass, object);
        CheckBuiltQueueOfEveryType<StreamedBinaryRead>(klass, object);
        CheckBuiltQueueOfEveryType<SafeBinaryRead>(klass, object);
        CheckBuiltQueueOfEveryType<GenerateTypeTreeTransfer>(klass, object);
        CheckBuiltQueueOfEveryType<RemapPPtrTransfer>(klass, object);

    }

    TEST_FIXTURE(ScriptsFixture, StreamedWrite_ProbeObject_IsThe28HandBuiltBytes_AndReadsBackIntoAFreshObject)
    {
        CHECK(scripts.loaded);
        if (!scripts.loaded)
            return;
        ScriptingObjectPtr probe = NewInstance(FixtureClass("BlittableStreamProbe"));
        FillProbe(probe);
        ScriptingClassPtr klass = FixtureClass("BlittableStreamProbe");
        CHECK_EQUAL(DescribeCommands(ProbeCommands<StreamedBinaryWrite>(probe)), DescribeCommands(BuiltQueue<StreamedBinaryWrite>(klass, kReadWriteFromSerializedFile)));
        dynamic_array<uint8_t> written = WriteStream(WholeTransfer<StreamedBinaryWrite>(probe));
        CHECK_EQUAL(28u, written.size());
        CHECK_EQUAL(kProbeStream, StreamedBinaryTestSupport::HexFromBytes(written));

        ScriptingObjectPtr fresh = NewInstance(FixtureClass("BlittableStreamProbe"));
        WriteField<uint8_t>(fresh, "b", 7); // the stored false must replace it
        dynamic_array<uint8_t> stored = StreamedBinaryTestSupport::BytesFromHex(kProbeStream);
        CHECK_EQUAL(28u, ReadStream(WholeTransfer<StreamedBinaryRead>(fresh), stored));
        CHECK_EQUAL(1, ReadField<uint8_t>(fresh, "a"));
        CHECK_EQUAL(0, ReadField<uint8_t>(fresh, "b"));
        CHECK_EQUAL(1.0f, ReadField<float>(fresh, "x"));
        CHECK(ColorRGBA32(1, 2, 3, 4) == ReadField<ColorRGBA32>(fresh, "k"));
        CHECK(Vector3f(1, 2, 3) == ReadField<Vector3f>(fresh, "v"));
    }

    TEST_FIXTURE(ScriptsFixture, StreamedWrite_EveryType_TakesItsSizeAndAlignsOnlyAfterSmallValuesAndPropertyNames)
    {
        if (!scripts.loaded)
            return;
        ScriptingObjectPtr object = NewInstance(FixtureClass("BlittableEveryType"));
        const std::vector<SerializationCommand> commands = EveryTypeCommands<StreamedBinaryWrite>(object);
        // Bytes written at position 0, and after one byte (so alignment shows).
        struct Case { const char* field; size_t atZero; size_t afterOneByte; };
        const Case cases[] = {
            { "i32", 4, 5 }, { "u32", 4, 5 }, { "i16", 4, 4 }, { "u16", 4, 4 }, { "c16", 4, 4 }, { "i8", 4, 4 }, { "u8", 4, 4 },
            { "flag", 4, 4 }, { "i64", 8, 9 }, { "u64", 8, 9 }, { "f32", 4, 5 }, { "f64", 8, 9 }, { "v2", 8, 9 }, { "v3", 12, 13 },
            { "v4", 16, 17 }, { "q", 16, 17 }, { "color", 16, 17 }, { "color32", 4, 5 }, { "rect", 16, 17 }, { "rectInt", 16, 17 },
            { "bounds", 24, 25 }, { "boundsInt", 24, 25 }, { "v2i", 8, 9 }, { "v3i", 12, 13 }, { "matrix", 64, 65 }, { "mask", 4, 5 },
            { "property", 4, 8 }, { "sh", 108, 109 },
        };
        CHECK_EQUAL(commands.size(), sizeof(cases) / sizeof(cases[0]));
        for (const Case& c : cases)
        {
            const std::vector<SerializationCommand> one = OnlyField(commands, c.field);
            CHECK_EQUAL(1u, one.size());
            CHECK_EQUAL(c.atZero, WriteStream(WholeObject(object), one).size());
            CHECK_EQUAL(c.afterOneByte, WriteStream(WholeObject(object), one, 1).size());
        }
    }

    TEST_FIXTURE(ScriptsFixture, StreamedWrite_StructMembers_InTheirStoredOrder)
    {
        if (!scripts.loaded)
            return;
        ScriptingObjectPtr object = NewInstance(FixtureClass("BlittableEveryType"));
        Matrix4x4f matrix = Matrix4x4f::identity;
        matrix.Get(0, 3) = 5.0f;
        WriteField(object, "matrix", matrix);
        WriteField(object, "bounds", AABB(Vector3f(1, 2, 3), Vector3f(4, 5, 6)));
        WriteField(object, "property", PropertyName { 0x11223344 });
        WriteField(object, "mask", BitField(0x80000001u));
        SphericalHarmonicsL2 sh;
        for (int i = 0; i < SphericalHarmonicsL2::kFloatCount; ++i)
            sh.sh[i] = float(i);
        WriteField(object, "sh", sh);
        const std::vector<SerializationCommand> commands = EveryTypeCommands<StreamedBinaryWrite>(object);

        // Row by row: the element at row 0, column 3 is the fourth float.
        CHECK_EQUAL("0000803F" "00000000" "00000000" "0000A040" "00000000" "0000803F" "00000000" "00000000"
                    "00000000" "00000000" "0000803F" "00000000" "00000000" "00000000" "00000000" "0000803F",
            StreamedBinaryTestSupport::HexFromBytes(WriteStream(WholeObject(object), OnlyField(commands, "matrix"))));
        CHECK_EQUAL("0000803F" "00000040" "00004040" "00008040" "0000A040" "0000C040",
            StreamedBinaryTestSupport::HexFromBytes(WriteStream(WholeObject(object), OnlyField(commands, "bounds"))));
        CHECK_EQUAL("EE" "44332211" "000000", StreamedBinaryTestSupport::HexFromBytes(WriteStream(WholeObject(object), OnlyField(commands, "property"), 1)));
        CHECK_EQUAL("01000080", StreamedBinaryTestSupport::HexFromBytes(WriteStream(WholeObject(object), OnlyField(commands, "mask"))));
        const dynamic_array<uint8_t> shBytes = WriteStream(WholeObject(object), OnlyField(commands, "sh"));
        CHECK_EQUAL(108u, shBytes.size());
        float last = 0;
        memcpy(&last, shBytes.data() + 104, 4);
        CHECK_EQUAL(26.0f, last);
    }

    TEST_FIXTURE(ScriptsFixture, TypeTree_NodeLists_OfBooleanCharacterColourVectorHarmonicsAndPropertyName)
    {
        if (!scripts.loaded)
            return;
        ScriptingObjectPtr object = NewInstance(FixtureClass("BlittableTreeProbe"));
        TypeTree tree(kMemTypeTree, false);
        const std::string text = GenerateTree(WholeTransfer<GenerateTypeTreeTransfer>(object), tree);
        CHECK_EQUAL(
            "Base Type:Fixture ByteSize:51 MetaFlag:32768\n"
            "\tflag Type:UInt8 ByteSize:1 MetaFlag:16640\n"
            "\tc16 Type:UInt16 ByteSize:2 MetaFlag:33570816\n"
            "\tcolor32 Type:ColorRGBA ByteSize:4 MetaFlag:0\n"
            "\t\trgba Type:unsigned int ByteSize:4 MetaFlag:1\n"
            "\tv3 Type:Vector3f ByteSize:12 MetaFlag:2097152\n"
            "\t\tx Type:float ByteSize:4 MetaFlag:2097152\n"
            "\t\ty Type:float ByteSize:4 MetaFlag:2097152\n"
            "\t\tz Type:float ByteSize:4 MetaFlag:2097152\n"
            "\tproperty Type:string ByteSize:4 MetaFlag:32768\n"
            "\t\tid Type:int ByteSize:4 MetaFlag:16384\n"
            "\tbounds Type:AABB ByteSize:24 MetaFlag:0\n"
            "\t\tm_Center Type:Vector3f ByteSize:12 MetaFlag:2097152\n"
            "\t\t\tx Type:float ByteSize:4 MetaFlag:2097152\n"
            "\t\t\ty Type:float ByteSize:4 MetaFlag:2097152\n"
            "\t\t\tz Type:float ByteSize:4 MetaFlag:2097152\n"
            "\t\tm_Extent Type:Vector3f ByteSize:12 MetaFlag:2097152\n"
            "\t\t\tx Type:float ByteSize:4 MetaFlag:2097152\n"
            "\t\t\ty Type:float ByteSize:4 MetaFlag:2097152\n"
            "\t\t\tz Type:float ByteSize:4 MetaFlag:2097152\n"
            "\tmask Type:BitField ByteSize:4 MetaFlag:0\n"
            "\t\tm_Bits Type:unsigned int ByteSize:4 MetaFlag:4194305\n",
            text);
        TypeTreeIterator color32 = tree.Root().Children().Next().Next();
        CHECK_EQUAL("color32", color32.Name());
        CHECK_EQUAL(2, color32.GetNode()->m_Version);
        TypeTreeIterator mask = color32.Next().Next().Next().Next();
        CHECK_EQUAL("mask", mask.Name());
        CHECK_EQUAL(2, mask.GetNode()->m_Version);
    }

    TEST_FIXTURE(ScriptsFixture, TypeTree_HarmonicsMembers_MatrixRowByRow_AndRectVersion)
    {
        if (!scripts.loaded)
            return;
        ScriptingObjectPtr object = NewInstance(FixtureClass("BlittableEveryType"));
        const std::vector<SerializationCommand> all = EveryTypeCommands<GenerateTypeTreeTransfer>(object);
        std::vector<SerializationCommand> commands;
        for (const char* name : { "sh", "matrix", "rect" })
            commands.push_back(OnlyField(all, name).at(0));
        TypeTree tree(kMemTypeTree, false);
        GenerateTree(object, commands, tree);

        TypeTreeIterator sh = tree.Root().Children();
        CHECK_EQUAL("SphericalHarmonicsL2", sh.Type());
        CHECK_EQUAL(108, sh.GetNode()->m_ByteSize);
        std::string names;
        for (TypeTreeIterator member = sh.Children(); !member.IsNull(); member = member.Next())
        {
            CHECK_EQUAL("float", member.Type());
            CHECK_EQUAL(4, member.GetNode()->m_ByteSize);
            names += std::string(member.Name()) + ",";
        }
        std::string expected;
        char name[8];
        for (int i = 0; i < 27; ++i)
        {
            snprintf(name, sizeof(name), "sh[%2d]", i);
            expected += std::string(name) + ",";
        }
        CHECK_EQUAL(expected, names);
        CHECK_EQUAL("sh[ 0],", names.substr(0, 7));

        TypeTreeIterator matrix = sh.Next();
        CHECK_EQUAL("Matrix4x4f", matrix.Type());
        CHECK_EQUAL(64, matrix.GetNode()->m_ByteSize);
        CHECK_EQUAL("e00", matrix.Children().Name());
        CHECK_EQUAL("e01", matrix.Children().Next().Name());
        TypeTreeIterator rect = matrix.Next();
        CHECK_EQUAL("Rectf", rect.Type());
        CHECK_EQUAL(2, rect.GetNode()->m_Version);
        CHECK_EQUAL("height", rect.Children().Next().Next().Next().Name());
    }

    TEST_FIXTURE(ScriptsFixture, SafeRead_Int32Field_ByStoredTypeAndByteOrder)
    {
        if (!scripts.loaded)
            return;
        using namespace SafeBinaryReadTestSupport;
        // The field holds 99 before each read.
        struct Case { const char* storedType; int32_t byteSize; const char* bytes; bool bigEndian; int32_t expected; };
        const Case cases[] = {
            { "int", 4, "05000000", false, 5 },
            { "SInt16", 2, "FEFF", false, -2 },
            { "UInt8", 1, "C8", false, 200 },
            { "SInt64", 8, "0700000000000000", false, 99 }, // no converter from SInt64
            { "float", 4, "00004040", false, 99 },          // none from float into an integer
            { nullptr, 0, "", false, 99 },                  // not stored
            { "int", 4, "01020304", true, 0x01020304 },
        };
        for (const Case& c : cases)
        {
            ScriptingObjectPtr object = NewInstance(FixtureClass("BlittableEveryType"));
            WriteField<int32_t>(object, "i32", 99);
            StoredObject stored("Fixture");
            if (c.storedType != nullptr)
                stored.Add(stored.root, c.storedType, "i32", c.byteSize);
            const dynamic_array<uint8_t> raw = StreamedBinaryTestSupport::BytesFromHex(c.bytes);
            for (uint8_t byte : raw)
                stored.bytes.U8(byte);
            stored.Read(WholeTransfer<SafeBinaryRead>(object), c.bigEndian ? kSwapEndianess : kNoTransferInstructionFlags);
            CHECK_EQUAL(c.expected, ReadField<int32_t>(object, "i32"));
        }
    }

    TEST_FIXTURE(ScriptsFixture, SafeRead_DoubleFromFloat_VectorMissingZ_Color32UnderSwappedOrder)
    {
        if (!scripts.loaded)
            return;
        using namespace SafeBinaryReadTestSupport;
        ScriptingObjectPtr object = NewInstance(FixtureClass("BlittableEveryType"));
        WriteField<Vector3f>(object, "v3", Vector3f(7, 8, 9));
        WriteField<double>(object, "f64", 4.0);
        const std::vector<SerializationCommand> all = EveryTypeCommands<SafeBinaryRead>(object);
        {
            StoredObject stored("Fixture");
            stored.Add(stored.root, "float", "f64", 4);
            stored.bytes.U32(0x3F000000u); // 0.5
            const TypeTreeIterator v3 = stored.Add(stored.root, "Vector3f", "v3", 8);
            stored.Add(v3, "float", "x", 4);
            stored.Add(v3, "float", "y", 4);
            stored.bytes.U32(0x3F800000u).U32(0x40000000u);
            stored.Read(WholeTransfer<SafeBinaryRead>(object));
            CHECK_EQUAL(0.5, ReadField<double>(object, "f64"));
            CHECK(Vector3f(1, 2, 9) == ReadField<Vector3f>(object, "v3"));
        }
        {
            // Stored bytes 01 02 03 04 of the other byte order: the channels keep them.
            WriteField<ColorRGBA32>(object, "color32", ColorRGBA32(9, 9, 9, 9));
            StoredObject stored("Fixture", true);
            const TypeTreeIterator color = stored.Add(stored.root, "ColorRGBA", "color32", 4);
            stored.Add(color, "unsigned int", "rgba", 4);
            stored.bytes.U8(1).U8(2).U8(3).U8(4);
            stored.Read(WholeTransfer<SafeBinaryRead>(object), kSwapEndianess);
            CHECK(ColorRGBA32(1, 2, 3, 4) == ReadField<ColorRGBA32>(object, "color32"));
        }
        {
            // A colour node without its word leaves the channels as they were.
            StoredObject stored("Fixture", true);
            stored.Add(stored.root, "ColorRGBA", "color32", 0);
            stored.Read([&](SafeBinaryRead& reader) { RunCommands(reader, WholeObject(object), OnlyField(all, "color32")); }, kSwapEndianess);
            CHECK(ColorRGBA32(1, 2, 3, 4) == ReadField<ColorRGBA32>(object, "color32"));
        }
    }

    TEST_FIXTURE(ScriptsFixture, SafeRead_LayerMaskOfVersion1_GainsTheUpperBitsWhenBit5IsSet)
    {
        if (!scripts.loaded)
            return;
        using namespace SafeBinaryReadTestSupport;
        struct Case { int16_t version; uint32_t stored; uint32_t expected; };
        const Case cases[] = { { 1, 0x20, 0xFFFF0020u }, { 1, 0x10, 0x10 }, { 2, 0x20, 0x20 } };
        for (const Case& c : cases)
        {
            ScriptingObjectPtr object = NewInstance(FixtureClass("BlittableEveryType"));
            StoredObject stored("Fixture");
            const TypeTreeIterator mask = stored.Add(stored.root, "BitField", "mask", 4);
            stored.tree.GetNode(mask).m_Version = c.version;
            stored.Add(mask, "unsigned int", "m_Bits", 4, BitField::kBitsMetaFlags);
            stored.bytes.U32(c.stored);
            stored.Read(WholeTransfer<SafeBinaryRead>(object));
            CHECK_EQUAL(c.expected, ReadField<uint32_t>(object, "mask"));
        }
    }

    TEST_FIXTURE(ScriptsFixture, EmbeddedStruct_VectorIsReadAndWrittenAtObjectPlusDataOffsetPlusOffsetLess16)
    {
        if (!scripts.loaded)
            return;
        ScriptingObjectPtr holder = NewInstance(FixtureClass("EmbeddedVectorHolder"));
        WriteField<int32_t>(holder, "head", 0x11111111);
        WriteField<int32_t>(holder, "tail", 0x22222222);
        ScriptingClassPtr innerClass = FixtureClass("EmbeddedVector");
        CHECK_NOT_NULL(innerClass);
        // The struct's own fields, at the offsets the runtime gives them (header counted).
        ScriptingObjectPtr boxed = NewInstance(innerClass);
        const int32_t before = static_cast<int32_t>(scripting_field_get_offset(FieldNamed(boxed, "before")));
        const int32_t after = static_cast<int32_t>(scripting_field_get_offset(FieldNamed(boxed, "after")));

        GeneralMonoObject inner;
        inner.isManagedObject = false;
        inner.object = holder;
        inner.klass = innerClass;
        inner.dataOffset = static_cast<int32_t>(scripting_field_get_offset(FieldNamed(holder, "inner")));
        char* innerBytes = static_cast<char*>(FieldAddress(holder, "inner"));
        memcpy(innerBytes + before - 16, "\x33\x33\x33\x33", 4);
        memcpy(innerBytes + after - 16, "\x44\x44\x44\x44", 4);

        dynamic_array<uint8_t> stored = StreamedBinaryTestSupport::BytesFromHex("0000803F" "00000040" "00004040");
        const std::vector<SerializationCommand> read = { BlittableFieldCommand(boxed, "position", &Transfer_Blittable<StreamedBinaryRead, false, Vector3f>) };
        CHECK_EQUAL(12u, ReadStream(inner, read, stored));
        const int32_t position = read[0].arguments.staticTransferFieldInfo.offset;
        Vector3f value;
        memcpy(&value, innerBytes + position - 16, sizeof(value));
        CHECK(Vector3f(1, 2, 3) == value);
        CHECK_EQUAL(0x11111111, ReadField<int32_t>(holder, "head"));
        CHECK_EQUAL(0x22222222, ReadField<int32_t>(holder, "tail"));
        CHECK_EQUAL(0, memcmp(innerBytes + before - 16, "\x33\x33\x33\x33", 4));
        CHECK_EQUAL(0, memcmp(innerBytes + after - 16, "\x44\x44\x44\x44", 4));

        const std::vector<SerializationCommand> write = { BlittableFieldCommand(boxed, "position", &Transfer_Blittable<StreamedBinaryWrite, false, Vector3f>) };
        CHECK_EQUAL("0000803F" "00000040" "00004040", StreamedBinaryTestSupport::HexFromBytes(WriteStream(inner, write)));
    }

    TEST_FIXTURE(ScriptsFixture, RemapPPtr_OverEveryBlittableField_LeavesTheObjectByteForByte)
    {
        if (!scripts.loaded)
            return;
        ScriptingObjectPtr object = NewInstance(FixtureClass("BlittableEveryType"));
        const size_t size = scripting_object_get_size(object);
        char* bytes = reinterpret_cast<char*>(static_cast<_MonoObject*>(object));
        for (size_t i = kManagedObjectHeaderSize; i < size; ++i)
            bytes[i] = static_cast<char>(0x5A + i);
        const std::string before(bytes, size);
        // Both queues: the full one (file-local identifiers) and the references-only one.
        for (TransferInstructionFlags flags : { kReadWriteFromSerializedFile, kNoTransferInstructionFlags })
        {
            RemapPPtrTransfer remap(flags, true);
            WholeTransfer<RemapPPtrTransfer>(object)(remap);
            CHECK(before == std::string(bytes, size));
        }
        RemapPPtrTransfer direct(kReadWriteFromSerializedFile, true);
        RunCommands(direct, WholeObject(object), EveryTypeCommands<RemapPPtrTransfer>(object));
        CHECK(before == std::string(bytes, size));
    }

    TEST_FIXTURE(ScriptsFixture, CutShortStream_EveryLengthBelow28_ReadsZerosPastTheCut_WithOneCorruptedFileMessage)
    {
        if (!scripts.loaded)
            return;
        const dynamic_array<uint8_t> whole = StreamedBinaryTestSupport::BytesFromHex(kProbeStream);
        for (size_t length = 0; length < whole.size(); ++length)
        {
            ExpectFailureTriggeredByTest(Testing::kExpectFailureError, kCorruptedStream);
            ScriptingObjectPtr object = NewInstance(FixtureClass("BlittableStreamProbe"));
            WriteField<uint8_t>(object, "a", 0x77);
            WriteField<uint8_t>(object, "b", 0x77);
            WriteField<float>(object, "x", 9.0f);
            WriteField<ColorRGBA32>(object, "k", ColorRGBA32(9, 9, 9, 9));
            WriteField<Vector3f>(object, "v", Vector3f(9, 9, 9));
            // Exactly the bytes before the cut: a read past them is an overflow.
            dynamic_array<uint8_t> cut(kMemTempAlloc);
            cut.assign(whole.begin(), whole.begin() + length);
            ReadStream(WholeTransfer<StreamedBinaryRead>(object), cut);

            // A value that does not fit whole before the cut reads as zero.
            const auto kept = [&](size_t end) { return end <= length; };
            CHECK_EQUAL(kept(1) ? 1 : 0, ReadField<uint8_t>(object, "a"));
            CHECK_EQUAL(0, ReadField<uint8_t>(object, "b"));
            CHECK_EQUAL(kept(12) ? 1.0f : 0.0f, ReadField<float>(object, "x"));
            CHECK(ColorRGBA32(kept(16) ? 1 : 0, kept(16) ? 2 : 0, kept(16) ? 3 : 0, kept(16) ? 4 : 0) == ReadField<ColorRGBA32>(object, "k"));
            CHECK(Vector3f(kept(20) ? 1.0f : 0.0f, kept(24) ? 2.0f : 0.0f, 0.0f) == ReadField<Vector3f>(object, "v"));
        }
    }

    TEST_FIXTURE(ScriptsFixture, EveryType_StreamedBytes_ReadBackByBothReaders_ThroughTheGeneratedTree)
    {
        if (!scripts.loaded)
            return;
        ScriptingClassPtr klass = FixtureClass("BlittableEveryType");
        ScriptingObjectPtr source = NewInstance(klass);
        const std::vector<SerializationCommand> fields = EveryTypeCommands<StreamedBinaryWrite>(source);
        CHECK_EQUAL(fields.size(), sizeof(kEveryTypeSizes) / sizeof(kEveryTypeSizes[0]));
        char* sourceBytes = reinterpret_cast<char*>(static_cast<_MonoObject*>(source));
        for (size_t f = 0; f < fields.size(); ++f)
            for (size_t i = 0; i < kEveryTypeSizes[f]; ++i)
                sourceBytes[fields[f].arguments.staticTransferFieldInfo.offset + i] = static_cast<char>(f * 16 + i + 1);
        WriteField<uint8_t>(source, "flag", 1);
        WriteField<BitField>(source, "mask", BitField(0x20)); // no upgrade: the tree is of version 2
        const auto sameFields = [&](ScriptingObjectPtr copy) {
            const char* copyBytes = reinterpret_cast<const char*>(static_cast<_MonoObject*>(copy));
            for (size_t f = 0; f < fields.size(); ++f)
            {
                const int32_t offset = fields[f].arguments.staticTransferFieldInfo.offset;
                if (memcmp(sourceBytes + offset, copyBytes + offset, kEveryTypeSizes[f]) != 0)
                    return std::string(fields[f].arguments.staticTransferFieldInfo.name);
            }
            return std::string();
        };

        dynamic_array<uint8_t> bytes = WriteStream(WholeObject(source), fields);
        ScriptingObjectPtr streamed = NewInstance(klass);
        CHECK_EQUAL(bytes.size(), ReadStream(WholeObject(streamed), EveryTypeCommands<StreamedBinaryRead>(streamed), bytes));
        CHECK_EQUAL("", sameFields(streamed));

        TypeTree tree(kMemTypeTree, false);
        GenerateTree(source, EveryTypeCommands<GenerateTypeTreeTransfer>(source), tree);
        ScriptingObjectPtr safe = NewInstance(klass);
        MemoryCacheReader cache(bytes);
        SafeBinaryRead reader;
        reader.Init(tree.Root(), 0, static_cast<int64_t>(bytes.size()), kNoTransferInstructionFlags, kMemDefault).InitRead(cache, 0, bytes.size());
        CHECK_EQUAL(SafeBinaryRead::kMatchesType, reader.BeginTransfer("Base", "Fixture", nullptr, true));
        RunCommands(reader, WholeObject(safe), EveryTypeCommands<SafeBinaryRead>(safe));
        reader.EndTransfer();
        reader.GetCachedReader().End();
        CHECK_EQUAL("", sameFields(safe));
    }
}
