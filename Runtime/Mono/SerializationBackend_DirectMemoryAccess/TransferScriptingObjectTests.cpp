// Script objects through the built-in transfer functions over the fixture
// game assembly: the queue run with the references registry in place, the
// serialization callbacks of each transfer function, the slow path without
// a cached queue, the script-cache slot and the refusal of a null class or
// object.
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/TransferScriptingObject.h"

#include "Runtime/Interfaces/IIMGUI.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ManagedReferencesRegistry.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCallbacks.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationTestSupport.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/TransferFunctionScriptingTraitsTable.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTreeTransfer.h"
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryTestSupport.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Testing/Testing.h"

#include <string>

using namespace SerializationTesting;
using namespace StreamedBinaryTestSupport;

namespace
{
    // A script object as a value the streamed helpers transfer.
    struct ScriptObjectValue
    {
        ScriptingObjectPtr object;
        ScriptingClassPtr klass;
        SerializationCache::Data* slot = nullptr;

        template<class TransferFunction>
        void Transfer(TransferFunction& transfer) { TransferScriptingObject(transfer, object, klass, slot); }
        template<class TransferFunction>
        void VirtualRedirectTransfer(TransferFunction& transfer) { Transfer(transfer); }
    };

    // What the probe executors saw, one line per call.
    std::string s_Seen;

    template<class TransferFunction>
    void ProbeField(const SerializationCommandArguments& arguments, RuntimeSerializationCommandInfo& info)
    {
        ManagedReferencesRegistry* registry = info.GetTransfer<TransferFunction>().GetReferencesRegistry();
        s_Seen += std::string(arguments.staticTransferFieldInfo.name) + " remaining " + std::to_string(info.commandProvider->remaining) + " of "
            + std::to_string(info.commandProvider->total) + (registry != nullptr && registry->objects.empty() ? " registry" : " no registry")
            + (info.instance.isManagedObject && info.instance.dataOffset == -1 ? " object" : " value") + "\n";
    }

    // The built-in tables with probes on the Int32 and Single rows.
    template<class TransferFunction>
    void InstallProbes()
    {
        SerializationCache::Reset();
        ClearTransferFunctionScriptingTraitsCache();
        AddCommonTransferFunctionsToScriptingTraitsCache();
        TransferFunctionScriptingTraits* traits = GetScriptingTraitsForTransferType(TransferRequestSignature::For<TransferFunction>(kNoTransferInstructionFlags).transferType);
        if (traits == nullptr)
            return;
        traits->commandGroups[0].fieldExecutor = &ProbeField<TransferFunction>;
        traits->commandGroups[2].fieldExecutor = &ProbeField<TransferFunction>;
    }

    struct TransferFixture
    {
        TransferFixture()
        {
            SerializationCache::Reset();
            ClearTransferFunctionScriptingTraitsCache();
            AddCommonTransferFunctionsToScriptingTraitsCache();
            s_Seen.clear();
        }
        ~TransferFixture()
        {
            std::string().swap(s_Seen);
            SerializationCache::Reset();
            ClearTransferFunctionScriptingTraitsCache();
        }

        ScriptObjectValue Make(const char* className)
        {
            ScriptObjectValue value;
            value.klass = FixtureClass(className);
            value.object = value.klass != nullptr ? NewInstance(value.klass) : nullptr;
            return value;
        }

        ScopedSerializationScripts scripts;
    };

    struct CallbackCounts
    {
        int before;
        int after;
    };

    CallbackCounts CountsOf(ScriptingObjectPtr object)
    {
        return { ReadField<int>(object, "beforeSerializeCalls"), ReadField<int>(object, "afterDeserializeCalls") };
    }

    std::string Describe(CallbackCounts counts)
    {
        return "before " + std::to_string(counts.before) + ", after " + std::to_string(counts.after);
    }

    void Remap(ScriptObjectValue& value, TransferInstructionFlags flags, bool writeBack)
    {
        RemapPPtrTransfer remap(flags, writeBack);
        value.Transfer(remap);
    }

    void GenerateTypeTree(ScriptObjectValue& value)
    {
        TypeTree tree;
        GenerateTypeTreeTransfer generate(tree, kNoTransferInstructionFlags, nullptr, 0);
        value.Transfer(generate);
    }

    const TransferInstructionFlags kCloning = TransferInstructionFlags(0x4080);

    struct StyleClassModule : IIMGUI
    {
        ScriptingClassPtr styleClass = nullptr;
        ScriptingClassPtr GetGUIStyleScriptingClass() override { return styleClass; }
    };
}

UNIT_TEST_SUITE(TransferScriptingObject)
{
    TEST_FIXTURE(TransferFixture, CachedQueue_RunsEveryCommandInOrder_WithAnEmptyRegistryInPlace_ClearedAfterwards)
    {
        CHECK(scripts.loaded);
        if (!scripts.loaded)
            return;
        InstallProbes<StreamedBinaryWrite>();
        ScriptObjectValue value = Make("CallbackCounter");
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        MemoryCacheWriter memoryCache(bytes);
        StreamedBinaryWrite writer;
        CachedWriter& cache = writer.Init(kNoTransferInstructionFlags, BuildTargetSelection(kBuildNoTargetPlatform, 0));
        cache.InitWrite(memoryCache);
        value.Transfer(writer);
        cache.CompleteWriting();

        // The two callback commands enclose the field commands.
        CHECK_EQUAL("number remaining 2 of 4 registry object\nratio remaining 1 of 4 registry object\n", s_Seen);
        CHECK_NULL(writer.GetReferencesRegistry());
        CHECK(value.slot != nullptr && value.slot == SerializationCache::FetchData(value.klass));
    }

    TEST_FIXTURE(TransferFixture, RecordWithoutTheSignature_WritesTheSameBytesThroughAQueueBuiltForTheCall)
    {
        if (!scripts.loaded)
            return;
        ScriptObjectValue cached = Make("CallbackCounter");
        WriteField<int>(cached.object, "number", 0x01020304);
        WriteField<float>(cached.object, "ratio", 2.5f);
        CHECK_EQUAL("0403020100002040", HexFromBytes(WriteObjectToBytes(cached)));

        // A record built before any builder ran has no queue for any signature.
        SerializationCache::Data empty;
        ScriptObjectValue slow = cached;
        slow.slot = &empty;
        CHECK_EQUAL("0403020100002040", HexFromBytes(WriteObjectToBytes(slow)));
        CHECK_EQUAL(0, empty.count);
        CHECK(slow.slot == &empty);
        CHECK_EQUAL(2, CountsOf(cached.object).before);
    }

    TEST_FIXTURE(TransferFixture, StreamedRead_AfterDeserializeSeesTheValuesJustRead_AndWriteWritesWhatBeforeSerializeSet)
    {
        if (!scripts.loaded)
            return;
        ScriptObjectValue value = Make("CallbackCounter");
        dynamic_array<uint8_t> bytes = BytesFromHex("07000000 0000803F");
        CHECK_EQUAL(8u, ReadTypeFromBytes(value, bytes));
        CHECK_EQUAL(7, ReadField<int>(value.object, "numberSeenAfterDeserialize"));
        CHECK_EQUAL(1.0f, ReadField<float>(value.object, "ratioSeenAfterDeserialize"));
        CHECK_EQUAL(1, CountsOf(value.object).after);

        WriteField<bool>(value.object, "setNumberBeforeSerialize", true);
        WriteField<int>(value.object, "numberToWrite", 42);
        CHECK_EQUAL("2A0000000000803F", HexFromBytes(WriteObjectToBytes(value)));
        CHECK_EQUAL(42, ReadField<int>(value.object, "number"));
    }

    TEST_FIXTURE(TransferFixture, ScriptCacheForm_FillsTheCachesSlotOnce_AndWithoutACacheFetchesEachTime)
    {
        if (!scripts.loaded)
            return;
        ScriptObjectValue value = Make("CallbackCounter");
        MonoScriptCache* scriptCache = NewMonoScriptCache(value.klass);
        CHECK_NULL(scriptCache->GetSerializationData());
        StreamedBinaryWrite writer;
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        MemoryCacheWriter memoryCache(bytes);
        writer.Init(kNoTransferInstructionFlags, BuildTargetSelection(kBuildNoTargetPlatform, 0)).InitWrite(memoryCache);
        TransferScriptingObject(writer, value.object, value.klass, scriptCache);
        CHECK(scriptCache->GetSerializationData() == SerializationCache::FetchData(value.klass));
        TransferScriptingObject(writer, value.object, value.klass, static_cast<MonoScriptCache*>(nullptr));
        writer.GetCachedWriter().CompleteWriting();
        CHECK_EQUAL(2, CountsOf(value.object).before);
        scriptCache->Release();
    }

    TEST_FIXTURE(TransferFixture, Callbacks_EachTransferFunctionRunsOnlyItsOwn_AndTheCloningFlagSilencesThem)
    {
        if (!scripts.loaded)
            return;
        struct Case
        {
            const char* pass;
            void (*run)(ScriptObjectValue&);
            CallbackCounts expected;
        };
        const Case cases[] = {
            { "streamed read", [](ScriptObjectValue& v) { dynamic_array<uint8_t> bytes = BytesFromHex("0000000000000000"); ReadTypeFromBytes(v, bytes); }, { 0, 1 } },
            { "streamed read, cloning flags",
                [](ScriptObjectValue& v) { dynamic_array<uint8_t> bytes = BytesFromHex("0000000000000000"); ReadTypeFromBytes(v, bytes, SIZE_MAX, kCloning); }, { 0, 0 } },
            { "streamed write", [](ScriptObjectValue& v) { WriteObjectToBytes(v); }, { 1, 0 } },
            { "streamed write, cloning flags", [](ScriptObjectValue& v) { WriteObjectToBytes(v, kCloning); }, { 0, 0 } },
            { "type tree", [](ScriptObjectValue& v) { GenerateTypeTree(v); }, { 0, 0 } },
            { "remap, writing back", [](ScriptObjectValue& v) { Remap(v, kNoTransferInstructionFlags, true); }, { 1, 1 } },
            { "remap, collecting", [](ScriptObjectValue& v) { Remap(v, kNoTransferInstructionFlags, false); }, { 1, 0 } },
            { "remap, cloning, writing back", [](ScriptObjectValue& v) { Remap(v, kCloning, true); }, { 0, 1 } },
            { "remap, cloning, collecting", [](ScriptObjectValue& v) { Remap(v, kCloning, false); }, { 0, 0 } },
        };
        for (const Case& c : cases)
        {
            ScriptObjectValue value = Make("CallbackCounter");
            CHECK_NOT_NULL(value.object);
            if (value.object.IsNull())
                return;
            c.run(value);
            CHECK_EQUAL(std::string(c.pass) + ": " + Describe(c.expected), std::string(c.pass) + ": " + Describe(CountsOf(value.object)));
        }
    }

    TEST_FIXTURE(TransferFixture, ThrowingCallback_IsLogged_AndTheFieldsAreStillTransferred)
    {
        if (!scripts.loaded)
            return;
        ScriptObjectValue value = Make("ThrowingCallbacks");
        WriteField<int>(value.object, "number", 5);
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "InvalidOperationException: before serialize failed");
        CHECK_EQUAL("05000000", HexFromBytes(WriteObjectToBytes(value)));

        dynamic_array<uint8_t> bytes = BytesFromHex("09000000");
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "InvalidOperationException: after deserialize failed");
        CHECK_EQUAL(4u, ReadTypeFromBytes(value, bytes));
        CHECK_EQUAL(9, ReadField<int>(value.object, "number"));
        CHECK_EQUAL(2, ReadField<int>(value.object, "calls"));
    }

    TEST_FIXTURE(TransferFixture, ClassWithoutFieldsOrCallbacks_EmptyQueue_WritesAndReadsNothing)
    {
        if (!scripts.loaded)
            return;
        ScriptObjectValue value = Make("NothingToSerialize");
        const dynamic_array<SerializationCommand>* commands = SerializationCache::FetchCommands(SerializationCache::FetchData(value.klass), { kStreamedBinaryRead, false });
        CHECK(commands != nullptr && commands->empty());
        CHECK_EQUAL(0u, WriteObjectToBytes(value).size());
        dynamic_array<uint8_t> bytes = BytesFromHex("01000000");
        CHECK_EQUAL(0u, ReadTypeFromBytes(value, bytes));
    }

    TEST_FIXTURE(TransferFixture, NestedObjectWithoutItsExecutor_SkipsTheNestedClasssCommands_AndLeavesTheOuterObjectAlone)
    {
        if (!scripts.loaded)
            return;
        // Tables without the nested-object executor.
        for (TransferType type : { kStreamedBinaryRead, kStreamedBinaryWrite })
        {
            if (TransferFunctionScriptingTraits* traits = GetScriptingTraitsForTransferType(type))
                traits->managedObject.fieldExecutor = nullptr;
        }
        ScriptObjectValue value = Make("PayloadHolder");
        const dynamic_array<SerializationCommand>* commands = SerializationCache::FetchCommands(SerializationCache::FetchData(value.klass), { kStreamedBinaryRead, false });
        CHECK(commands != nullptr && commands->size() == 3u);
        if (commands == nullptr || commands->size() != 3u)
            return;
        CHECK((*commands)[0].execute == nullptr);
        CHECK_EQUAL(2, (*commands)[0].arguments.commandCount);

        // The nested fields would be read at the payload's offsets inside the
        // holder: over its reference and past its end.
        CHECK_EQUAL(0u, WriteObjectToBytes(value).size());
        dynamic_array<uint8_t> bytes = BytesFromHex("07000000 02000000 68690000");
        CHECK_EQUAL(0u, ReadTypeFromBytes(value, bytes));
        CHECK(ReadReferenceField(value.object, "payload").IsNull());
    }

    TEST_FIXTURE(TransferFixture, NullClassOrNullObject_IsRefusedWithOneError_AndNothingIsRead)
    {
        if (!scripts.loaded)
            return;
        InstallProbes<StreamedBinaryRead>();
        dynamic_array<uint8_t> bytes = BytesFromHex("07000000 0000803F");

        ScriptObjectValue noClass = Make("CallbackCounter");
        noClass.klass = nullptr;
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "A script object cannot be transferred without its class.");
        CHECK_EQUAL(0u, ReadTypeFromBytes(noClass, bytes));
        CHECK_EQUAL(0, CountsOf(noClass.object).after);

        ScriptObjectValue noObject = Make("CallbackCounter");
        noObject.object = nullptr;
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "A null script object of class CallbackCounter cannot be transferred.");
        CHECK_EQUAL(0u, ReadTypeFromBytes(noObject, bytes));
        CHECK_EQUAL("", s_Seen);
        CHECK_NULL(noObject.slot);
        CHECK_EQUAL(0, ReadField<int>(noClass.object, "number"));
    }

    TEST_FIXTURE(TransferFixture, GUIStylePostDeserialize_NothingForNull_AndCallsTheStylesRefreshOtherwise)
    {
        if (!scripts.loaded)
            return;
        StyleClassModule module;
        module.styleClass = FixtureClass("GUIStyleStandIn");
        IIMGUI* previous = GetIIMGUI();
        InitializeGUIStylePostDeserialize(nullptr);
        SetIIMGUI(&module);
        InitializeGUIStylePostDeserialize(nullptr);
        ScriptingObjectPtr style = NewInstance(module.styleClass);
        InitializeGUIStylePostDeserialize(style);
        CHECK_EQUAL(1, ReadField<int>(style, "refreshes"));
        SetIIMGUI(previous);
        // Without the module nothing knows the style class.
        InitializeGUIStylePostDeserialize(style);
        CHECK_EQUAL(1, ReadField<int>(style, "refreshes"));
    }
}
