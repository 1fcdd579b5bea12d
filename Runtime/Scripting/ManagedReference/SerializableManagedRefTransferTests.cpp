// The transfer of a host's managed reference over the real runtime: the
// script reference and the instance's fields in hand-built streamed bytes,
// cut-short streams, the type tree, the type-tree-driven reader with a field
// missing (also on a loading thread) and the reference remapping pass.

#include "Runtime/Scripting/ManagedReference/SerializableManagedRefTransfer.h"

#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCache.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationTestSupport.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/TransferFunctionScriptingTraits.h"
#include "Runtime/Scripting/ManagedReference/ScriptHostTestObject.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTreeTransfer.h"
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryReadTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryTestSupport.h"
#include "Runtime/Testing/NativeTestServices.h"
#include "Runtime/Testing/TestFixtures.h"
#include "Runtime/Testing/Testing.h"

#include <string>

using namespace SerializationTesting;
using ManagedReferenceTestTypes::ScopedWorldPlaying;
using ManagedReferenceTestTypes::ScriptHostTestObject;

namespace
{
    ScriptingClassPtr ProbeClass()
    {
        ScriptingImagePtr image = FixtureImage();
        return image != nullptr ? scripting_class_from_name(image, "SerializationFixtures.Hosts", "Probe") : nullptr;
    }

    using StreamedBinaryTestSupport::kCorruptedMemoryStream;

    // The instance's stored fields: a = 9, s = "hi", v = (1, 2, 3).
    const char kProbeFieldsHex[] = "09000000 02000000 68690000 0000803F 00000040 00004040";

    struct Vector3Value
    {
        float x, y, z;
    };

    struct StoredHostBytes : StreamedBinaryTestSupport::LaidOutBytesBase<StoredHostBytes>
    {
    };

    // The executor tables of this domain, and no queue built before them;
    // both go again once the hosts are gone.
    struct ScopedTransferTables
    {
        ScopedTransferTables()
        {
            SerializationCache::Reset();
            ClearTransferFunctionScriptingTraitsCache();
            AddCommonTransferFunctionsToScriptingTraitsCache();
        }
        ~ScopedTransferTables()
        {
            SerializationCache::Reset();
            ClearTransferFunctionScriptingTraitsCache();
        }
    };

    struct TransferFixture
    {
        ScopedSerializationScripts scripts;
        ScopedTransferTables tables;
        TestFixtureBase objects;

        ScriptHostTestObject* NewHost() { return objects.NewTestObject<ScriptHostTestObject>(); }

        // A registered script asset made for the class, destroyed at tear-down.
        MonoScript* NewScript(ScriptingClassPtr klass)
        {
            MonoScript* script = CreateMonoScriptFromScriptingType(klass);
            if (script != nullptr)
                objects.TrackForCleanup(script);
            return script;
        }

        // The host's field 42, the script reference, then the instance's fields.
        dynamic_array<uint8_t> ProbeStream(int scriptInstanceID)
        {
            StoredHostBytes stored;
            stored.Int(42).Int(scriptInstanceID).Int(0).Int(0);
            dynamic_array<uint8_t> fields = StreamedBinaryTestSupport::BytesFromHex(kProbeFieldsHex);
            stored.bytes.insert(stored.bytes.end(), fields.begin(), fields.end());
            return stored.bytes;
        }

        // A host running Probe (no script asset) with a = 9, s = "hi", v = (1, 2, 3).
        ScriptHostTestObject* NewFilledProbeHost()
        {
            ScriptHostTestObject* host = NewHost();
            host->value = 42;
            host->reference.SetClass(host, ProbeClass(), ScriptingObjectPtr());
            ScriptingObjectPtr instance = host->reference.GetInstance(host);
            WriteField<int32_t>(instance, "a", 9);
            WriteStringField(instance, "s", "hi");
            WriteField<Vector3Value>(instance, "v", Vector3Value { 1.0f, 2.0f, 3.0f });
            return host;
        }
    };

    // Counts the identifiers it is shown and answers with a fixed one.
    struct AnswerFunctor : GenerateIDFunctor
    {
        explicit AnswerFunctor(int answerWith) : answer(answerWith) {}
        int GenerateInstanceID(int oldInstanceID, TransferMetaFlags) override
        {
            seen.push_back(oldInstanceID);
            return answer;
        }
        int answer;
        std::vector<int> seen;
    };
}

UNIT_TEST_SUITE(SerializableManagedRefTransfer)
{
    TEST_FIXTURE(TransferFixture, StreamedWrite_GivesTheHostFields_TheScriptReference_ThenTheInstanceFields)
    {
        if (!scripts.loaded)
            return;
        ScriptHostTestObject* host = NewFilledProbeHost();
        const std::string expected = StreamedBinaryTestSupport::HexFromBytes(StreamedBinaryTestSupport::BytesFromHex(
            "2A000000 00000000 0000000000000000"))
            + StreamedBinaryTestSupport::HexFromBytes(StreamedBinaryTestSupport::BytesFromHex(kProbeFieldsHex));
        CHECK_EQUAL(expected, StreamedBinaryTestSupport::WriteObjectAsHex(*host));
    }

    TEST_FIXTURE(TransferFixture, StreamedRead_OfTheProbeStream_CreatesTheInstanceWithItsConstructor_ThenFillsIt)
    {
        if (!scripts.loaded)
            return;
        MonoScript* script = NewScript(ProbeClass());
        CHECK_NOT_NULL(script);
        if (script == nullptr)
            return;
        ScriptHostTestObject* host = NewHost();
        dynamic_array<uint8_t> bytes = ProbeStream(script->GetInstanceID());
        StreamedBinaryTestSupport::ObjectAsValue<ScriptHostTestObject> of { *host };
        CHECK_EQUAL(bytes.size(), StreamedBinaryTestSupport::ReadTypeFromBytes(of, bytes));

        CHECK_EQUAL(42, host->value);
        CHECK_EQUAL(script->GetInstanceID(), host->reference.GetScript().GetInstanceID());
        ScriptingObjectPtr instance = host->reference.GetInstance(host);
        CHECK(!instance.IsNull());
        if (instance.IsNull())
            return;
        CHECK(scripting_object_get_class(instance) == ProbeClass());
        CHECK(SameReference(instance, host->GetCachedScriptingObject()));
        CHECK_EQUAL(host->GetInstanceID(), Scripting::GetInstanceIDFor(instance));
        CHECK(ReadField<bool>(instance, "built"));
        CHECK_EQUAL(9, ReadField<int32_t>(instance, "a"));
        CHECK_EQUAL("hi", ReadStringField(instance, "s"));
        const Vector3Value v = ReadField<Vector3Value>(instance, "v");
        CHECK(v.x == 1.0f && v.y == 2.0f && v.z == 3.0f);

        // Written back, the host gives the same bytes.
        CHECK_EQUAL(StreamedBinaryTestSupport::HexFromBytes(bytes), StreamedBinaryTestSupport::WriteObjectAsHex(*host));
    }

    TEST_FIXTURE(TransferFixture, StreamedRead_OfTheProbeStream_CutShort_ReadsNothingPastTheEnd)
    {
        if (!scripts.loaded)
            return;
        MonoScript* script = NewScript(ProbeClass());
        if (script == nullptr)
            return;
        dynamic_array<uint8_t> full = ProbeStream(script->GetInstanceID());
        for (size_t length = 0; length < full.size(); ++length)
        {
            ScriptHostTestObject* host = NewHost();
            // An exact-size block: AddressSanitizer sees any read beyond it.
            TypeTreeTestSupport::ExactCopy exact(std::vector<uint8_t>(full.begin(), full.begin() + length));
            dynamic_array<uint8_t> cut(kMemTempAlloc);
            cut.assign_external(const_cast<uint8_t*>(exact.Begin()), const_cast<uint8_t*>(exact.End()));
            StreamedBinaryTestSupport::ObjectAsValue<ScriptHostTestObject> of { *host };
            ExpectFailureTriggeredByTest(Testing::kExpectFailureError, kCorruptedMemoryStream);
            StreamedBinaryTestSupport::ReadTypeFromBytes(of, cut);
        }
    }

    TEST_FIXTURE(TransferFixture, StreamedRead_IntoAHostRunningProbe_FillsTheInstance)
    {
        if (!scripts.loaded)
            return;
        ScriptHostTestObject* host = NewHost();
        host->reference.SetClass(host, ProbeClass(), ScriptingObjectPtr());
        ScriptingObjectPtr instance = host->reference.GetInstance(host);
        dynamic_array<uint8_t> bytes = StreamedBinaryTestSupport::BytesFromHex("2A000000 00000000 0000000000000000");
        dynamic_array<uint8_t> fields = StreamedBinaryTestSupport::BytesFromHex(kProbeFieldsHex);
        bytes.insert(bytes.end(), fields.begin(), fields.end());
        StreamedBinaryTestSupport::ObjectAsValue<ScriptHostTestObject> of { *host };
        CHECK_EQUAL(bytes.size(), StreamedBinaryTestSupport::ReadTypeFromBytes(of, bytes));
        CHECK_EQUAL(42, host->value);
        CHECK(SameReference(instance, host->reference.GetInstance(host)));
        CHECK_EQUAL(9, ReadField<int32_t>(instance, "a"));
        CHECK_EQUAL("hi", ReadStringField(instance, "s"));
        const Vector3Value v = ReadField<Vector3Value>(instance, "v");
        CHECK(v.x == 1.0f && v.y == 2.0f && v.z == 3.0f);
    }

    TEST_FIXTURE(TransferFixture, StreamedRead_OfAScriptReferenceToAnObjectThatIsNoScript_LeavesNoInstance)
    {
        if (!scripts.loaded)
            return;
        ScriptHostTestObject* host = NewFilledProbeHost();
        ScriptHostTestObject* notAScript = NewHost();
        StoredHostBytes bytes;
        bytes.Int(1).Int(notAScript->GetInstanceID()).Int(0).Int(0);
        StreamedBinaryTestSupport::ObjectAsValue<ScriptHostTestObject> of { *host };
        // Like a missing script: while playing the host warns.
        ScopedWorldPlaying playing(true);
        ExpectFailureTriggeredByTest(Testing::kExpectFailureWarning, "N/A");
        CHECK_EQUAL(bytes.bytes.size(), StreamedBinaryTestSupport::ReadTypeFromBytes(of, bytes.bytes));
        CHECK_EQUAL(notAScript->GetInstanceID(), host->reference.GetScript().GetInstanceID());
        CHECK(host->reference.IsNull(host));
        CHECK_NULL(host->reference.GetClass());
    }

    TEST_FIXTURE(TransferFixture, StreamedRead_CutShort_ReadsNothingPastTheEnd)
    {
        if (!scripts.loaded)
            return;
        dynamic_array<uint8_t> full = StreamedBinaryTestSupport::BytesFromHex("2A000000 00000000 0000000000000000");
        dynamic_array<uint8_t> fields = StreamedBinaryTestSupport::BytesFromHex(kProbeFieldsHex);
        full.insert(full.end(), fields.begin(), fields.end());
        for (size_t length = 0; length < full.size(); ++length)
        {
            ScriptHostTestObject* host = NewHost();
            host->reference.SetClass(host, ProbeClass(), ScriptingObjectPtr());
            // An exact-size block: AddressSanitizer sees any read beyond it.
            TypeTreeTestSupport::ExactCopy exact(std::vector<uint8_t>(full.begin(), full.begin() + length));
            dynamic_array<uint8_t> cut(kMemTempAlloc);
            cut.assign_external(const_cast<uint8_t*>(exact.Begin()), const_cast<uint8_t*>(exact.End()));
            StreamedBinaryTestSupport::ObjectAsValue<ScriptHostTestObject> of { *host };
            ExpectFailureTriggeredByTest(Testing::kExpectFailureError, kCorruptedMemoryStream);
            StreamedBinaryTestSupport::ReadTypeFromBytes(of, cut);
            CHECK(host->reference.IsNotNull(host));
        }
    }

    TEST_FIXTURE(TransferFixture, TypeTree_HasTheScriptReferenceNode_ThenTheInstanceFields)
    {
        if (!scripts.loaded)
            return;
        ScriptHostTestObject* host = NewFilledProbeHost();
        TypeTree tree(kMemTypeTree);
        GenerateTypeTreeTransfer generate(tree, kNoTransferInstructionFlags, host, sizeof(ScriptHostTestObject));
        host->VirtualRedirectTransfer(generate);

        TypeTreeIterator root = tree.Root();
        CHECK_EQUAL("ScriptHostTestObject", std::string(root.Type()));
        std::string names;
        for (TypeTreeIterator child = root.Children(); !child.IsNull(); child = child.Next())
            names += std::string(child.Name()) + ":" + child.Type() + " ";
        CHECK_EQUAL("m_Value:int m_Script:PPtr<MonoScript> a:int s:string v:Vector3f ", names);
        TypeTreeIterator script = root.FindChild("m_Script");
        CHECK(!script.IsNull());
        if (script.IsNull())
            return;
        CHECK_EQUAL(0u, script.GetNode()->m_MetaFlag);
        std::string parts;
        for (TypeTreeIterator child = script.Children(); !child.IsNull(); child = child.Next())
            parts += std::string(child.Name()) + ":" + child.Type() + " ";
        CHECK_EQUAL("m_FileID:int m_PathID:SInt64 ", parts);
    }

    TEST_FIXTURE(TransferFixture, Remap_ShowsTheScriptIdentifier_AndWithWriteBackSetsTheAnswer)
    {
        if (!scripts.loaded)
            return;
        ScriptHostTestObject* host = NewFilledProbeHost();
        ScriptHostTestObject* notAScript = NewHost();
        {
            AnswerFunctor functor(notAScript->GetInstanceID());
            RemapPPtrTransfer remap(kNoTransferInstructionFlags, false);
            remap.SetGenerateIDFunctor(&functor);
            SerializableManagedRefTransfer::Transfer(host, host->reference, remap, true);
            CHECK_EQUAL(1u, functor.seen.size());
            CHECK_EQUAL(0, functor.seen.empty() ? -1 : functor.seen[0]);
            CHECK_EQUAL(0, host->reference.GetScript().GetInstanceID());
            CHECK(host->reference.IsNotNull(host));
        }
        ScopedWorldPlaying notPlaying(false);
        AnswerFunctor functor(notAScript->GetInstanceID());
        RemapPPtrTransfer remap(kNoTransferInstructionFlags, true);
        remap.SetGenerateIDFunctor(&functor);
        SerializableManagedRefTransfer::Transfer(host, host->reference, remap, true);
        CHECK_EQUAL(notAScript->GetInstanceID(), host->reference.GetScript().GetInstanceID());
        // What the answer names is no script: no class, no instance.
        CHECK(host->reference.IsNull(host));
    }

    TEST_FIXTURE(TransferFixture, SafeRead_WithoutFieldA_KeepsTheConstructorsValue_AlsoOnALoadingThread)
    {
        if (!scripts.loaded)
            return;
        using SafeBinaryReadTestSupport::BitsOf;
        using SafeBinaryReadTestSupport::StoredObject;
        for (int threaded = 0; threaded < 2; ++threaded)
        {
            ScriptHostTestObject* host = NewHost();
            host->reference.SetClass(host, ProbeClass(), ScriptingObjectPtr());
            ScriptingObjectPtr instance = host->reference.GetInstance(host);

            StoredObject stored("Probe");
            stored.AddString(stored.root, "s");
            const TypeTreeIterator v = stored.Add(stored.root, "Vector3f", "v", 12);
            stored.Add(v, "float", "x", 4);
            stored.Add(v, "float", "y", 4);
            stored.Add(v, "float", "z", 4);
            stored.StoreString("hi");
            stored.bytes.U32(BitsOf(1.0f)).U32(BitsOf(2.0f)).U32(BitsOf(3.0f));

            auto read = [&]() {
                stored.Read([&](SafeBinaryRead& reader) { SerializableManagedRefTransfer::Transfer(host, host->reference, reader, false); },
                    threaded != 0 ? kThreadedSerialization : kNoTransferInstructionFlags);
            };
            if (threaded != 0)
                RunOnAttachedWorker(read);
            else
                read();

            CHECK_EQUAL(7, ReadField<int32_t>(instance, "a"));
            CHECK_EQUAL("hi", ReadStringField(instance, "s"));
            const Vector3Value value = ReadField<Vector3Value>(instance, "v");
            CHECK(value.x == 1.0f && value.y == 2.0f && value.z == 3.0f);
        }
    }

    TEST_FIXTURE(TransferFixture, SafeRead_OfTheScriptReference_AbsentNode_KeepsTheScriptAndTheInstance)
    {
        if (!scripts.loaded)
            return;
        using SafeBinaryReadTestSupport::StoredObject;
        ScriptHostTestObject* host = NewHost();
        host->reference.SetClass(host, ProbeClass(), ScriptingObjectPtr());
        ScriptingObjectPtr instance = host->reference.GetInstance(host);
        StoredObject stored("ScriptHostTestObject");
        stored.Add(stored.root, "int", "m_Value", 4);
        stored.bytes.U32(5);
        stored.Read([&](SafeBinaryRead& reader) { SerializableManagedRefTransfer::Transfer(host, host->reference, reader, true); });
        CHECK(SameReference(instance, host->reference.GetInstance(host)));
    }

    TEST_FIXTURE(TransferFixture, SafeRead_OfTheScriptReference_ToAnObjectThatIsNoScript_LeavesNoInstance)
    {
        if (!scripts.loaded)
            return;
        using SafeBinaryReadTestSupport::StoredObject;
        ScriptHostTestObject* host = NewHost();
        host->reference.SetClass(host, ProbeClass(), ScriptingObjectPtr());
        ScriptHostTestObject* notAScript = NewHost();
        StoredObject stored("ScriptHostTestObject");
        const TypeTreeIterator script = stored.Add(stored.root, "PPtr<MonoScript>", "m_Script", 12);
        stored.Add(script, "int", "m_FileID", 4);
        stored.Add(script, "SInt64", "m_PathID", 8);
        stored.bytes.U32(uint32_t(notAScript->GetInstanceID())).U32(0).U32(0);
        ScopedWorldPlaying notPlaying(false);
        stored.Read([&](SafeBinaryRead& reader) { SerializableManagedRefTransfer::Transfer(host, host->reference, reader, true); });
        CHECK_EQUAL(notAScript->GetInstanceID(), host->reference.GetScript().GetInstanceID());
        CHECK(host->reference.IsNull(host));
    }
}
