// Style fields (the GUI module present) and whole script objects holding
// every engine value class through their class's queue: the refresh after
// reads, the style's references under the remapping pass, the table rows,
// and the script interfaces of the wrapper classes.
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/Transfer_GUIStyle.h"

#include "Modules/IMGUI/GUIStyle.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Math/Gradient.h"
#include "Runtime/Mono/MonoTestSupport.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/EngineValueFieldTestSupport.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/FieldExecutorTestSupport.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/NestedObjectTestSupport.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCache.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/TransferFunctionScriptingTraits.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/TransferFunctionScriptingTraitsTable.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/TransferScriptingObject.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/Transfer_SimpleNativeClass.h"
#include "Runtime/Scripting/ScriptingApiStrings.h"
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryReadTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryTestSupport.h"
#include "Runtime/Testing/Testing.h"

#include <string>
#include <vector>

using namespace EngineValueFieldTesting;
using namespace FieldExecutorTesting;
using namespace SerializationTesting;

namespace
{
    using StreamedBinaryTestSupport::HexFromBytes;

    template<class TransferFunction>
    SerializationCommandExecutor GUIStyleFieldExecutor()
    {
        return &Transfer_GUIStyle<TransferFunction, false>;
    }

    template<class TransferFunction>
    SerializationCommandExecutor GUIStyleArrayExecutor()
    {
        return &Transfer_GUIStyle<TransferFunction, true>;
    }

    GUIStyle* StyleOf(const ScriptingObjectPtr& wrapper)
    {
        return GetNativeValueOfWrapper<GUIStyle>(wrapper);
    }

    // Recording styles: the module's style class is the fixture's, which
    // notes every refresh.
    struct RecordingStyleFixture : EngineValueFixture
    {
        RecordingStyleFixture()
            : recordingClass(loaded ? FixtureClass("RecordingStyle") : nullptr)
            , installed(&module)
        {
            module.styleClass = recordingClass;
            holder = loaded ? NewInstance(FixtureClass("RecordingStyleFields")) : ScriptingObjectPtr();
            loaded = loaded && recordingClass != nullptr && !holder.IsNull();
            if (loaded)
                TakeFixtureCalls(FixtureImage());
        }

        ScriptingObjectPtr Style(const char* name)
        {
            ScriptingObjectPtr style = NewInstance(recordingClass);
            if (GUIStyle* native = StyleOf(style))
                native->m_Name = name;
            return style;
        }

        void SetStyles(std::initializer_list<ScriptingObjectPtr> styles)
        {
            ScriptingArrayPtr array = scripting_array_new(recordingClass, sizeof(void*), uint32_t(styles.size()));
            int32_t i = 0;
            for (const ScriptingObjectPtr& style : styles)
                Scripting::SetScriptingArrayObjectElementImpl(array, i++, style);
            WriteReferenceField(holder, "styles", array.ToScriptingObject());
        }

        ScriptingObjectPtr StyleElement(int32_t index)
        {
            ScriptingArrayPtr array(reinterpret_cast<MonoArray*>(ReadReferenceField(holder, "styles").GetBackendPointer()));
            return array.IsNull() ? ScriptingObjectPtr() : ScriptingObjectPtr(*Scripting::GetScriptingArrayObjectElementImpl(array, index));
        }

        std::string Calls() { return TakeFixtureCalls(FixtureImage()); }

        ScriptingClassPtr recordingClass;
        FixtureStyleModule module;
        ScopedIMGUI installed;
        ScriptingObjectPtr holder;
    };

    // Every visited reference moves up by 100; the meta flags seen are kept.
    struct ShiftingFunctor : GenerateIDFunctor
    {
        int GenerateInstanceID(int oldInstanceID, TransferMetaFlags metaFlags) override
        {
            ++visits;
            flags = metaFlags;
            return oldInstanceID + 100;
        }
        int visits = 0;
        TransferMetaFlags flags = kNoTransferFlags;
    };

    struct TableFixture : EngineValueFixture
    {
        TableFixture() { ClearTransferFunctionScriptingTraitsCache(); }
        ~TableFixture()
        {
            SerializationCache::Reset();
            ClearTransferFunctionScriptingTraitsCache();
        }
    };
}

UNIT_TEST_SUITE(Transfer_GUIStyle)
{
    TEST_FIXTURE(RecordingStyleFixture, StyleArray_EachElementIsRefreshedOnceInIndexOrder_AfterEveryElementHoldsItsValue)
    {
        CHECK(loaded);
        if (!loaded)
            return;
        FieldCommand styles(holder, "styles", recordingClass);
        SetStyles({ Style("a"), Style("b"), Style("c") });
        dynamic_array<uint8_t> bytes = WriteStreamed([&](StreamedBinaryWrite& writer) { styles.RunArray(GUIStyleArrayExecutor<StreamedBinaryWrite>(), writer); });
        CHECK_EQUAL("", Calls());

        const ScriptingObjectPtr first = Style("x");
        SetStyles({ first, Style("y"), ScriptingObjectPtr() });
        ReadStreamed(bytes, [&](StreamedBinaryRead& reader) { styles.RunArray(GUIStyleArrayExecutor<StreamedBinaryRead>(), reader); });
        CHECK_EQUAL("a[a,b,c] b[a,b,c] c[a,b,c]", Calls());
        CHECK(SameReference(first, StyleElement(0)));

        // The single field: one refresh after its read, none after writing.
        WriteReferenceField(holder, "style", Style("s"));
        FieldCommand style(holder, "style", recordingClass);
        dynamic_array<uint8_t> one = WriteStreamed([&](StreamedBinaryWrite& writer) { style.RunField(GUIStyleFieldExecutor<StreamedBinaryWrite>(), writer); });
        WriteReferenceField(holder, "style", ScriptingObjectPtr());
        ReadStreamed(one, [&](StreamedBinaryRead& reader) { style.RunField(GUIStyleFieldExecutor<StreamedBinaryRead>(), reader); });
        CHECK_EQUAL("s[a,b,c]", Calls());
        CHECK_EQUAL("s", StyleOf(ReadReferenceField(holder, "style"))->m_Name.c_str());
    }

    TEST_FIXTURE(RecordingStyleFixture, SafeRead_WithTheStyleFieldsAbsent_MakesNoWrapperAndRefreshesNothing)
    {
        if (!loaded)
            return;
        FieldCommand style(holder, "style", recordingClass);
        FieldCommand styles(holder, "styles", recordingClass);
        SafeBinaryReadTestSupport::StoredObject stored("RecordingStyleFields");
        stored.Add(stored.root, "int", "other", 4);
        stored.bytes.U32(7);
        stored.Read([&](SafeBinaryRead& reader) {
            style.RunField(GUIStyleFieldExecutor<SafeBinaryRead>(), reader);
            styles.RunArray(GUIStyleArrayExecutor<SafeBinaryRead>(), reader);
        });
        CHECK(ReadReferenceField(holder, "style").IsNull());
        CHECK(ReadReferenceField(holder, "styles").IsNull());
        CHECK_EQUAL("", Calls());
    }

    TEST_FIXTURE(RecordingStyleFixture, RemapPass_VisitsTheFontAndEveryStateBackground_UnderTheFieldsFlags_AndRefreshesNothing)
    {
        if (!loaded)
            return;
        const ScriptingObjectPtr kept = Style("k");
        GUIStyle* native = StyleOf(kept);
        CHECK(native != nullptr);
        if (native == nullptr)
            return;
        GUIStyleState* const states[] = { &native->m_Normal, &native->m_Hover, &native->m_Active, &native->m_Focused, &native->m_OnNormal,
            &native->m_OnHover, &native->m_OnActive, &native->m_OnFocused };
        for (int i = 0; i < 8; ++i)
            states[i]->background.SetInstanceID(10 + i);
        native->m_Font.SetInstanceID(20);
        WriteReferenceField(holder, "style", kept);
        SetStyles({ ScriptingObjectPtr() });

        ShiftingFunctor functor;
        RemapPPtrTransfer remap(kNoTransferInstructionFlags, true);
        remap.SetGenerateIDFunctor(&functor);
        FieldCommand(holder, "style", recordingClass, kStrongPPtrMask).RunField(GUIStyleFieldExecutor<RemapPPtrTransfer>(), remap);
        CHECK_EQUAL(9, functor.visits);
        CHECK((functor.flags & kStrongPPtrMask) != 0);
        CHECK(SameReference(kept, ReadReferenceField(holder, "style")));
        for (int i = 0; i < 8; ++i)
            CHECK_EQUAL(110 + i, states[i]->background.GetInstanceID());
        CHECK_EQUAL(120, native->m_Font.GetInstanceID());
        CHECK_EQUAL("k", native->m_Name.c_str());

        FieldCommand(holder, "styles", recordingClass).RunArray(GUIStyleArrayExecutor<RemapPPtrTransfer>(), remap);
        CHECK_EQUAL(18, functor.visits);
        CHECK(StyleOf(StyleElement(0)) != nullptr);
        CHECK_EQUAL("", Calls());
    }

    TEST_FIXTURE(EngineValueFixture, TypeTree_OfAStyleField)
    {
        if (!loaded)
            return;
        FieldCommand style(object, "style", styleClass);
        const core::string text = TypeTreeText([&](GenerateTypeTreeTransfer& transfer) { style.RunField(GUIStyleFieldExecutor<GenerateTypeTreeTransfer>(), transfer); });
        const std::string tree = text.c_str();
        CHECK(tree.find("\tstyle Type:GUIStyle ByteSize:-1") != std::string::npos);
        CHECK(tree.find("\t\tm_Name Type:string ") != std::string::npos);
        CHECK(tree.find("\t\tm_OnFocused Type:GUIStyleState ByteSize:28") != std::string::npos);
        CHECK(tree.find("\t\t\tm_Background Type:PPtr<Texture2D> ByteSize:12") != std::string::npos);
        CHECK(tree.find("\t\t\tm_TextColor Type:ColorRGBA ByteSize:16") != std::string::npos);
        CHECK(tree.find("\t\tm_Overflow Type:RectOffset ByteSize:16") != std::string::npos);
        CHECK(tree.find("\t\tm_Font Type:PPtr<Font> ByteSize:12") != std::string::npos);
        CHECK(tree.find("\t\tm_RichText Type:bool ByteSize:1 MetaFlag:16384") != std::string::npos);
        CHECK(tree.find("\t\tm_ContentOffset Type:Vector2f ByteSize:8") != std::string::npos);
        CHECK(tree.find("\t\tm_StretchHeight Type:bool ByteSize:1 MetaFlag:16384") != std::string::npos);
    }

    TEST_FIXTURE(TableFixture, TheModulesStyleClassIsTheEngines_AndTheTableRowsPointAtTheValueExecutors)
    {
        if (!loaded)
            return;
        CHECK_EQUAL("GUIStyle", scripting_class_get_name(styleClass));
        CHECK(scripting_class_get_image(styleClass) == GetMonoManager().GetAssemblyImage(3));
        IMGUIModule module;
        ScopedIMGUI installed(&module);
        TransferFunctionScriptingTraits traits;
        InitializeTransferFunctionScriptingTraitsFor<StreamedBinaryRead>(traits);
        std::vector<std::string> found;
        for (const TransferFunctionScriptingTraits::CommandGroup& group : traits.commandGroups)
        {
            if (group.klass == styleClass)
            {
                found.push_back("style");
                CHECK((group.fieldExecutor == &Transfer_GUIStyle<StreamedBinaryRead, false>));
                CHECK((group.arrayExecutor == &Transfer_GUIStyle<StreamedBinaryRead, true>));
                CHECK(group.fixedBufferExecutor == nullptr && group.holdsObjectReferences);
            }
            else if (group.klass == gradientClass)
            {
                found.push_back("gradient");
                CHECK((group.fieldExecutor == &Transfer_SimpleNativeClass<StreamedBinaryRead, Gradient, false>));
                CHECK((group.arrayExecutor == &Transfer_SimpleNativeClass<StreamedBinaryRead, Gradient, true>));
                CHECK(group.fixedBufferExecutor == nullptr && !group.holdsObjectReferences);
            }
            else if (group.klass == curveClass || group.klass == offsetClass)
            {
                found.push_back(group.klass == curveClass ? "curve" : "offset");
                CHECK(group.fieldExecutor != nullptr && group.arrayExecutor != nullptr && group.fixedBufferExecutor == nullptr);
            }
        }
        CHECK((std::vector<std::string> { "curve", "gradient", "offset", "style" }) == found);
    }

    TEST_FIXTURE(TableFixture, WholeObject_EveryValueFieldThroughItsClassQueue_WrittenReadBackAndRemapped)
    {
        if (!loaded)
            return;
        IMGUIModule module;
        ScopedIMGUI installed(&module);
        AddCommonTransferFunctionsToScriptingTraitsCache();

        ScriptingObjectPtr source = NewInstance(FixtureClass("EngineValueFields"));
        ScriptingObjectPtr offset = NewInstance(offsetClass);
        *GetNativeValueOfWrapper<RectOffset>(offset) = RectOffset(1, 2, 3, 4);
        WriteReferenceField(source, "offset", offset);
        ScriptingObjectPtr style = NewInstance(styleClass);
        StyleOf(style)->m_Name = "box";
        WriteReferenceField(source, "style", style);
        ScriptingObjectPtr curve = NewInstance(curveClass);
        GetNativeValueOfWrapper<AnimationCurve>(curve)->GetArray().push_back(Keyframe(1.0f, 2.0f));
        ScriptingArrayPtr curves = scripting_array_new(curveClass, sizeof(void*), 1);
        Scripting::SetScriptingArrayObjectElementImpl(curves, 0, curve);
        WriteReferenceField(source, "curves", curves.ToScriptingObject());
        ScriptingObjectPtr element = NewInstance(styleClass);
        StyleOf(element)->m_Name = "el";
        ScriptingArrayPtr styles = scripting_array_new(styleClass, sizeof(void*), 1);
        Scripting::SetScriptingArrayObjectElementImpl(styles, 0, element);
        WriteReferenceField(source, "styles", styles.ToScriptingObject());
        ScriptingClassPtr klass = scripting_object_get_class(source);
        auto whole = [&](ScriptingObjectPtr target) {
            return [target, klass](auto& transfer) { TransferScriptingObject(transfer, target, klass, static_cast<MonoScriptCache*>(nullptr)); };
        };
        dynamic_array<uint8_t> bytes = WriteStreamed([&](StreamedBinaryWrite& writer) { whole(source)(writer); });
        // gradient (168), curve (no keys and three ints: 16), the offset,
        // the style, then the collections.
        const std::string hex = HexFromBytes(bytes).c_str();
        CHECK_EQUAL(std::string("00000000020000000200000004000000"), hex.substr(168 * 2, 32));
        CHECK_EQUAL(std::string("01000000020000000300000004000000"), hex.substr(184 * 2, 32));
        CHECK_EQUAL(std::string("03000000626F7800"), hex.substr(200 * 2, 16));

        // Into an object whose fields are all null.
        ScriptingObjectPtr target = NewInstance(FixtureClass("EngineValueFields"));
        const StreamedReadResult read = ReadStreamed(bytes, [&](StreamedBinaryRead& reader) { whole(target)(reader); });
        CHECK_EQUAL(bytes.size(), read.end);
        CHECK_EQUAL("1,2,3,4", OffsetOf(ReadReferenceField(target, "offset")));
        CHECK_EQUAL("box", StyleOf(ReadReferenceField(target, "style"))->m_Name.c_str());
        CHECK(GetNativeValueOfWrapper<Gradient>(ReadReferenceField(target, "gradient")) != nullptr);
        CHECK(GetNativeValueOfWrapper<AnimationCurve>(ReadReferenceField(target, "curve")) != nullptr);
        CHECK(!ReadReferenceField(target, "offsetList").IsNull());
        CHECK_EQUAL(hex, HexFromBytes(WriteStreamed([&](StreamedBinaryWrite& writer) { whole(target)(writer); })).c_str());

        // The type-tree-driven reader against the class's own tree reads the
        // same values, the curves and styles (of no fixed size) one by one.
        NestedObjectTesting::ScriptObject stored;
        stored.klass = klass;
        stored.object = NewInstance(klass);
        TypeTree tree(kMemTypeTree, false);
        NestedObjectTesting::GenerateTree(stored, tree);
        const NestedObjectTesting::ReadResult safe = NestedObjectTesting::ReadSafe(stored, tree, bytes);
        CHECK(!safe.outOfBounds);
        CHECK_EQUAL(hex, HexFromBytes(WriteStreamed([&](StreamedBinaryWrite& writer) { whole(stored.object)(writer); })).c_str());

        // The full remapping pass (file-local identifiers, flag 1) over a
        // fresh object leaves no value field null; the references-only pass
        // covers only the style, the one class that can hold references.
        ShiftingFunctor functor;
        ScriptingObjectPtr fresh = NewInstance(FixtureClass("EngineValueFields"));
        RemapPPtrTransfer full(TransferInstructionFlags(1), true);
        full.SetGenerateIDFunctor(&functor);
        whole(fresh)(full);
        for (const char* name : { "gradient", "curve", "offset", "style" })
            CHECK_EQUAL(std::string(name) + " set", std::string(name) + (ReadReferenceField(fresh, name).IsNull() ? " null" : " set"));
        ScriptingObjectPtr other = NewInstance(FixtureClass("EngineValueFields"));
        RemapPPtrTransfer referencesOnly(kNoTransferInstructionFlags, true);
        referencesOnly.SetGenerateIDFunctor(&functor);
        whole(other)(referencesOnly);
        CHECK(!ReadReferenceField(other, "style").IsNull());
        CHECK(ReadReferenceField(other, "gradient").IsNull());
    }

    TEST_FIXTURE(EngineValueFixture, ScriptInterfaces_OfTheCurveInsetsAndStyle_ReachTheirNativeValues)
    {
        if (!loaded)
            return;
        // Null when the method is missing or throws.
        ScriptingObjectPtr result = InvokeStaticMethod(FixtureClass("CurveScript"), "Exercise");
        CHECK(!result.IsNull());
        // Two keys sorted; the added key's index; the moved key's new index;
        // two keys left (20 and 25); one key set; equal curves; the range
        // error; the insets; the style's name.
        CHECK_EQUAL("2 1 2 1 2 20 25 1 True out-of-range 1234 box",
            result.IsNull() ? std::string("(null)") : std::string(scripting_cpp_string_for(ScriptingStringPtr(reinterpret_cast<MonoString*>(result.GetBackendPointer()))).c_str()));

        // A new wrapper's native value is there from its constructor on.
        for (ScriptingClassPtr klass : { gradientClass, curveClass, offsetClass, styleClass })
            CHECK(GetNativeValueOfWrapper<void>(NewInstance(klass)) != nullptr);
    }
}
