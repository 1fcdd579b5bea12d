// Engine-object reference fields of real fixture objects through each
// transfer function, the executor called directly as a running queue calls
// it: hand-laid streamed bytes, stored trees, type trees, remapping, the
// resolver on the main thread, wrong-class and destroyed targets and
// corrupt counts.
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/Transfer_OzmarEngineObject.h"

#include "Runtime/BaseClasses/ObjectCreationLockCount.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/EngineObjectFieldTestSupport.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCache.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/TransferFunctionScriptingTraits.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/TransferScriptingObject.h"
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryReadTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryTestSupport.h"
#include "Runtime/Testing/Testing.h"

#include <string.h>

#include <string>

using namespace FieldExecutorTesting;
using namespace SerializationTesting;

namespace
{
    using StreamedBinaryTestSupport::BytesFromHex;
    using StreamedBinaryTestSupport::HexFromBytes;

    template<class TransferFunction>
    SerializationCommandExecutor EngineObjectFieldExecutor()
    {
        return &Transfer_OzmarEngineObject<TransferFunction, false>;
    }

    template<class TransferFunction>
    SerializationCommandExecutor EngineObjectArrayExecutor()
    {
        return &Transfer_OzmarEngineObject<TransferFunction, true>;
    }

    // Answers every visited reference with its own identifier, or with a
    // fixed one.
    struct ReplacingFunctor : GenerateIDFunctor
    {
        ReplacingFunctor() : keep(true), answer(0) {}
        explicit ReplacingFunctor(int answer) : keep(false), answer(answer) {}
        int GenerateInstanceID(int oldInstanceID, TransferMetaFlags metaFlags) override
        {
            ++visits;
            lastMetaFlags = metaFlags;
            return keep ? oldInstanceID : answer;
        }
        bool keep;
        int answer;
        int visits = 0;
        TransferMetaFlags lastMetaFlags = kNoTransferFlags;
    };

    ScriptingArrayPtr NewArray(ScriptingClassPtr elementClass, std::initializer_list<Object*> objects)
    {
        ScriptingArrayPtr array = scripting_array_new(elementClass, sizeof(void*), uint32_t(objects.size()));
        int32_t i = 0;
        for (Object* target : objects)
        {
            if (target != nullptr)
                Scripting::SetScriptingArrayObjectElementImpl(array, i, Scripting::ScriptingWrapperFor(target));
            ++i;
        }
        return array;
    }

    // The built-in executor tables, filled for the test and emptied after it.
    struct ScriptTransferFixture : EngineObjectFixture
    {
        ScriptTransferFixture()
        {
            SerializationCache::Reset();
            ClearTransferFunctionScriptingTraitsCache();
            AddCommonTransferFunctionsToScriptingTraitsCache();
            scriptClass = loaded ? FixtureClass("StringAndReferenceScript") : nullptr;
            loaded = loaded && scriptClass != nullptr;
        }
        ~ScriptTransferFixture()
        {
            SerializationCache::Reset();
            ClearTransferFunctionScriptingTraitsCache();
        }

        template<class TransferFunction>
        void Transfer(TransferFunction& transfer, ScriptingObjectPtr script)
        {
            SerializationCache::Data* slot = nullptr;
            TransferScriptingObject(transfer, script, scriptClass, slot);
        }

        ScriptingClassPtr scriptClass = nullptr;
    };

    MonoObject* RawElementOf(ScriptingArrayPtr array, int32_t index)
    {
        return *Scripting::GetScriptingArrayObjectElementImpl(array, index);
    }
}

UNIT_TEST_SUITE(Transfer_OzmarEngineObject)
{
    TEST(CalculateMonoPPtrTypeString_NamesTheClass_AndCutsANameTooLongForTheBuffer)
    {
        ScopedSerializationScripts scripts;
        CHECK(scripts.loaded);
        if (!scripts.loaded)
            return;
        char buffer[kMonoPPtrTypeStringBufferSize];
        CHECK_EQUAL("PPtr<$Texture2D>", CalculateMonoPPtrTypeString(buffer, EngineClass("OzmarEngine", "Texture2D")));
        CHECK_EQUAL("PPtr<$>", CalculateMonoPPtrTypeString(buffer, nullptr));

        // Bytes past the buffer stay as they were.
        char guarded[kMonoPPtrTypeStringBufferSize + 16];
        memset(guarded, 0x5A, sizeof(guarded));
        const std::string longName = std::string("ClassNamedAtLengthTwoHundred") + std::string(172, 'X');
        ScriptingClassPtr longClass = FixtureClass(longName.c_str());
        CHECK_NOT_NULL(longClass);
        if (longClass == nullptr)
            return;
        CHECK_EQUAL(200u, strlen(scripting_class_get_name(longClass)));
        const std::string cut = CalculateMonoPPtrTypeString(guarded, longClass);
        CHECK_EQUAL(kMonoPPtrTypeStringBufferSize - 1, cut.size());
        CHECK_EQUAL("PPtr<$" + longName.substr(0, 120) + ">", cut);
        for (size_t i = kMonoPPtrTypeStringBufferSize; i < sizeof(guarded); ++i)
            CHECK_EQUAL(0x5A, int(uint8_t(guarded[i])));
    }

    TEST_FIXTURE(EngineObjectFixture, StreamedWrite_GivesTheIdentifier_ZeroForNullAndForADestroyedObject_WhichReadsBackNull)
    {
        CHECK(loaded);
        if (!loaded)
            return;
        FieldCommand texture(object, "texture", textureClass);
        auto write = [&](StreamedBinaryWrite& writer) { texture.RunField(EngineObjectFieldExecutor<StreamedBinaryWrite>(), writer); };
        CHECK_EQUAL("000000000000000000000000", HexFromBytes(WriteStreamed(write)));

        Object* live = NewTexture();
        WriteReferenceField(object, "texture", Scripting::ScriptingWrapperFor(live));
        CHECK_EQUAL(HexFromBytes(ReferenceBytes().Reference(live->GetInstanceID()).bytes), HexFromBytes(WriteStreamed(write)));

        // The wrapper outlives its object: it is written as no reference.
        DestroySingleObject(live);
        CHECK(!Field("texture").IsNull());
        dynamic_array<uint8_t> bytes = WriteStreamed(write);
        CHECK_EQUAL("000000000000000000000000", HexFromBytes(bytes));
        ReadStreamed(bytes, [&](StreamedBinaryRead& reader) { texture.RunField(EngineObjectFieldExecutor<StreamedBinaryRead>(), reader); });
        CHECK(Field("texture").IsNull());
    }

    TEST_FIXTURE(EngineObjectFixture, StreamedRead_StoresTheWrapperOfItsClass_NullForAnotherClass_AndZeroTakesNoLock)
    {
        if (!loaded)
            return;
        Object* texture = NewTexture();
        Object* gameObject = NewGameObject();
        CHECK_EQUAL(gameObjectClass, scripting_object_get_class(Scripting::ScriptingWrapperFor(gameObject)));
        CHECK_EQUAL(textureClass, scripting_object_get_class(Scripting::ScriptingWrapperFor(texture)));
        FieldCommand command(object, "texture", textureClass);
        auto read = [&](StreamedBinaryRead& reader) { command.RunField(EngineObjectFieldExecutor<StreamedBinaryRead>(), reader); };

        dynamic_array<uint8_t> ofTexture = ReferenceBytes().Reference(texture->GetInstanceID()).bytes;
        CHECK_EQUAL(12u, ReadStreamed(ofTexture, read).end);
        CHECK(SameReference(Scripting::ScriptingWrapperFor(texture), Field("texture")));

        // A stored reference to an object of another class leaves the field null.
        dynamic_array<uint8_t> ofGameObject = ReferenceBytes().Reference(gameObject->GetInstanceID()).bytes;
        ReadStreamed(ofGameObject, read);
        CHECK(Field("texture").IsNull());

        // A field of a base class takes it.
        FieldCommand anything(object, "anything", objectClass);
        ReadStreamed(ofGameObject, [&](StreamedBinaryRead& reader) { anything.RunField(EngineObjectFieldExecutor<StreamedBinaryRead>(), reader); });
        CHECK(SameReference(Scripting::ScriptingWrapperFor(gameObject), Field("anything")));

        WriteReferenceField(object, "texture", Scripting::ScriptingWrapperFor(texture));
        dynamic_array<uint8_t> none = ReferenceBytes().Reference(0).bytes;
        const uint64_t locksBefore = GetObjectCreationLockCount();
        ReadStreamed(none, read);
        ReadStreamed(none, read, kThreadedSerialization);
        CHECK_EQUAL(locksBefore, GetObjectCreationLockCount());
        CHECK(Field("texture").IsNull());
    }

    TEST_FIXTURE(EngineObjectFixture, MainThread_AnIdentifierOfAnObjectNotLoaded_LoadsItAndStoresItsWrapper)
    {
        if (!loaded)
            return;
        WrappingPersistentManager manager;
        const int stored = PersistentManagerTestDouble::InstanceIDOf(0, 5);
        CHECK_NULL(Object::LookUpInstanceID(stored));
        FieldCommand command(object, "gameObject", gameObjectClass);
        dynamic_array<uint8_t> bytes = ReferenceBytes().Reference(stored).bytes;
        ReadStreamed(bytes, [&](StreamedBinaryRead& reader) { command.RunField(EngineObjectFieldExecutor<StreamedBinaryRead>(), reader); });
        Object* loadedObject = Object::LookUpInstanceID(stored);
        CHECK_EQUAL(1, manager.readCalls);
        CHECK_NOT_NULL(loadedObject);
        CHECK(!Field("gameObject").IsNull());
        CHECK(SameReference(Scripting::ScriptingWrapperFor(loadedObject), Field("gameObject")));
        // Gone while its manager is still installed.
        if (loadedObject != nullptr)
            DestroySingleObject(loadedObject);
    }

    TEST_FIXTURE(EngineObjectFixture, SafeRead_ReadsTheStoredReferenceWhateverItsStoredTypeName_AndLeavesAnAbsentFieldAlone)
    {
        if (!loaded)
            return;
        Object* texture = NewTexture();
        FieldCommand command(object, "texture", textureClass);
        auto read = [&](SafeBinaryRead& reader) { command.RunField(EngineObjectFieldExecutor<SafeBinaryRead>(), reader); };
        const char* storedTypes[] = { "PPtr<$Texture2D>", "PPtr<$SomethingRenamed>" };
        for (const char* storedType : storedTypes)
        {
            WriteReferenceField(object, "texture", ScriptingObjectPtr());
            SafeBinaryReadTestSupport::StoredObject stored("EngineObjectFields");
            const TypeTreeIterator reference = stored.Add(stored.root, storedType, "texture", 12);
            stored.Add(reference, "int", "m_FileID", 4, 0x800001);
            stored.Add(reference, "SInt64", "m_PathID", 8, 0x800001);
            stored.bytes.U32(uint32_t(texture->GetInstanceID())).U32(0).U32(0);
            stored.Read(read);
            CHECK_EQUAL(std::string("wrapper for ") + storedType,
                std::string(SameReference(Scripting::ScriptingWrapperFor(texture), Field("texture")) ? "wrapper for " : "none for ") + storedType);
        }

        SafeBinaryReadTestSupport::StoredObject absent("EngineObjectFields");
        absent.Add(absent.root, "int", "other", 4);
        absent.bytes.U32(0);
        absent.Read(read);
        CHECK(SameReference(Scripting::ScriptingWrapperFor(texture), Field("texture")));
    }

    TEST_FIXTURE(EngineObjectFixture, TypeTree_OfAReferenceField_AndOfAReferenceArray_NameTheClass)
    {
        if (!loaded)
            return;
        FieldCommand texture(object, "texture", textureClass);
        CHECK_EQUAL(
            "Base Type:Fixture ByteSize:12 MetaFlag:0\n"
            "\ttexture Type:PPtr<$Texture2D> ByteSize:12 MetaFlag:0\n"
            "\t\tm_FileID Type:int ByteSize:4 MetaFlag:8388609\n"
            "\t\tm_PathID Type:SInt64 ByteSize:8 MetaFlag:8388609\n",
            TypeTreeText([&](GenerateTypeTreeTransfer& transfer) { texture.RunField(EngineObjectFieldExecutor<GenerateTypeTreeTransfer>(), transfer); }).c_str());

        FieldCommand textures(object, "textures", textureClass);
        CHECK_EQUAL(
            "Base Type:Fixture ByteSize:-1 MetaFlag:0\n"
            "\ttextures Type:vector ByteSize:-1 MetaFlag:0\n"
            "\t\tArray Type:Array ByteSize:-1 MetaFlag:0\n"
            "\t\t\tsize Type:int ByteSize:4 MetaFlag:0\n"
            "\t\t\tdata Type:PPtr<$Texture2D> ByteSize:12 MetaFlag:0\n"
            "\t\t\t\tm_FileID Type:int ByteSize:4 MetaFlag:8388609\n"
            "\t\t\t\tm_PathID Type:SInt64 ByteSize:8 MetaFlag:8388609\n",
            TypeTreeText([&](GenerateTypeTreeTransfer& transfer) { textures.RunArray(EngineObjectArrayExecutor<GenerateTypeTreeTransfer>(), transfer); }).c_str());
    }

    TEST_FIXTURE(EngineObjectFixture, RemapPass_ReassignsTheField_SoADestroyedTargetBecomesNull_AndAnAnswerIsResolved)
    {
        if (!loaded)
            return;
        Object* first = NewTexture();
        Object* second = NewTexture();
        FieldCommand command(object, "texture", textureClass, TransferMetaFlags(0x10));

        WriteReferenceField(object, "texture", Scripting::ScriptingWrapperFor(second));
        DestroySingleObject(second);
        ReplacingFunctor unchanged;
        RemapPPtrTransfer remap(kNoTransferInstructionFlags, true);
        remap.SetGenerateIDFunctor(&unchanged);
        command.RunField(EngineObjectFieldExecutor<RemapPPtrTransfer>(), remap);
        CHECK_EQUAL(1, unchanged.visits);
        CHECK_EQUAL(0x10, int(unchanged.lastMetaFlags));
        CHECK(Field("texture").IsNull());

        ReplacingFunctor toFirst(first->GetInstanceID());
        remap.SetGenerateIDFunctor(&toFirst);
        command.RunField(EngineObjectFieldExecutor<RemapPPtrTransfer>(), remap);
        CHECK(SameReference(Scripting::ScriptingWrapperFor(first), Field("texture")));
    }

    TEST_FIXTURE(EngineObjectFixture, ReferenceArray_StreamsCountAndReferences_AndReadsBackIntoTheSameArray)
    {
        if (!loaded)
            return;
        Object* texture = NewTexture();
        Object* gameObject = NewGameObject();
        WriteReferenceField(object, "textures", NewArray(textureClass, { texture, nullptr }).ToScriptingObject());
        FieldCommand textures(object, "textures", textureClass);
        dynamic_array<uint8_t> bytes = WriteStreamed([&](StreamedBinaryWrite& writer) { textures.RunArray(EngineObjectArrayExecutor<StreamedBinaryWrite>(), writer); });
        CHECK_EQUAL(HexFromBytes(ReferenceBytes().Int(2).Reference(texture->GetInstanceID()).Reference(0).bytes), HexFromBytes(bytes));

        // Same count: the same managed array, element by element; a
        // reference to another class reads as null.
        ScriptingArrayPtr before = ArrayField("textures");
        dynamic_array<uint8_t> swapped = ReferenceBytes().Int(2).Reference(gameObject->GetInstanceID()).Reference(texture->GetInstanceID()).bytes;
        ReadStreamed(swapped, [&](StreamedBinaryRead& reader) { textures.RunArray(EngineObjectArrayExecutor<StreamedBinaryRead>(), reader); });
        ScriptingArrayPtr after = ArrayField("textures");
        CHECK(before.GetBackendPointer() == after.GetBackendPointer());
        CHECK(RawElementOf(after, 0) == nullptr);
        CHECK(RawElementOf(after, 1) == Scripting::ScriptingWrapperFor(texture).GetBackendPointer());

        // The remap pass reassigns every element: a destroyed target becomes null.
        DestroySingleObject(texture);
        ReplacingFunctor unchanged;
        RemapPPtrTransfer remap(kNoTransferInstructionFlags, true);
        remap.SetGenerateIDFunctor(&unchanged);
        textures.RunArray(EngineObjectArrayExecutor<RemapPPtrTransfer>(), remap);
        CHECK_EQUAL(2, unchanged.visits);
        CHECK(RawElementOf(ArrayField("textures"), 1) == nullptr);
    }

    TEST_FIXTURE(EngineObjectFixture, SafeRead_OfAReferenceArray_ReadsElementsByPosition)
    {
        if (!loaded)
            return;
        Object* texture = NewTexture();
        FieldCommand textures(object, "textures", textureClass);
        SafeBinaryReadTestSupport::StoredObject stored("EngineObjectFields");
        const TypeTreeIterator vector = stored.Add(stored.root, "vector", "textures", -1);
        const TypeTreeIterator element = stored.AddArray(vector, "PPtr<$Texture2D>", 12);
        stored.Add(element, "int", "m_FileID", 4, 0x800001);
        stored.Add(element, "SInt64", "m_PathID", 8, 0x800001);
        stored.bytes.U32(3);
        for (int id : { 0, texture->GetInstanceID(), texture->GetInstanceID() })
            stored.bytes.U32(uint32_t(id)).U32(0).U32(0);
        stored.Read([&](SafeBinaryRead& reader) { textures.RunArray(EngineObjectArrayExecutor<SafeBinaryRead>(), reader); });
        ScriptingArrayPtr read = ArrayField("textures");
        CHECK_EQUAL(3, int(scripting_array_length_safe(read)));
        if (scripting_array_length_safe(read) != 3)
            return;
        CHECK(RawElementOf(read, 0) == nullptr);
        CHECK(RawElementOf(read, 1) == Scripting::ScriptingWrapperFor(texture).GetBackendPointer());
        CHECK(RawElementOf(read, 2) == Scripting::ScriptingWrapperFor(texture).GetBackendPointer());
    }

    TEST_FIXTURE(EngineObjectFixture, StoredCountsBeyondTheBytesLeft_SizeNothing_AndSetTheReaderOutOfBounds)
    {
        if (!loaded)
            return;
        struct Case
        {
            const char* what;
            const char* hex;
        };
        const Case cases[] = {
            { "two references in the bytes of one", "02000000 000000000000000000000000" },
            { "the largest count", "FFFFFF7F 000000000000000000000000" },
            { "a count of -1", "FFFFFFFF 000000000000000000000000" },
        };
        for (const Case& test : cases)
        {
            WriteReferenceField(object, "textures", NewArray(textureClass, { nullptr }).ToScriptingObject());
            FieldCommand textures(object, "textures", textureClass);
            dynamic_array<uint8_t> bytes = BytesFromHex(test.hex);
            ScopedLogRecorder log;
            ExpectFailureTriggeredByTest(Testing::kExpectFailureError, SafeBinaryReadTestSupport::kCorruptedMemoryStream);
            const StreamedReadResult result
                = ReadStreamed(bytes, [&](StreamedBinaryRead& reader) { textures.RunArray(EngineObjectArrayExecutor<StreamedBinaryRead>(), reader); });
            // The case's name goes with every value, to tell a failing row.
            const std::string row(test.what);
            CHECK_EQUAL(row + ": out of bounds", row + (result.outOfBounds ? ": out of bounds" : ": in bounds"));
            CHECK_EQUAL(row + ": 0", row + ": " + std::to_string(scripting_array_length_safe(ArrayField("textures"))));
        }
    }

    TEST_FIXTURE(ScriptTransferFixture, WholeScriptObject_ThroughItsCommandQueue_StreamsTheStringAndTheReference_AndDescribesBoth)
    {
        CHECK(loaded);
        if (!loaded)
            return;
        Object* texture = NewTexture();
        ScriptingObjectPtr script = NewInstance(scriptClass);
        WriteStringField(script, "title", "hi");
        WriteReferenceField(script, "icon", Scripting::ScriptingWrapperFor(texture));

        dynamic_array<uint8_t> bytes = WriteStreamed([&](StreamedBinaryWrite& writer) { Transfer(writer, script); });
        CHECK_EQUAL(HexFromBytes(ReferenceBytes().String("hi").Reference(texture->GetInstanceID()).bytes), HexFromBytes(bytes));

        ScriptingObjectPtr fresh = NewInstance(scriptClass);
        const StreamedReadResult result = ReadStreamed(bytes, [&](StreamedBinaryRead& reader) { Transfer(reader, fresh); });
        CHECK_EQUAL(bytes.size(), result.end);
        CHECK_EQUAL("hi", ReadStringField(fresh, "title"));
        CHECK(SameReference(Scripting::ScriptingWrapperFor(texture), ReadReferenceField(fresh, "icon")));

        CHECK_EQUAL(
            "Base Type:Fixture ByteSize:-1 MetaFlag:32768\n"
            "\ttitle Type:string ByteSize:-1 MetaFlag:32768\n"
            "\t\tArray Type:Array ByteSize:-1 MetaFlag:16385\n"
            "\t\t\tsize Type:int ByteSize:4 MetaFlag:1\n"
            "\t\t\tdata Type:char ByteSize:1 MetaFlag:1\n"
            "\ticon Type:PPtr<$Texture2D> ByteSize:12 MetaFlag:0\n"
            "\t\tm_FileID Type:int ByteSize:4 MetaFlag:8388609\n"
            "\t\tm_PathID Type:SInt64 ByteSize:8 MetaFlag:8388609\n",
            TypeTreeText([&](GenerateTypeTreeTransfer& transfer) { Transfer(transfer, script); }).c_str());
    }
}
