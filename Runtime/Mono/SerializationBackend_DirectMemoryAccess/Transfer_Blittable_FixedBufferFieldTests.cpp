// Fixed-size buffers of a script struct through each transfer function, with
// the commands queue building makes for them from the built-in executor
// tables, run over the struct inside its host object.
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/Transfer_Blittable_FixedBufferField.h"

#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/BuiltQueueTestSupport.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/FieldExecutorTestSupport.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCommandQueueBuilder.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/TransferFunctionScriptingTraitsTable.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryReadTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryTestSupport.h"
#include "Runtime/Testing/Testing.h"

#include <string.h>

#include <set>
#include <string>
#include <vector>

using namespace FieldExecutorTesting;
using namespace SerializationTesting;

namespace
{
    using SafeBinaryReadTestSupport::StoredObject;
    using StreamedBinaryTestSupport::BytesFromHex;
    using StreamedBinaryTestSupport::HexFromBytes;

    const uint32_t kFixedBufferFlag = 0x8000000;

    // The host and its struct field "buffers", with the struct's commands.
    struct BuffersFixture
    {
        BuffersFixture()
            : loaded(scripts.loaded)
            , host(loaded ? NewInstance(FixtureClass("FixedBufferHost")) : ScriptingObjectPtr())
        {
            if (!loaded)
                return;
            buffers.isManagedObject = false;
            buffers.object = host;
            buffers.klass = FixtureClass("FixedBuffers");
            buffers.dataOffset = int32_t(scripting_field_get_offset(FieldNamed(host, "buffers")));
        }

        // The commands of the struct's fields named, in queue order.
        template<class TransferFunction>
        std::vector<SerializationCommand> Commands(const std::vector<std::string>& names)
        {
            std::vector<SerializationCommand> chosen;
            for (const std::string& name : names)
                for (const SerializationCommand& command : BuiltQueue<TransferFunction>(FixtureClass("FixedBufferHost"), kNoTransferInstructionFlags))
                    if (command.arguments.staticTransferFieldInfo.name != nullptr && name == command.arguments.staticTransferFieldInfo.name)
                        chosen.push_back(command);
            return chosen;
        }

        template<class TransferFunction>
        void Run(TransferFunction& transfer, const std::vector<SerializationCommand>& commands)
        {
            RuntimeSerializationCommandInfo info;
            info.instance = buffers;
            info.transfer = &transfer;
            for (const SerializationCommand& command : commands)
                if (command.execute != nullptr)
                    command.execute(command.arguments, info);
        }

        // A field of the struct inside the host.
        template<class T>
        T* Buffer(const char* name)
        {
            ScriptingFieldPtr field = scripting_class_get_field_from_name(buffers.klass, name);
            return reinterpret_cast<T*>(GetFieldAddress(buffers, int32_t(scripting_field_get_offset(field))));
        }

        ScopedSerializationScripts scripts;
        bool loaded;
        ScriptingObjectPtr host;
        GeneralMonoObject buffers;
    };
}

UNIT_TEST_SUITE(Transfer_Blittable_FixedBufferField)
{
    TEST_FIXTURE(BuffersFixture, ExecutorTables_TwelveGroupsHaveAFixedBufferExecutor_StringNone_AndEveryBlittableGroupAnArrayExecutor)
    {
        CHECK(loaded);
        if (!loaded)
            return;
        const CommonScriptingClasses& common = GetCommonScriptingClasses();
        const std::set<ScriptingClassPtr> expected {
            common.sByte, common.byte, common.boolean, common.int16, common.uInt16, common.character,
            common.int32, common.uInt32, common.int64, common.uInt64, common.single, common.doublePrecision,
        };
        CHECK_EQUAL(12u, expected.size());
        auto check = [&](TransferFunctionScriptingTraits& traits) {
            std::set<ScriptingClassPtr> withBuffers;
            for (const TransferFunctionScriptingTraits::CommandGroup& group : traits.commandGroups)
            {
                if (group.fixedBufferExecutor != nullptr)
                    withBuffers.insert(group.klass);
                if (group.fieldExecutor != nullptr)
                    CHECK(group.arrayExecutor != nullptr);
                if (group.klass == common.string)
                    CHECK_NULL(group.fixedBufferExecutor);
            }
            CHECK(expected == withBuffers);
        };
        TransferFunctionScriptingTraits write, read, safe, tree, remap;
        InitializeTransferFunctionScriptingTraitsFor<StreamedBinaryWrite>(write);
        InitializeTransferFunctionScriptingTraitsFor<StreamedBinaryRead>(read);
        InitializeTransferFunctionScriptingTraitsFor<SafeBinaryRead>(safe);
        InitializeTransferFunctionScriptingTraitsFor<GenerateTypeTreeTransfer>(tree);
        InitializeTransferFunctionScriptingTraitsFor<RemapPPtrTransfer>(remap);
        check(write);
        check(read);
        check(safe);
        check(tree);
        check(remap);
    }

    TEST_FIXTURE(BuffersFixture, QueueBuilding_GivesEachBufferItsElementExecutor_WithTheFixedBufferAndGroupFlags)
    {
        if (!loaded)
            return;
        const std::vector<SerializationCommand> commands = Commands<StreamedBinaryWrite>({ "four", "three", "floats", "flags" });
        CHECK_EQUAL(4u, commands.size());
        if (commands.size() != 4)
            return;
        CHECK(commands[0].execute == (&Transfer_Blittable_FixedBufferField<StreamedBinaryWrite, int32_t>));
        CHECK(commands[1].execute == (&Transfer_Blittable_FixedBufferField<StreamedBinaryWrite, uint8_t>));
        CHECK(commands[2].execute == (&Transfer_Blittable_FixedBufferField<StreamedBinaryWrite, float>));
        CHECK(commands[3].execute == (&Transfer_Blittable_FixedBufferField<StreamedBinaryWrite, uint8_t>));
        CHECK_EQUAL(kFixedBufferFlag, uint32_t(commands[0].arguments.staticTransferFieldInfo.metaFlags));
        CHECK_EQUAL(kFixedBufferFlag | 0x100u, uint32_t(commands[3].arguments.staticTransferFieldInfo.metaFlags));
    }

    TEST_FIXTURE(BuffersFixture, StreamedWrite_IsTheCapacityThenTheElements_WithPaddingOnlyAfterBytes)
    {
        if (!loaded)
            return;
        for (int i = 0; i < 4; ++i)
            Buffer<int32_t>("four")[i] = i + 1;
        memcpy(Buffer<uint8_t>("three"), "\x0A\x0B\x0C", 3);
        dynamic_array<uint8_t> four = WriteStreamed([&](StreamedBinaryWrite& writer) { Run(writer, Commands<StreamedBinaryWrite>({ "four" })); });
        CHECK_EQUAL(20u, four.size());
        CHECK_EQUAL("04000000" "01000000" "02000000" "03000000" "04000000", HexFromBytes(four));
        dynamic_array<uint8_t> three = WriteStreamed([&](StreamedBinaryWrite& writer) { Run(writer, Commands<StreamedBinaryWrite>({ "three" })); });
        CHECK_EQUAL(8u, three.size());
        CHECK_EQUAL("03000000" "0A0B0C00", HexFromBytes(three));
    }

    TEST_FIXTURE(BuffersFixture, StreamedRead_ExtraStoredElementsAreReadAndDropped_FewerChangeOnlyTheirOwn)
    {
        if (!loaded)
            return;
        const std::vector<SerializationCommand> commands = Commands<StreamedBinaryRead>({ "four", "after" });
        CHECK_EQUAL(2u, commands.size());
        dynamic_array<uint8_t> six = BytesFromHex("06000000 01000000 02000000 03000000 04000000 05000000 06000000 2A000000");
        CHECK_EQUAL(32u, ReadStreamed(six, [&](StreamedBinaryRead& reader) { Run(reader, commands); }).end);
        CHECK((std::vector<int32_t> { 1, 2, 3, 4 }) == std::vector<int32_t>(Buffer<int32_t>("four"), Buffer<int32_t>("four") + 4));
        CHECK_EQUAL(42, *Buffer<int32_t>("after"));

        dynamic_array<uint8_t> two = BytesFromHex("02000000 09000000 08000000 07000000");
        ReadStreamed(two, [&](StreamedBinaryRead& reader) { Run(reader, commands); });
        CHECK((std::vector<int32_t> { 9, 8, 3, 4 }) == std::vector<int32_t>(Buffer<int32_t>("four"), Buffer<int32_t>("four") + 4));
        CHECK_EQUAL(7, *Buffer<int32_t>("after"));
    }

    TEST_FIXTURE(BuffersFixture, StreamedRead_ACountThatCannotFit_LeavesTheBufferAndSetsOutOfBounds)
    {
        if (!loaded)
            return;
        for (int i = 0; i < 4; ++i)
            Buffer<int32_t>("four")[i] = 5;
        const char* const counts[] = { "FFFFFFFF 01000000", "FFFFFF7F 01000000" };
        for (const char* hex : counts)
        {
            dynamic_array<uint8_t> bytes = BytesFromHex(hex);
            ExpectFailureTriggeredByTest(Testing::kExpectFailureError, SafeBinaryReadTestSupport::kCorruptedMemoryStream);
            CHECK(ReadStreamed(bytes, [&](StreamedBinaryRead& reader) { Run(reader, Commands<StreamedBinaryRead>({ "four" })); }).outOfBounds);
            CHECK((std::vector<int32_t> { 5, 5, 5, 5 }) == std::vector<int32_t>(Buffer<int32_t>("four"), Buffer<int32_t>("four") + 4));
        }
    }

    TEST_FIXTURE(BuffersFixture, SafeRead_ConvertsStoredElements_AndAnAbsentBufferKeepsItsElements)
    {
        if (!loaded)
            return;
        for (int i = 0; i < 4; ++i)
            Buffer<int32_t>("four")[i] = 5;
        auto read = [&](SafeBinaryRead& reader) { Run(reader, Commands<SafeBinaryRead>({ "four", "after" })); };
        {
            StoredObject stored("FixedBuffers");
            stored.Add(stored.root, "int", "after", 4);
            stored.bytes.U32(3);
            stored.Read(read);
            CHECK((std::vector<int32_t> { 5, 5, 5, 5 }) == std::vector<int32_t>(Buffer<int32_t>("four"), Buffer<int32_t>("four") + 4));
            CHECK_EQUAL(3, *Buffer<int32_t>("after"));
        }
        {
            StoredObject stored("FixedBuffers");
            const TypeTreeIterator vector = stored.Add(stored.root, "vector", "four", -1, kAnyChildUsesAlignBytesFlag);
            stored.AddArray(vector, "SInt16", 2, kAlignBytesFlag);
            stored.bytes.U32(5).U16(uint16_t(-1)).U16(2).U16(3).U16(4).U16(5).U16(0);
            stored.Read(read);
            CHECK((std::vector<int32_t> { -1, 2, 3, 4 }) == std::vector<int32_t>(Buffer<int32_t>("four"), Buffer<int32_t>("four") + 4));
        }
    }

    // The buffer's node carries 0x8000000 (and a boolean's 0x100), which the
    // nodes under it inherit.
    TEST_FIXTURE(BuffersFixture, TypeTree_OfAFloatBuffer_AndOfABooleanBuffer)
    {
        if (!loaded)
            return;
        CHECK_EQUAL(
            "Base Type:Fixture ByteSize:-1 MetaFlag:32768\n"
            "\tfloats Type:vector ByteSize:-1 MetaFlag:134250496\n"
            "\t\tArray Type:Array ByteSize:-1 MetaFlag:134234112\n"
            "\t\t\tsize Type:int ByteSize:4 MetaFlag:134217728\n"
            "\t\t\tdata Type:float ByteSize:4 MetaFlag:134217728\n",
            TypeTreeText([&](GenerateTypeTreeTransfer& transfer) { Run(transfer, Commands<GenerateTypeTreeTransfer>({ "floats" })); }).c_str());
        CHECK_EQUAL(
            "Base Type:Fixture ByteSize:-1 MetaFlag:32768\n"
            "\tflags Type:vector ByteSize:-1 MetaFlag:134250752\n"
            "\t\tArray Type:Array ByteSize:-1 MetaFlag:134234368\n"
            "\t\t\tsize Type:int ByteSize:4 MetaFlag:134217984\n"
            "\t\t\tdata Type:UInt8 ByteSize:1 MetaFlag:134217984\n",
            TypeTreeText([&](GenerateTypeTreeTransfer& transfer) { Run(transfer, Commands<GenerateTypeTreeTransfer>({ "flags" })); }).c_str());
    }

    TEST_FIXTURE(BuffersFixture, RemapPass_LeavesBuffersAlone)
    {
        if (!loaded)
            return;
        for (int i = 0; i < 4; ++i)
            Buffer<int32_t>("four")[i] = i;
        RemapPPtrTransfer remap(kNoTransferInstructionFlags, true);
        Run(remap, Commands<RemapPPtrTransfer>({ "four" }));
        CHECK((std::vector<int32_t> { 0, 1, 2, 3 }) == std::vector<int32_t>(Buffer<int32_t>("four"), Buffer<int32_t>("four") + 4));
    }
}
