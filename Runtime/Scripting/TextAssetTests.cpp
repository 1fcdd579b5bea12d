// The text asset: its stored form against bytes laid out from its field
// table (zero bytes and corrupt data included) and its type tree; on the
// real runtime its byte array and its creation from script.
#include "Runtime/Scripting/TextAsset.h"
#include "Runtime/Scripting/ScriptBindings/TextAssetBindings.h"
#include "Runtime/Scripting/ScriptingApiMethods.h"
#include "Runtime/Scripting/ScriptingInvocation.h"

#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Scripting/ScriptingManagerTestFixture.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTreeTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryReadTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryTestSupport.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Testing/NativeTestServices.h"
#include "Runtime/Testing/Testing.h"

#include <string.h>

#include <string>

using namespace ScriptingManagerTesting;
using namespace StreamedBinaryTestSupport;

namespace
{
    // Named "t", holding "a", 0, "b".
    const char kHandBuiltTextAsset[] = "01000000 74000000 03000000 61006200";

    // A text asset as the loader makes one before reading.
    struct UnloadedTextAsset
    {
        UnloadedTextAsset()
            : asset(*NewUnawokenObject<TextAsset>())
        {
        }
        ~UnloadedTextAsset() { DestroySingleObject(&asset); }

        size_t Read(dynamic_array<uint8_t>& bytes)
        {
            ObjectAsValue<TextAsset> of { asset };
            return ReadTypeFromBytes(of, bytes);
        }

        TextAsset& asset;
    };

    struct LaidOutTextAsset : LaidOutBytesBase<LaidOutTextAsset>
    {
    };

    std::string Text(const core::string& text)
    {
        return std::string(text.data(), text.size());
    }

    std::string Hex(const core::string& text)
    {
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        bytes.assign(reinterpret_cast<const uint8_t*>(text.data()), reinterpret_cast<const uint8_t*>(text.data()) + text.size());
        return HexFromBytes(bytes);
    }

    // The runtime's collector handles, a scripting manager with the engine's
    // assemblies and class tables.
    struct TextAssetRuntimeFixture
    {
        TextAssetRuntimeFixture() : classes(*scope.manager), loaded(classes.loaded) {}

        ScopedMonoHandles handles;
        ScopedScriptingManager scope;
        ScopedEngineScriptingClasses classes;
        bool loaded;
    };

    std::string ArrayBytes(ScriptingArrayPtr array)
    {
        const intptr_t length = scripting_array_length_safe(array);
        if (length == 0)
            return std::string();
        return std::string(static_cast<const char*>(scripting_array_element_ptr(array, 0, 1)), size_t(length));
    }
}

UNIT_TEST_SUITE(TextAsset)
{
    TEST(StreamedForm_HandBuiltBytes_WithAZeroByte_ReadWhole_AndWriteBackTheSameBytes)
    {
        UnloadedTextAsset scope;
        dynamic_array<uint8_t> bytes = BytesFromHex(kHandBuiltTextAsset);
        CHECK_EQUAL(bytes.size(), scope.Read(bytes));
        CHECK_EQUAL("t", std::string(scope.asset.GetName()));
        CHECK_EQUAL(3u, scope.asset.GetText().size());
        CHECK_EQUAL(std::string("a\0b", 3), Text(scope.asset.GetText()));
        CHECK_EQUAL(HexFromBytes(bytes), WriteObjectAsHex(scope.asset));
    }

    TEST(StreamedForm_EmptyContents_AreALengthOfZero)
    {
        UnloadedTextAsset scope;
        dynamic_array<uint8_t> bytes = BytesFromHex("00000000 00000000");
        CHECK_EQUAL(bytes.size(), scope.Read(bytes));
        CHECK(scope.asset.GetText().empty());
        CHECK_EQUAL(HexFromBytes(bytes), WriteObjectAsHex(scope.asset));
    }

    TEST(CorruptStreams_ReportTheReader_AndLeaveTheContentsEmpty)
    {
        struct Case
        {
            const char* what;
            LaidOutTextAsset bytes;
        };
        Case cases[5] = {
            { "contents length beyond the data", {} },
            { "negative contents length", {} },
            { "contents cut short", {} },
            { "name length beyond the data", {} },
            { "stream cut before the length", {} },
        };
        cases[0].bytes.String("t").Int(0x7FFFFFFF).Int(0x61616161);
        cases[1].bytes.String("t").Int(-1).Int(0x61616161);
        cases[2].bytes.String("t").Int(6).Int(0x61616161);
        cases[3].bytes.Int(1000).Int(0x74747474);
        cases[4].bytes.String("t");
        cases[4].bytes.bytes.push_back(3);
        for (Case& c : cases)
        {
            UnloadedTextAsset scope;
            ExpectFailureTriggeredByTest(Testing::kExpectFailureError, kCorruptedMemoryStream);
            scope.Read(c.bytes.bytes);
            const std::string what(c.what);
            CHECK_EQUAL(what + ": 0", what + ": " + std::to_string(scope.asset.GetText().size()));
        }
    }

    TEST(TypeTree_RootsAtBase_WithTheNameAndTheContents)
    {
        UnloadedTextAsset scope;
        TypeTree tree(kMemTypeTree, false);
        GenerateTypeTreeTransfer transfer(tree, kNoTransferInstructionFlags, &scope.asset, int(sizeof(TextAsset)));
        scope.asset.VirtualRedirectTransfer(transfer);
        CHECK_EQUAL("Base", std::string(tree.Root().Name()));
        CHECK_EQUAL("TextAsset", std::string(tree.Root().Type()));
        const TypeTreeIterator contents = tree.Root().FindChild("m_Script");
        CHECK(!contents.IsNull());
        CHECK_EQUAL("string", std::string(contents.Type()));
        CHECK_EQUAL(0x4000001u, contents.GetNode()->m_MetaFlag & 0x4000001u);
        CHECK_EQUAL("m_Name", std::string(tree.Root().Children().Name()));
    }

    TEST(SafeRead_StoredTree_ReadsTheNameAndEveryByte)
    {
        SafeBinaryReadTestSupport::StoredObject stored("TextAsset");
        stored.AddString(stored.root, "m_Name");
        const TypeTreeIterator contents = stored.Add(stored.root, "string", "m_Script", -1, kAnyChildUsesAlignBytesFlag | 0x4000001u);
        stored.AddArray(contents, "char", 1, kAlignBytesFlag);
        stored.StoreString("t");
        stored.bytes.U32(3).U8('a').U8(0).U8('b').U8(0);

        UnloadedTextAsset scope;
        stored.Read([&scope](SafeBinaryRead& reader) { scope.asset.Transfer(reader); });
        CHECK_EQUAL("t", std::string(scope.asset.GetName()));
        CHECK_EQUAL("610062", Hex(scope.asset.GetText()));
    }

    TEST(SetText_CopiesZeroBytes_AndItsOwnContentsAreHarmless)
    {
        UnloadedTextAsset scope;
        scope.asset.SetText(core::string("x\0y\0", 4));
        CHECK_EQUAL(std::string("x\0y\0", 4), Text(scope.asset.GetText()));
        scope.asset.SetText(scope.asset.GetText());
        CHECK_EQUAL(std::string("x\0y\0", 4), Text(scope.asset.GetText()));
    }
}

INTEGRATION_TEST_SUITE(TextAssetScripting)
{
    TEST_FIXTURE(TextAssetRuntimeFixture, GetBytes_GivesEveryByte_ZerosIncluded_AndAnEmptyArrayForNoContents)
    {
        CHECK(loaded);
        const std::string cases[] = { std::string("a\0b", 3), std::string(), std::string("\0\0\0\0\0", 5), std::string("text") };
        for (const std::string& contents : cases)
        {
            UnloadedTextAsset scope;
            scope.asset.SetText(core::string(contents.data(), contents.size()));
            ScriptingArrayPtr array = scope.asset.GetBytes();
            CHECK_NOT_NULL(array);
            CHECK_EQUAL(intptr_t(contents.size()), scripting_array_length_safe(array));
            CHECK_EQUAL(scripting_array_class_get(classes.table.byte, 1), scripting_object_get_class(array.ToScriptingObject()));
            CHECK(ArrayBytes(array) == contents);
        }
    }

    TEST_FIXTURE(TextAssetRuntimeFixture, CreatedFromScript_HoldsTheText_AFreshIdentifier_AndIsTheManagedObjectsNativeSide)
    {
        CHECK(loaded);
        const ScriptingClassPtr klass = CoreModuleClass("OzmarEngine", "TextAsset");
        CHECK_NOT_NULL(klass);
        ScriptingObjectPtr first = scripting_object_new(klass);
        ScriptingObjectPtr second = scripting_object_new(klass);
        TextAsset* a = TextAsset::Internal_CreateInstance(first, core::string("hello"));
        TextAsset* b = TextAsset::Internal_CreateInstance(second, core::string());
        CHECK_NOT_NULL(a);
        CHECK_NOT_NULL(b);
        CHECK_EQUAL("hello", Text(a->GetText()));
        CHECK(b->GetText().empty());
        CHECK(a->GetInstanceID() != 0 && b->GetInstanceID() != 0 && a->GetInstanceID() != b->GetInstanceID());
        CHECK_EQUAL(a, Object::LookUpInstanceID(a->GetInstanceID()));
        CHECK_EQUAL(static_cast<Object*>(a), Scripting::GetCachedPtrFromScriptingWrapper(first));
        CHECK_EQUAL(first, a->GetCachedScriptingObject());
        CHECK_EQUAL(a->GetInstanceID(), Scripting::GetInstanceIDFor(first));
        CHECK_EQUAL(static_cast<Object*>(b), Scripting::GetCachedPtrFromScriptingWrapper(second));
        DestroySingleObject(a);
        DestroySingleObject(b);
    }

    TEST_FIXTURE(TextAssetRuntimeFixture, ScriptsNewWithText_AndWithout_BindsAFreshAssetHoldingIt)
    {
        CHECK(loaded);
        RegisterTextAssetBindings();
        const ScriptingClassPtr klass = CoreModuleClass("OzmarEngine", "TextAsset");
        CHECK_NOT_NULL(klass);
        const char* const texts[] = { "hello", nullptr };
        int previousID = 0;
        for (const char* text : texts)
        {
            ScriptingObjectPtr managed = scripting_object_new(klass);
            ScriptingInvocation construct(managed, scripting_class_get_method_from_name(klass, ".ctor", text != nullptr ? 1 : 0));
            if (text != nullptr)
                construct.AddString(text);
            ScriptingExceptionPtr exception;
            construct.Invoke(&exception);
            CHECK(exception.IsNull());
            Object* native = Scripting::GetCachedPtrFromScriptingWrapper(managed);
            CHECK(native != nullptr && native->Is<TextAsset>());
            if (native == nullptr || !native->Is<TextAsset>())
                continue;
            TextAsset* asset = static_cast<TextAsset*>(native);
            CHECK_EQUAL(text != nullptr ? text : "", Text(asset->GetText()));
            CHECK(asset->GetInstanceID() != 0 && asset->GetInstanceID() != previousID);
            CHECK_EQUAL(managed, asset->GetCachedScriptingObject());
            previousID = asset->GetInstanceID();
            DestroySingleObject(asset);
        }
    }
}
