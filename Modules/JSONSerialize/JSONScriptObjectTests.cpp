// Whole script objects read from hand-written JSON by their command queues,
// over the real runtime and the fixture scripts: every blittable type, the
// lenient conversions on script fields, strings, engine-object references,
// nested objects and their collections, fixed buffers, old names, members
// missing or of another kind, hostile text; the scripts' ToJsonInternal and
// FromJsonInternal, natively and from scripts, and the module's registration;
// style fields' refresh, engine-value collections and registry entries of
// classes that cannot be found or may not be held.
#include "Modules/IMGUI/GUIStyle.h"
#include "Modules/JSONSerialize/Public/JSONRead.h"
#include "Modules/JSONSerialize/Public/JSONSerializeModule.h"
#include "Modules/JSONSerialize/Public/JSONWrite.h"
#include "Modules/JSONSerialize/Public/JSONUtility.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/SphericalHarmonicsL2.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Misc/BitField.h"
#include "Runtime/Modules/ModuleRegistrations.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Math/Gradient.h"
#include "Runtime/Mono/MonoTestSupport.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/EngineObjectFieldTestSupport.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/EngineValueFieldTestSupport.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ManagedReferencesRegistry.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCache.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/TransferFunctionScriptingTraits.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/TransferScriptingObject.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/BoundsInt.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Scripting/ScriptingApiStrings.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Serialize/AllowNameConversions.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/PropertyName.h"

#include <stdint.h>
#include <string.h>

#include <string>

namespace JSONScriptObjectTestsDetail
{
    using namespace SerializationTesting;

    // Fresh caches and the built-in tables plus the reader's, made by the
    // module's factory; the utility's internal calls registered.
    struct ScriptObjectFixture : FieldExecutorTesting::EngineObjectFixture
    {
        ScriptObjectFixture()
        {
            SerializationCache::Reset();
            ClearTransferFunctionScriptingTraitsCache();
            AddCommonTransferFunctionsToScriptingTraitsCache();
            CreateJSONTransferFunctionScriptingTraits();
            RegisterJsonUtilityBindings();
        }
        ~ScriptObjectFixture()
        {
            SerializationCache::Reset();
            ClearTransferFunctionScriptingTraitsCache();
        }

        ScriptingObjectPtr Make(const char* className) { return NewInstance(FixtureClass(className)); }
    };

    // The tables made again: they take the style class of the module
    // installed at that moment.
    void RebuildTables()
    {
        SerializationCache::Reset();
        ClearTransferFunctionScriptingTraitsCache();
        AddCommonTransferFunctionsToScriptingTraitsCache();
        CreateJSONTransferFunctionScriptingTraits();
    }

    // The engine's style module and the value classes' internal calls.
    struct EngineValueFixture : ScriptObjectFixture
    {
        EngineValueFixture()
            : installed(&module)
        {
            if (!loaded)
                return;
            EngineValueFieldTesting::RegisterEngineValueBindings();
            RebuildTables();
        }

        IMGUIModule module;
        EngineValueFieldTesting::ScopedIMGUI installed;
    };

    // Styles of the fixture's class, which notes every refresh.
    struct RecordingStyleFixture : ScriptObjectFixture
    {
        RecordingStyleFixture()
            : installed(&module)
        {
            if (!loaded)
                return;
            EngineValueFieldTesting::RegisterEngineValueBindings();
            module.styleClass = FixtureClass("RecordingStyle");
            RebuildTables();
            loaded = module.styleClass != nullptr;
            Calls();
        }

        ScriptingObjectPtr Style(const char* name)
        {
            ScriptingObjectPtr style = NewInstance(module.styleClass);
            if (GUIStyle* native = GetNativeValueOfWrapper<GUIStyle>(style))
                native->m_Name = name;
            return style;
        }

        std::string Calls() { return TakeFixtureCalls(FixtureImage()); }

        EngineValueFieldTesting::FixtureStyleModule module;
        EngineValueFieldTesting::ScopedIMGUI installed;
    };

    ScriptingArrayPtr NewArray(ScriptingClassPtr elementClass, std::initializer_list<ScriptingObjectPtr> elements)
    {
        ScriptingArrayPtr array = scripting_array_new(elementClass, sizeof(void*), uint32_t(elements.size()));
        int32_t i = 0;
        for (const ScriptingObjectPtr& element : elements)
            Scripting::SetScriptingArrayObjectElementImpl(array, i++, element);
        return array;
    }

    int s_EntriesCreated = 0;
    void CountEntry()
    {
        ++s_EntriesCreated;
    }

    // Fills object from text as the utility does; false when it did not parse.
    bool Read(ScriptingObjectPtr object, const char* text)
    {
        core::string buffer(text);
        core::string error;
        return JSONUtility::DeserializeObjectOverwriting(buffer, object, error, kNoTransferInstructionFlags);
    }

    // The same with a reader of its own old names.
    void ReadWithOldNames(ScriptingObjectPtr object, const char* text, const AllowNameConversions& conversions)
    {
        core::string buffer(text);
        core::string error;
        JSONRead* reader = CreateReaderFromString(buffer.begin(), error, kNoTransferInstructionFlags);
        if (reader == nullptr)
            return;
        reader->SetAllowNameConversions(&conversions);
        SerializationCache::Data* slot = nullptr;
        TransferScriptingObject(*reader, object, scripting_object_get_class(object), slot);
        DeleteJSONReader(reader);
    }

    ScriptingArrayPtr ArrayOf(ScriptingObjectPtr object, const char* name)
    {
        return ScriptingArrayPtr(reinterpret_cast<MonoArray*>(ReadReferenceField(object, name).GetBackendPointer()));
    }

    ScriptingObjectPtr Element(ScriptingArrayPtr array, int index)
    {
        return ScriptingObjectPtr(*Scripting::GetScriptingArrayObjectElementImpl(array, index));
    }

    template<class T>
    T ValueElement(ScriptingArrayPtr array, int index)
    {
        T value;
        memcpy(&value, static_cast<char*>(scripting_array_element_ptr(array, 0, int(sizeof(T)))) + index * sizeof(T), sizeof(T));
        return value;
    }

    // A static method of the fixtures' JsonCalls, its arguments added by
    // addArguments; its string result.
    template<class AddArguments>
    std::string CallJson(const char* method, AddArguments addArguments)
    {
        ScriptingInvocation invocation(kFixtureAssembly, kFixtureNamespace, "JsonCalls", method);
        addArguments(invocation);
        ScriptingExceptionPtr exception;
        ScriptingStringPtr result = invocation.Invoke<ScriptingStringPtr>(&exception);
        if (!exception.IsNull())
            return "exception escaped";
        return result.IsNull() ? std::string("(null)") : std::string(scripting_cpp_string_for(result).c_str());
    }

    std::string CallFromJson(const char* json, const char* typeName)
    {
        return CallJson("FromJson", [&](ScriptingInvocation& call) {
            call.AddString(json);
            call.AddString(typeName);
        });
    }

    std::string CallToJson(ScriptingObjectPtr object, bool prettyPrint)
    {
        return CallJson("ToJson", [&](ScriptingInvocation& call) {
            call.AddObject(object);
            call.AddBoolean(prettyPrint);
        });
    }

    std::string CallFromJsonOverwrite(const char* json, ScriptingObjectPtr target)
    {
        return CallJson("FromJsonOverwrite", [&](ScriptingInvocation& call) {
            call.AddString(json);
            call.AddObject(target);
        });
    }

    int BehaviourConstructions()
    {
        ScriptingInvocation invocation(kFixtureAssembly, kFixtureNamespace, "JsonCalls", "BehaviourConstructions");
        ScriptingExceptionPtr exception;
        return invocation.Invoke<int>(&exception);
    }

    struct ConversionCase
    {
        const char* text;
        const char* field;
        uint64_t before; // the field's bytes before the read
        uint64_t expected; // after
        int size;
    };

    void ConversionCases(Testing::TestCaseEmitter<ConversionCase>& emitter)
    {
        double tenth = double(0.1f);
        uint64_t tenthBits;
        memcpy(&tenthBits, &tenth, sizeof(tenthBits));
        emitter.WithName("UInt64GivenAFraction_IsTruncated").WithValues(ConversionCase{ "{\"u64\":3.75}", "u64", 99, 3, 8 });
        emitter.WithName("UInt64GivenDecimalText").WithValues(ConversionCase{ "{\"u64\":\"12\"}", "u64", 99, 12, 8 });
        emitter.WithName("UInt64GivenNull_IsUnchanged").WithValues(ConversionCase{ "{\"u64\":null}", "u64", 99, 99, 8 });
        emitter.WithName("UInt64GivenTrue_IsUnchanged").WithValues(ConversionCase{ "{\"u64\":true}", "u64", 99, 99, 8 });
        emitter.WithName("DoubleGivenText_IsParsedInSinglePrecision").WithValues(ConversionCase{ "{\"f64\":\"0.1\"}", "f64", 0, tenthBits, 8 });
        emitter.WithName("Int16GivenTrue_IsZero").WithValues(ConversionCase{ "{\"i16\":true}", "i16", 5, 0, 2 });
        emitter.WithName("Int16GivenALargeInteger_KeepsTheLowBits").WithValues(ConversionCase{ "{\"i16\":70000}", "i16", 5, 4464, 2 });
        emitter.WithName("SByteGivenText").WithValues(ConversionCase{ "{\"i8\":\" -7x\"}", "i8", 5, 0xF9, 1 });
        emitter.WithName("BooleanGivenTextTrue").WithValues(ConversionCase{ "{\"flag\":\"TRUE\"}", "flag", 0, 1, 1 });
        emitter.WithName("BooleanGivenOtherText_IsFalse").WithValues(ConversionCase{ "{\"flag\":\"yes\"}", "flag", 1, 0, 1 });
        emitter.WithName("UInt32GivenMinusOne_HasAllBitsSet").WithValues(ConversionCase{ "{\"u32\":-1}", "u32", 0, 0xFFFFFFFFu, 4 });
        emitter.WithName("Int32GivenNaN_IsZero").WithValues(ConversionCase{ "{\"i32\":NaN}", "i32", 5, 0, 4 });
        emitter.WithName("Int64GivenAHugeDouble_Saturates").WithValues(ConversionCase{ "{\"i64\":1e300}", "i64", 0, uint64_t(INT64_MAX), 8 });
        emitter.WithName("Int32GivenAnObject_IsZero").WithValues(ConversionCase{ "{\"i32\":{}}", "i32", 5, 0, 4 });
        // A character is a 16-bit number: text is its decimal value.
        emitter.WithName("CharGivenText_IsItsDecimalValue").WithValues(ConversionCase{ "{\"c16\":\"66\"}", "c16", 0, 66, 2 });
        // A mask without a stored version is version-1 data: bit 0x20 stands for every layer added since.
        emitter.WithName("LayerMaskOfVersion1_GainsTheNewLayers").WithValues(ConversionCase{ "{\"mask\":{\"m_Bits\":32}}", "mask", 0, 0xFFFF0020u, 4 });
        emitter.WithName("LayerMaskOfVersion2_IsAsStored").WithValues(ConversionCase{ "{\"mask\":{\"serializedVersion\":\"2\",\"m_Bits\":32}}", "mask", 0, 32, 4 });
    }
}

using namespace JSONScriptObjectTestsDetail;

UNIT_TEST_SUITE(JSONScriptObjects)
{
    TEST_FIXTURE(ScriptObjectFixture, EveryBlittableType_IsReadFromHandWrittenText_ByName)
    {
        CHECK(loaded);
        if (!loaded)
            return;
        ScriptingObjectPtr object = Make("BlittableEveryType");
        CHECK(Read(object,
            "{\"i32\":-70000,\"u32\":4000000000,\"i16\":-32000,\"u16\":42000,\"c16\":65,\"i8\":-10,\"u8\":200,\"flag\":true,"
            "\"i64\":-1000000000000000,\"u64\":10000000000000000,\"f32\":1.25,\"f64\":1.23456789,"
            "\"v2\":{\"x\":1,\"y\":2},\"v3\":{\"x\":3,\"y\":4,\"z\":5},\"v4\":{\"x\":6,\"y\":7,\"z\":8,\"w\":9},"
            "\"q\":{\"x\":0.5,\"y\":-0.5,\"z\":0.25,\"w\":1},\"color\":{\"r\":0.25,\"g\":0.5,\"b\":0.75,\"a\":1},"
            "\"color32\":{\"r\":1,\"g\":2,\"b\":3,\"a\":4},\"rect\":{\"x\":1,\"y\":2,\"width\":3,\"height\":4},"
            "\"rectInt\":{\"x\":-1,\"y\":-2,\"width\":3,\"height\":4},"
            "\"bounds\":{\"m_Center\":{\"x\":1,\"y\":2,\"z\":3},\"m_Extent\":{\"x\":4,\"y\":5,\"z\":6}},"
            "\"boundsInt\":{\"m_Position\":{\"x\":-1,\"y\":-2,\"z\":-3},\"m_Size\":{\"x\":4,\"y\":5,\"z\":6}},"
            "\"v2i\":{\"x\":11,\"y\":12},\"v3i\":{\"x\":13,\"y\":14,\"z\":15},"
            "\"matrix\":{\"e00\":1,\"e03\":5,\"e11\":1,\"e22\":1,\"e33\":1},\"mask\":{\"serializedVersion\":\"2\",\"m_Bits\":1028},"
            "\"property\":{\"id\":77},\"sh\":{\"sh[ 0]\":1.5,\"sh[26]\":2.5}}"));

        CHECK_EQUAL(-70000, ReadField<int32_t>(object, "i32"));
        CHECK_EQUAL(4000000000u, ReadField<uint32_t>(object, "u32"));
        CHECK_EQUAL(-32000, ReadField<int16_t>(object, "i16"));
        CHECK_EQUAL(42000, ReadField<uint16_t>(object, "u16"));
        CHECK_EQUAL(uint16_t('A'), ReadField<uint16_t>(object, "c16"));
        CHECK_EQUAL(-10, ReadField<int8_t>(object, "i8"));
        CHECK_EQUAL(200, ReadField<uint8_t>(object, "u8"));
        CHECK_EQUAL(1, ReadField<uint8_t>(object, "flag"));
        CHECK_EQUAL(-1000000000000000LL, ReadField<int64_t>(object, "i64"));
        CHECK_EQUAL(10000000000000000ULL, ReadField<uint64_t>(object, "u64"));
        CHECK_EQUAL(1.25f, ReadField<float>(object, "f32"));
        CHECK_EQUAL(1.23456789, ReadField<double>(object, "f64"));
        CHECK(ReadField<Vector2f>(object, "v2") == Vector2f(1, 2));
        CHECK(ReadField<Vector3f>(object, "v3") == Vector3f(3, 4, 5));
        const Vector4f v4 = ReadField<Vector4f>(object, "v4");
        CHECK(v4.x == 6 && v4.y == 7 && v4.z == 8 && v4.w == 9);
        const Quaternionf q = ReadField<Quaternionf>(object, "q");
        CHECK(q.x == 0.5f && q.y == -0.5f && q.z == 0.25f && q.w == 1);
        const ColorRGBAf color = ReadField<ColorRGBAf>(object, "color");
        CHECK(color.r == 0.25f && color.g == 0.5f && color.b == 0.75f && color.a == 1);
        const ColorRGBA32 color32 = ReadField<ColorRGBA32>(object, "color32");
        CHECK(color32.r == 1 && color32.g == 2 && color32.b == 3 && color32.a == 4);
        const RectT<float> rect = ReadField<RectT<float>>(object, "rect");
        CHECK(rect.x == 1 && rect.y == 2 && rect.width == 3 && rect.height == 4);
        const RectT<int> rectInt = ReadField<RectT<int>>(object, "rectInt");
        CHECK(rectInt.x == -1 && rectInt.y == -2 && rectInt.width == 3 && rectInt.height == 4);
        const AABB bounds = ReadField<AABB>(object, "bounds");
        CHECK(bounds.m_Center == Vector3f(1, 2, 3) && bounds.m_Extent == Vector3f(4, 5, 6));
        const BoundsInt boundsInt = ReadField<BoundsInt>(object, "boundsInt");
        CHECK(boundsInt.m_Position.x == -1 && boundsInt.m_Position.z == -3 && boundsInt.m_Size.y == 5);
        const math::int2_storage v2i = ReadField<math::int2_storage>(object, "v2i");
        CHECK(v2i.x == 11 && v2i.y == 12);
        const math::int3_storage v3i = ReadField<math::int3_storage>(object, "v3i");
        CHECK(v3i.x == 13 && v3i.y == 14 && v3i.z == 15);
        // Stored by column: row 0, column 3 is float number 12.
        const float* matrix = static_cast<const float*>(FieldAddress(object, "matrix"));
        CHECK_EQUAL(1.0f, matrix[0]);
        CHECK_EQUAL(5.0f, matrix[12]);
        CHECK_EQUAL(0.0f, matrix[3]);
        CHECK_EQUAL(1.0f, matrix[15]);
        CHECK_EQUAL(1028u, ReadField<uint32_t>(object, "mask"));
        CHECK_EQUAL(77, ReadField<int32_t>(object, "property"));
        const float* sh = static_cast<const float*>(FieldAddress(object, "sh"));
        CHECK_EQUAL(1.5f, sh[0]);
        CHECK_EQUAL(0.0f, sh[1]);
        CHECK_EQUAL(2.5f, sh[26]);
    }

    PARAMETRIC_TEST_FIXTURE(ScriptObjectFixture, ScriptField_ConvertsAMemberOfAnotherKind_ByTheReaderRules, ConversionCases, ConversionCase conversion)
    {
        CHECK(loaded);
        if (!loaded)
            return;
        ScriptingObjectPtr object = Make("BlittableEveryType");
        void* field = FieldAddress(object, conversion.field);
        memcpy(field, &conversion.before, size_t(conversion.size));
        Read(object, conversion.text);
        uint64_t after = 0;
        memcpy(&after, field, size_t(conversion.size));
        CHECK_EQUAL(conversion.expected, after);
    }

    TEST_FIXTURE(ScriptObjectFixture, MissingMembers_KeepTheirValues_AndStructuresGivenAnotherKind_KeepEveryComponent)
    {
        CHECK(loaded);
        if (!loaded)
            return;
        ScriptingObjectPtr object = Make("BlittableEveryType");
        WriteField(object, "i32", int32_t(12));
        WriteField(object, "v3", Vector3f(1, 2, 3));
        WriteField(object, "color32", ColorRGBA32(9, 8, 7, 6));
        WriteField(object, "f64", 4.5);
        CHECK(Read(object, "{\"v3\":5,\"color32\":\"red\",\"unknown\":{\"x\":1},\"f32\":1}"));
        CHECK_EQUAL(12, ReadField<int32_t>(object, "i32"));
        CHECK(ReadField<Vector3f>(object, "v3") == Vector3f(1, 2, 3));
        CHECK(ReadField<ColorRGBA32>(object, "color32") == ColorRGBA32(9, 8, 7, 6));
        CHECK_EQUAL(4.5, ReadField<double>(object, "f64"));
        CHECK_EQUAL(1.0f, ReadField<float>(object, "f32"));

        // A component the object lacks keeps its value.
        CHECK(Read(object, "{\"v3\":{\"y\":20}}"));
        CHECK(ReadField<Vector3f>(object, "v3") == Vector3f(1, 20, 3));
    }

    TEST_FIXTURE(ScriptObjectFixture, StringsAndEngineObjectReferences_AreReadByName)
    {
        CHECK(loaded);
        if (!loaded)
            return;
        ScriptingObjectPtr strings = Make("StringFields");
        WriteStringField(strings, "other", "kept");
        CHECK(Read(strings, "{\"text\":\"caf\\u00e9\",\"texts\":[\"a\",7,true],\"textList\":[\"x\"]}"));
        CHECK_EQUAL("caf\xc3\xa9", ReadStringField(strings, "text"));
        CHECK_EQUAL("kept", ReadStringField(strings, "other"));
        ScriptingArrayPtr texts = ArrayOf(strings, "texts");
        CHECK_EQUAL(3, int(scripting_array_length(texts)));
        CHECK_EQUAL("7", std::string(scripting_cpp_string_for(ScriptingStringPtr(*Scripting::GetScriptingArrayStringElementImpl(texts, 1))).c_str()));
        CHECK_EQUAL("true", std::string(scripting_cpp_string_for(ScriptingStringPtr(*Scripting::GetScriptingArrayStringElementImpl(texts, 2))).c_str()));
        ScriptingObjectPtr list = ReadReferenceField(strings, "textList");
        CHECK(!list.IsNull());
        CHECK_EQUAL(1, ReadField<int32_t>(list, "_size"));
        // An object where text is expected is the empty string; a number its digits.
        CHECK(Read(strings, "{\"text\":{},\"other\":-15}"));
        CHECK_EQUAL("", ReadStringField(strings, "text"));
        CHECK_EQUAL("-15", ReadStringField(strings, "other"));

        Object* texture = NewTexture();
        const std::string text = "{\"texture\":{\"m_FileID\":" + std::to_string(texture->GetInstanceID()) + ",\"m_PathID\":0},\"textures\":[{\"m_FileID\":"
            + std::to_string(texture->GetInstanceID()) + "},{\"m_FileID\":0},{}]}";
        CHECK(Read(object, text.c_str()));
        CHECK(SameReference(Scripting::ScriptingWrapperFor(texture), Field("texture")));
        ScriptingArrayPtr textures = ArrayField("textures");
        CHECK_EQUAL(3, int(scripting_array_length(textures)));
        CHECK(SameReference(Scripting::ScriptingWrapperFor(texture), Element(textures, 0)));
        CHECK(Element(textures, 1).IsNull());
        CHECK(Element(textures, 2).IsNull());
        // A reference of another class's object is no reference of this field's class.
        Object* gameObject = NewGameObject();
        const std::string wrongClass = "{\"texture\":{\"m_FileID\":" + std::to_string(gameObject->GetInstanceID()) + "}}";
        CHECK(Read(object, wrongClass.c_str()));
        CHECK(Field("texture").IsNull());
    }

    TEST_FIXTURE(ScriptObjectFixture, NestedObjectAndCollections_AreFilled_AndAnArrayOfAnotherLengthIsNewWithConstructedElements)
    {
        CHECK(loaded);
        if (!loaded)
            return;
        ScriptingObjectPtr host = Make("JsonHost");
        // Absent: an array field stays null; a null list field gets the new
        // list every reader works on.
        CHECK(Read(host, "{}"));
        CHECK(ReadReferenceField(host, "elements").IsNull());
        CHECK(!ReadReferenceField(host, "elementList").IsNull());
        CHECK_EQUAL(0, ReadField<int32_t>(ReadReferenceField(host, "elementList"), "_size"));

        CHECK(Read(host, "{\"single\":{\"a\":3},\"elements\":[{},{\"a\":2}],\"points\":[{\"x\":1,\"y\":2},{\"x\":3}],\"elementList\":[{\"s\":\"l\"}]}"));
        CHECK_EQUAL(7, ReadField<int32_t>(host, "head"));
        CHECK_EQUAL(9, ReadField<int32_t>(host, "tail"));
        ScriptingObjectPtr single = ReadReferenceField(host, "single");
        CHECK(!single.IsNull());
        CHECK_EQUAL(3, ReadField<int32_t>(single, "a"));
        CHECK_EQUAL("made", ReadStringField(single, "s"));
        ScriptingArrayPtr points = ArrayOf(host, "points");
        CHECK_EQUAL(2, int(scripting_array_length(points)));
        CHECK_EQUAL(3, ValueElement<math::int2_storage>(points, 1).x);
        CHECK_EQUAL(0, ValueElement<math::int2_storage>(points, 1).y);
        ScriptingObjectPtr list = ReadReferenceField(host, "elementList");
        CHECK(!list.IsNull());
        CHECK_EQUAL(1, ReadField<int32_t>(list, "_size"));

        // The same count: the same array and element objects, read over.
        ScriptingArrayPtr two = ArrayOf(host, "elements");
        CHECK_EQUAL(2, int(scripting_array_length(two)));
        ScriptingObjectPtr first = Element(two, 0);
        CHECK(Read(host, "{\"elements\":[{\"a\":5},{}]}"));
        CHECK(SameReference(two.ToScriptingObject(), ArrayOf(host, "elements").ToScriptingObject()));
        CHECK(SameReference(first, Element(two, 0)));
        CHECK_EQUAL(5, ReadField<int32_t>(first, "a"));
        CHECK_EQUAL(2, ReadField<int32_t>(Element(two, 1), "a"));

        // Three into two: a new array whose elements ran their constructors, then were filled.
        CHECK(Read(host, "{\"elements\":[{\"s\":\"p\"},{\"a\":1},7]}"));
        ScriptingArrayPtr three = ArrayOf(host, "elements");
        CHECK(!SameReference(two.ToScriptingObject(), three.ToScriptingObject()));
        CHECK_EQUAL(3, int(scripting_array_length(three)));
        CHECK(!SameReference(first, Element(three, 0)));
        CHECK_EQUAL(42, ReadField<int32_t>(Element(three, 0), "a"));
        CHECK_EQUAL("p", ReadStringField(Element(three, 0), "s"));
        CHECK_EQUAL(1, ReadField<int32_t>(Element(three, 1), "a"));
        CHECK_EQUAL("made", ReadStringField(Element(three, 1), "s"));
        // An element that is not an object has no members to read.
        CHECK_EQUAL(42, ReadField<int32_t>(Element(three, 2), "a"));

        // null empties the collection.
        CHECK(Read(host, "{\"elements\":null,\"points\":null}"));
        CHECK_EQUAL(0, int(scripting_array_length(ArrayOf(host, "elements"))));
        CHECK_EQUAL(0, int(scripting_array_length(ArrayOf(host, "points"))));
    }

    TEST_FIXTURE(ScriptObjectFixture, CollectionOfScriptObjectsGivenAnotherKind_LogsAndIsKept)
    {
        CHECK(loaded);
        if (!loaded)
            return;
        ScriptingObjectPtr host = Make("JsonHost");
        CHECK(Read(host, "{\"elements\":[{\"a\":1}]}"));
        ScriptingArrayPtr before = ArrayOf(host, "elements");
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Unexpected node type.");
        CHECK(Read(host, "{\"elements\":{\"a\":2},\"head\":1}"));
        CHECK(SameReference(before.ToScriptingObject(), ArrayOf(host, "elements").ToScriptingObject()));
        CHECK_EQUAL(1, ReadField<int32_t>(Element(before, 0), "a"));
        CHECK_EQUAL(1, ReadField<int32_t>(host, "head"));
    }

    TEST_FIXTURE(ScriptObjectFixture, BlittableArrays_AreReadAsAWhole_AndOneGivenAnotherKindLogsAndIsEmptied)
    {
        CHECK(loaded);
        if (!loaded)
            return;
        ScriptingObjectPtr arrays = Make("BlittableArrays");
        ScriptingObjectPtr list = ReadReferenceField(arrays, "list");
        CHECK(Read(arrays,
            "{\"vectors\":[{\"x\":1,\"y\":2,\"z\":3},{\"y\":5}],\"flags\":[true,false,\"true\"],\"bytes\":[1,256,-1],"
            "\"colors\":[{\"r\":1,\"g\":2,\"b\":3,\"a\":4}],\"names\":[{\"id\":9}],\"list\":[4,5]}"));
        ScriptingArrayPtr vectors = ArrayOf(arrays, "vectors");
        CHECK_EQUAL(2, int(scripting_array_length(vectors)));
        CHECK(ValueElement<Vector3f>(vectors, 0) == Vector3f(1, 2, 3));
        CHECK(ValueElement<Vector3f>(vectors, 1) == Vector3f(0, 5, 0));
        ScriptingArrayPtr flags = ArrayOf(arrays, "flags");
        CHECK_EQUAL(3, int(scripting_array_length(flags)));
        CHECK_EQUAL(1, ValueElement<uint8_t>(flags, 0));
        CHECK_EQUAL(0, ValueElement<uint8_t>(flags, 1));
        CHECK_EQUAL(1, ValueElement<uint8_t>(flags, 2));
        ScriptingArrayPtr bytes = ArrayOf(arrays, "bytes");
        CHECK_EQUAL(0, ValueElement<uint8_t>(bytes, 1));
        CHECK_EQUAL(255, ValueElement<uint8_t>(bytes, 2));
        CHECK(ValueElement<ColorRGBA32>(ArrayOf(arrays, "colors"), 0) == ColorRGBA32(1, 2, 3, 4));
        CHECK_EQUAL(9, ValueElement<int32_t>(ArrayOf(arrays, "names"), 0));
        CHECK(SameReference(list, ReadReferenceField(arrays, "list")));
        CHECK_EQUAL(2, ReadField<int32_t>(list, "_size"));

        // A member that is no array: logged, and the field holds no elements.
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Unexpected node type.");
        CHECK(Read(arrays, "{\"vectors\":{\"x\":1}}"));
        CHECK_EQUAL(0, int(scripting_array_length(ArrayOf(arrays, "vectors"))));
    }

    TEST_FIXTURE(ScriptObjectFixture, FixedBuffers_TakeTheElementsThatFit)
    {
        CHECK(loaded);
        if (!loaded)
            return;
        ScriptingObjectPtr host = Make("FixedBufferHost");
        char* buffers = static_cast<char*>(FieldAddress(host, "buffers"));
        const int32_t before[4] = { 7, 7, 7, 7 };
        memcpy(buffers, before, sizeof(before));
        CHECK(Read(host, "{\"buffers\":{\"four\":[1,2,3,4,5,6],\"three\":[9],\"flags\":[false,true],\"after\":3}}"));
        int32_t four[4];
        memcpy(four, buffers, sizeof(four));
        CHECK(four[0] == 1 && four[1] == 2 && four[2] == 3 && four[3] == 4);
        CHECK(Read(host, "{\"buffers\":{\"four\":[8],\"after\":4}}"));
        memcpy(four, buffers, sizeof(four));
        CHECK(four[0] == 8 && four[1] == 2 && four[3] == 4);
    }

    TEST_FIXTURE(ScriptObjectFixture, OldNames_OfNestedObjectAndElementFields_AreFound_UnderTheirClassName)
    {
        CHECK(loaded);
        if (!loaded)
            return;
        AllowNameConversions conversions(true);
        RegisterAllowNameConversion(&conversions, "JsonElement", "oldB", "a");
        RegisterAllowNameConversion(&conversions, "JsonElement", "oldA", "a");
        RegisterAllowNameConversion(&conversions, "JsonHost", "oldElements", "elements");
        ScriptingObjectPtr host = Make("JsonHost");
        ReadWithOldNames(host, "{\"single\":{\"oldB\":2,\"oldA\":1},\"elements\":[{\"oldB\":5}]}", conversions);
        CHECK_EQUAL(1, ReadField<int32_t>(ReadReferenceField(host, "single"), "a"));
        CHECK_EQUAL(5, ReadField<int32_t>(Element(ArrayOf(host, "elements"), 0), "a"));
        // The current name wins over an old one; the first of repeated members wins.
        ReadWithOldNames(host, "{\"single\":{\"oldA\":1,\"a\":3,\"a\":4}}", conversions);
        CHECK_EQUAL(3, ReadField<int32_t>(ReadReferenceField(host, "single"), "a"));
    }

    TEST_FIXTURE(ScriptObjectFixture, AfterDeserializeCallback_RunsOnceAfterTheFields)
    {
        CHECK(loaded);
        if (!loaded)
            return;
        ScriptingObjectPtr counter = Make("CallbackCounter");
        CHECK(Read(counter, "{\"number\":4,\"ratio\":0.5}"));
        CHECK_EQUAL(1, ReadField<int32_t>(counter, "afterDeserializeCalls"));
        CHECK_EQUAL(0, ReadField<int32_t>(counter, "beforeSerializeCalls"));
        CHECK_EQUAL(4, ReadField<int32_t>(counter, "numberSeenAfterDeserialize"));
        CHECK_EQUAL(0.5f, ReadField<float>(counter, "ratioSeenAfterDeserialize"));
    }

    TEST_FIXTURE(ScriptObjectFixture, HostileText_ReadsWithoutFaults_AndLeavesWhatItDoesNotName)
    {
        CHECK(loaded);
        if (!loaded)
            return;
        // Deep nesting under a member, huge and negative counts written as
        // numbers, long arrays of the wrong element kind.
        std::string deep = "{\"single\":";
        for (int i = 0; i < 500; ++i)
            deep += "{\"single\":";
        deep += "1";
        for (int i = 0; i < 501; ++i)
            deep += "}";
        deep += "}";
        std::string longArray = "{\"points\":[";
        for (int i = 0; i < 30000; ++i)
            longArray += i == 0 ? "[]" : ",[]";
        longArray += "],\"elements\":[";
        for (int i = 0; i < 2000; ++i)
            longArray += i == 0 ? "\"x\"" : ",null";
        longArray += "]}";
        const char* texts[] = { "{\"elements\":-1,\"points\":4294967295}", "{\"single\":[],\"elementList\":\"x\",\"elements\":[[[[]]]]}",
            "{\"head\":\"\\u0000\",\"points\":[{\"x\":1e300}]}", deep.c_str(), longArray.c_str() };
        // Two collections given a number, a list given text.
        for (int i = 0; i < 3; ++i)
            ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Unexpected node type.");
        for (const char* text : texts)
        {
            ScriptingObjectPtr host = Make("JsonHost");
            Read(host, text);
            CHECK_EQUAL(9, ReadField<int32_t>(host, "tail"));
        }
        ScriptingObjectPtr host = Make("JsonHost");
        Read(host, longArray.c_str());
        CHECK_EQUAL(30000, int(scripting_array_length(ArrayOf(host, "points"))));
        CHECK_EQUAL(2000, int(scripting_array_length(ArrayOf(host, "elements"))));
        CHECK_EQUAL(42, ReadField<int32_t>(Element(ArrayOf(host, "elements"), 1999), "a"));
    }

    TEST_FIXTURE(ScriptObjectFixture, EngineValueFields_ReadBackWhatTheWriterWrote)
    {
        CHECK(loaded);
        if (!loaded)
            return;
        ScriptingObjectPtr values = Make("EngineValueFields");
        const core::string written = ToJsonInternal(values, false);
        CHECK(written.find("\"offset\"") != core::string::npos);
        ScriptingObjectPtr copy = Make("EngineValueFields");
        CHECK(Read(copy, written.c_str()));
        CHECK(!ReadReferenceField(copy, "curve").IsNull());
        CHECK(!ReadReferenceField(copy, "offset").IsNull());
        CHECK_EQUAL(std::string(written.c_str()), std::string(ToJsonInternal(copy, false).c_str()));

        // An inset given by hand is what is written next.
        CHECK(Read(copy, "{\"offset\":{\"m_Left\":1,\"m_Right\":2,\"m_Top\":3,\"m_Bottom\":4}}"));
        const core::string after = ToJsonInternal(copy, false);
        CHECK(after.find("\"offset\":{\"m_Left\":1,\"m_Right\":2,\"m_Top\":3,\"m_Bottom\":4}") != core::string::npos);
    }

    TEST_FIXTURE(ScriptObjectFixture, ManagedReferences_SharedObjectsAndCycles_ReadBackFromTheirEntries)
    {
        CHECK(loaded);
        if (!loaded)
            return;
        ScriptingObjectPtr pair = Make("ShapePair");
        ScriptingObjectPtr circle = Make("Circle");
        WriteField(circle, "radius", int32_t(7));
        WriteReferenceField(pair, "first", circle);
        WriteReferenceField(pair, "second", circle);
        const core::string written = ToJsonInternal(pair, false);
        CHECK(written.find("\"references\":{\"00000000\":") != core::string::npos);

        ScriptingObjectPtr copy = Make("ShapePair");
        CHECK(Read(copy, written.c_str()));
        ScriptingObjectPtr first = ReadReferenceField(copy, "first");
        CHECK(!first.IsNull());
        CHECK(SameReference(first, ReadReferenceField(copy, "second")));
        CHECK(!SameReference(first, circle));
        CHECK_EQUAL(7, ReadField<int32_t>(first, "radius"));
        CHECK_EQUAL(std::string(written.c_str()), std::string(ToJsonInternal(copy, false).c_str()));

        // A cycle through a reference field.
        ScriptingObjectPtr linked = Make("LinkedShape");
        WriteField(linked, "value", int32_t(3));
        WriteReferenceField(linked, "next", linked);
        ScriptingObjectPtr host = Make("NullShapeHost");
        WriteReferenceField(host, "only", linked);
        ScriptingObjectPtr hostCopy = Make("NullShapeHost");
        CHECK(Read(hostCopy, ToJsonInternal(host, false).c_str()));
        ScriptingObjectPtr only = ReadReferenceField(hostCopy, "only");
        CHECK(!only.IsNull());
        CHECK_EQUAL(3, ReadField<int32_t>(only, "value"));
        CHECK(SameReference(only, ReadReferenceField(only, "next")));
    }

    TEST_FIXTURE(ScriptObjectFixture, ManagedReferences_WithoutTheirRegistryOrReference_KeepWhatTheyHeld)
    {
        CHECK(loaded);
        if (!loaded)
            return;
        ScriptingObjectPtr pair = Make("ShapePair");
        ScriptingObjectPtr circle = Make("Circle");
        WriteReferenceField(pair, "first", circle);
        CHECK(Read(pair, "{\"first\":{\"id\":0},\"after\":5}"));
        CHECK(SameReference(circle, ReadReferenceField(pair, "first")));
        CHECK_EQUAL(5, ReadField<int32_t>(pair, "after"));

        // An element without "reference" waits for nothing and keeps its slot.
        ScriptingObjectPtr arrays = Make("ShapeArrayHost");
        ScriptingObjectPtr holder = Make("ShapeArrayHost");
        ScriptingObjectPtr shape = Make("Circle");
        WriteField(shape, "radius", int32_t(1));
        WriteReferenceField(holder, "single", shape);
        const core::string entries = ToJsonInternal(holder, false);
        const size_t at = entries.find("\"references\":");
        CHECK(at != core::string::npos);
        const std::string registry(entries.c_str() + at, entries.size() - at - 1);
        CHECK(Read(arrays, ("{\"shapes\":[{\"reference\":{\"id\":0}},{\"reference\":{\"id\":0}}]," + registry + "}").c_str()));
        ScriptingArrayPtr shapes = ArrayOf(arrays, "shapes");
        CHECK_EQUAL(2, int(scripting_array_length(shapes)));
        ScriptingObjectPtr kept = Element(shapes, 1);
        CHECK(!kept.IsNull());
        CHECK(Read(arrays, ("{\"shapes\":[{\"reference\":{\"id\":0}},{\"other\":1}]," + registry + "}").c_str()));
        CHECK(SameReference(shapes.ToScriptingObject(), ArrayOf(arrays, "shapes").ToScriptingObject()));
        CHECK(SameReference(kept, Element(shapes, 1)));
        CHECK(!SameReference(kept, Element(shapes, 0)));
        CHECK_EQUAL(1, ReadField<int32_t>(Element(shapes, 0), "radius"));
    }

    TEST_FIXTURE(ScriptObjectFixture, ManagedReferences_AnEntryOfAClassNotFoundLeavesNull_ARefusedOneMakesAndStoresNothing_OneWarning_LaterEntriesAreRead)
    {
        CHECK(loaded);
        if (!loaded)
            return;
        ScriptingObjectPtr host = Make("ShapeArrayHost");
        ScriptingObjectPtr circles[3];
        for (int i = 0; i < 3; ++i)
        {
            circles[i] = Make("Circle");
            WriteField(circles[i], "radius", int32_t(i + 1));
        }
        ScriptingArrayPtr shapes = NewArray(FixtureClass("IShape"), { circles[0], circles[1], circles[2] });
        WriteReferenceField(host, "shapes", shapes.ToScriptingObject());
        const char* const text = "{\"shapes\":[{\"reference\":{\"id\":0}},{\"reference\":{\"id\":1}},{\"reference\":{\"id\":2}}],\"after\":5,"
                                 "\"references\":{"
                                 "\"00000000\":{\"type\":{\"class\":\"Vanished\",\"ns\":\"SerializationFixtures\",\"asm\":\"SerializationFixtures\"},"
                                 "\"data\":{\"radius\":5}},"
                                 "\"00000001\":{\"type\":{\"class\":\"String\",\"ns\":\"System\",\"asm\":\"mscorlib\"},\"data\":{}},"
                                 "\"00000002\":{\"type\":{\"class\":\"Circle\",\"ns\":\"SerializationFixtures\",\"asm\":\"SerializationFixtures\"},"
                                 "\"data\":{\"radius\":9}}}}";
        const char warning[] = "The managed reference class 'mscorlib:System.String' is not a serializable class of the game's scripts: no object is made for "
                               "its entry.";
        ExpectFailureTriggeredByTest(Testing::kExpectFailureWarning, warning);
        const ManagedReferenceEntryCreatedHook outer = GetManagedReferenceEntryCreatedHook();
        s_EntriesCreated = 0;
        SetManagedReferenceEntryCreatedHook(&CountEntry);
        ScopedLogRecorder log;
        CHECK(Read(host, text));
        SetManagedReferenceEntryCreatedHook(outer);

        CHECK_EQUAL(1u, log.CountOf(warning));
        CHECK_EQUAL(1u, log.Messages().size());
        CHECK_EQUAL(1, s_EntriesCreated);
        CHECK(SameReference(shapes.ToScriptingObject(), ArrayOf(host, "shapes").ToScriptingObject()));
        // Not found: the entry stays null, and so does its place.
        CHECK(Element(shapes, 0).IsNull());
        // Refused: nothing made, the place keeps its object.
        CHECK(SameReference(circles[1], Element(shapes, 1)));
        CHECK_EQUAL(2, ReadField<int32_t>(circles[1], "radius"));
        // The later entry is read and stored: a new object, made without its constructor.
        ScriptingObjectPtr read = Element(shapes, 2);
        CHECK(!read.IsNull() && !SameReference(circles[2], read));
        CHECK_EQUAL(9, ReadField<int32_t>(read, "radius"));
        CHECK_EQUAL(5, ReadField<int32_t>(host, "after"));
    }

    TEST_FIXTURE(RecordingStyleFixture, StyleFields_AreRefreshedAfterTheirRead_ArrayElementsOnceInIndexOrderAfterAllHoldTheirValues_AndAStyleNotNamedIsNot)
    {
        CHECK(loaded);
        if (!loaded)
            return;
        ScriptingObjectPtr source = Make("RecordingStyleFields");
        WriteReferenceField(source, "style", Style("s"));
        WriteReferenceField(source, "styles", NewArray(module.styleClass, { Style("a"), Style("b"), Style("c") }).ToScriptingObject());
        const core::string written = ToJsonInternal(source, false);
        CHECK(written.find("\"m_Name\":\"b\"") != core::string::npos);
        CHECK_EQUAL("", Calls());

        // The last holder made is the one the refresh reports on.
        ScriptingObjectPtr target = Make("RecordingStyleFields");
        const ScriptingObjectPtr first = Style("x");
        WriteReferenceField(target, "styles", NewArray(module.styleClass, { first, Style("y"), ScriptingObjectPtr() }).ToScriptingObject());
        CHECK(Read(target, written.c_str()));
        CHECK_EQUAL("s[x,y,null] a[a,b,c] b[a,b,c] c[a,b,c]", Calls());
        CHECK(SameReference(first, Element(ArrayOf(target, "styles"), 0)));
        CHECK_EQUAL("s", GetNativeValueOfWrapper<GUIStyle>(ReadReferenceField(target, "style"))->m_Name.c_str());

        // Members the text does not name are not read, and not refreshed.
        CHECK(Read(target, "{\"other\":1}"));
        CHECK_EQUAL("", Calls());
        CHECK(Read(target, "{\"style\":{\"m_Name\":\"t\"}}"));
        CHECK_EQUAL("t[a,b,c]", Calls());
    }

    TEST_FIXTURE(EngineValueFixture, EngineValueCollections_WithElements_ReadBackWhatTheWriterWrote)
    {
        CHECK(loaded);
        if (!loaded)
            return;
        const ScriptingClassPtr offsetClass = EngineClass("OzmarEngine", "RectOffset");
        const ScriptingClassPtr curveClass = EngineClass("OzmarEngine", "AnimationCurve");
        const ScriptingClassPtr gradientClass = EngineClass("OzmarEngine", "Gradient");
        const ScriptingClassPtr styleClass = module.GetGUIStyleScriptingClass();
        CHECK(offsetClass != nullptr && curveClass != nullptr && gradientClass != nullptr && styleClass != nullptr);
        if (offsetClass == nullptr || curveClass == nullptr || gradientClass == nullptr || styleClass == nullptr)
            return;
        auto offset = [&](int left, int right, int top, int bottom) {
            ScriptingObjectPtr wrapper = NewInstance(offsetClass);
            *GetNativeValueOfWrapper<RectOffset>(wrapper) = RectOffset(left, right, top, bottom);
            return wrapper;
        };
        ScriptingObjectPtr values = Make("EngineValueFields");
        WriteReferenceField(values, "offsets", NewArray(offsetClass, { offset(1, 2, 3, 4), offset(5, 6, 7, 8) }).ToScriptingObject());
        ScriptingObjectPtr curve = NewInstance(curveClass);
        GetNativeValueOfWrapper<AnimationCurve>(curve)->GetArray().push_back(Keyframe(1.0f, 2.0f));
        WriteReferenceField(values, "curves", NewArray(curveClass, { curve }).ToScriptingObject());
        ScriptingObjectPtr gradient = NewInstance(gradientClass);
        const Gradient::ColorKey keys[3] = { Gradient::ColorKey(ColorRGBAf(1, 0, 0, 1), 0.0f), Gradient::ColorKey(ColorRGBAf(0, 1, 0, 1), 0.5f),
            Gradient::ColorKey(ColorRGBAf(0, 0, 1, 1), 1.0f) };
        GetNativeValueOfWrapper<Gradient>(gradient)->SetColorKeys(keys, 3);
        WriteReferenceField(values, "gradients", NewArray(gradientClass, { gradient }).ToScriptingObject());
        ScriptingObjectPtr style = NewInstance(styleClass);
        GetNativeValueOfWrapper<GUIStyle>(style)->m_Name = "el";
        WriteReferenceField(values, "styles", NewArray(styleClass, { style }).ToScriptingObject());
        const core::string written = ToJsonInternal(values, false);

        ScriptingObjectPtr copy = Make("EngineValueFields");
        CHECK(Read(copy, written.c_str()));
        ScriptingArrayPtr offsets = ArrayOf(copy, "offsets");
        CHECK_EQUAL(2, int(scripting_array_length(offsets)));
        CHECK_EQUAL("1,2,3,4 5,6,7,8", EngineValueFieldTesting::OffsetOf(Element(offsets, 0)) + " " + EngineValueFieldTesting::OffsetOf(Element(offsets, 1)));
        ScriptingArrayPtr curves = ArrayOf(copy, "curves");
        CHECK_EQUAL(1, int(scripting_array_length(curves)));
        const AnimationCurve* readCurve = GetNativeValueOfWrapper<AnimationCurve>(Element(curves, 0));
        CHECK(readCurve != nullptr && readCurve->GetKeyCount() == 1 && readCurve->GetKey(0).value == 2.0f);
        ScriptingArrayPtr gradients = ArrayOf(copy, "gradients");
        CHECK_EQUAL(1, int(scripting_array_length(gradients)));
        const Gradient* readGradient = GetNativeValueOfWrapper<Gradient>(Element(gradients, 0));
        CHECK(readGradient != nullptr && readGradient->GetNumColorKeys() == 3);
        ScriptingArrayPtr styles = ArrayOf(copy, "styles");
        CHECK_EQUAL(1, int(scripting_array_length(styles)));
        CHECK_EQUAL("el", GetNativeValueOfWrapper<GUIStyle>(Element(styles, 0))->m_Name.c_str());
        CHECK_EQUAL(std::string(written.c_str()), std::string(ToJsonInternal(copy, false).c_str()));

        // Fewer elements in the text: a shorter collection of read values.
        CHECK(Read(copy, "{\"offsets\":[{\"m_Left\":9}]}"));
        offsets = ArrayOf(copy, "offsets");
        CHECK_EQUAL(1, int(scripting_array_length(offsets)));
        CHECK_EQUAL(9, GetNativeValueOfWrapper<RectOffset>(Element(offsets, 0))->left);
    }

    TEST_FIXTURE(ScriptObjectFixture, FromJsonInternal_MakesAConstructedInstance_OrOverwrites_AndHandsBackTheError)
    {
        CHECK(loaded);
        if (!loaded)
            return;
        ScriptingExceptionPtr exception;
        ScriptingObjectPtr made = FromJsonInternal(core::string("{\"intField\":7}"), ScriptingObjectPtr(), FixtureClass("JsonBasic"), &exception);
        CHECK(exception.IsNull());
        CHECK(!made.IsNull());
        CHECK_EQUAL(7, ReadField<int32_t>(made, "intField"));
        CHECK_EQUAL("Hello", ReadStringField(made, "stringField"));

        ScriptingObjectPtr target = Make("JsonBasic");
        WriteField(target, "intField", int32_t(11));
        CHECK(SameReference(target, FromJsonInternal(core::string("{}"), target, nullptr, &exception)));
        CHECK(exception.IsNull());
        CHECK_EQUAL(11, ReadField<int32_t>(target, "intField"));
        CHECK_EQUAL("Hello", ReadStringField(target, "stringField"));

        CHECK(FromJsonInternal(core::string("[1,2]"), target, nullptr, &exception).IsNull());
        CHECK(!exception.IsNull());
    }

    TEST_FIXTURE(ScriptObjectFixture, ScriptsSeeTheUtilitysExceptions)
    {
        CHECK(loaded);
        if (!loaded)
            return;
        const char* basic = "SerializationFixtures.JsonBasic";
        CHECK_EQUAL("JsonBasic", CallFromJson("{\"intField\":1}", basic));
        CHECK_EQUAL("ArgumentException: JSON must represent an object type.", CallFromJson("[1,2]", basic));
        CHECK_EQUAL("ArgumentException: JSON parse error: The document is empty.", CallFromJson("", basic));
        CHECK_EQUAL("ArgumentException: JSON parse error: The document root must not follow by other values.", CallFromJson("{} x", basic));
        CHECK_EQUAL("ArgumentNullException objectToOverwrite", CallFromJsonOverwrite("{}", ScriptingObjectPtr()));
        ScriptingObjectPtr target = Make("JsonBasic");
        CHECK_EQUAL("ok", CallFromJsonOverwrite("{\"intField\":3}", target));
        CHECK_EQUAL(3, ReadField<int32_t>(target, "intField"));
        CHECK_EQUAL("ArgumentException: JSON parse error: Invalid value.", CallFromJsonOverwrite("{\"intField\":+1}", target));
        CHECK_EQUAL(3, ReadField<int32_t>(target, "intField"));
    }

    TEST_FIXTURE(ScriptObjectFixture, ToJsonInternal_WritesTheFields_CompactOrPretty_AndNothingForNull)
    {
        CHECK(loaded);
        if (!loaded)
            return;
        ScriptingObjectPtr basic = Make("JsonBasic");
        CHECK_EQUAL("{\"intField\":5,\"stringField\":\"Hello\"}", ToJsonInternal(basic, false));
        CHECK_EQUAL("{\n    \"intField\": 5,\n    \"stringField\": \"Hello\"\n}", ToJsonInternal(basic, true));
        CHECK_EQUAL("", ToJsonInternal(ScriptingObjectPtr(), false));

        // The utility never reads or writes within a file: a reference is the instance identifier.
        ScriptingObjectPtr script = Make("StringAndReferenceScript");
        Object* texture = NewTexture();
        WriteReferenceField(script, "icon", Scripting::ScriptingWrapperFor(texture));
        const std::string expected = "{\"title\":\"\",\"icon\":{\"m_FileID\":" + std::to_string(texture->GetInstanceID()) + ",\"m_PathID\":0}}";
        CHECK_EQUAL(expected, std::string(ToJsonInternal(script, false).c_str()));

        // What is written reads back.
        ScriptingObjectPtr copy = Make("StringAndReferenceScript");
        CHECK(Read(copy, expected.c_str()));
        CHECK(SameReference(Scripting::ScriptingWrapperFor(texture), ReadReferenceField(copy, "icon")));
    }

    TEST_FIXTURE(ScriptObjectFixture, ScriptsWriteThroughTheUtility_AndANullObjectRaisesNamingObj)
    {
        CHECK(loaded);
        if (!loaded)
            return;
        CHECK_EQUAL("{\"intField\":5,\"stringField\":\"Hello\"}", CallToJson(Make("JsonBasic"), false));
        CHECK_EQUAL("{\n    \"intField\": 5,\n    \"stringField\": \"Hello\"\n}", CallToJson(Make("JsonBasic"), true));
        CHECK_EQUAL("ArgumentNullException obj", CallToJson(ScriptingObjectPtr(), false));
    }

    TEST_FIXTURE(ScriptObjectFixture, FromJsonWithoutAnObject_RefusesClassesDataCannotMake_AndCreatesNothing)
    {
        CHECK(loaded);
        if (!loaded)
            return;
        struct Refused
        {
            const char* typeName;
            const char* message;
        };
        const Refused refused[] = {
            { "SerializationFixtures.JsonBehaviour", "ArgumentException: Cannot deserialize JSON to new instances of type 'JsonBehaviour'." },
            { "SerializationFixtures.JsonAbstract", "ArgumentException: Cannot deserialize JSON to new instances of type 'JsonAbstract'." },
            { "SerializationFixtures.IJsonInterface", "ArgumentException: Cannot deserialize JSON to new instances of type 'IJsonInterface'." },
            { "SerializationFixtures.JsonGeneric`1", "ArgumentException: Cannot deserialize JSON to new instances of type 'JsonGeneric`1'." },
        };
        for (const Refused& entry : refused)
            CHECK_EQUAL(entry.message, CallFromJson("{\"value\":1}", entry.typeName));
        CHECK_EQUAL(0, BehaviourConstructions());
    }

    TEST(Module_InitialisedTwice_RegistersTheFactoryAndTheBuilderOnce_AndCleanupWhenNotInitialisedDoesNothing)
    {
        CallbackArray& factories = GlobalCallbacks::Get().registerTransferFunctionScriptingTraits;
        const bool wasInitialized = IsModuleInitialized_JSONSerialize();
        if (wasInitialized)
            CleanupModule_JSONSerialize();
        const uint32_t registered = factories.GetNumRegistered();
        CleanupModule_JSONSerialize();
        CHECK_EQUAL(registered, factories.GetNumRegistered());

        InitializeModule_JSONSerialize();
        InitializeModule_JSONSerialize();
        CHECK_EQUAL(registered + 1, factories.GetNumRegistered());
        CHECK(factories.IsRegistered(&CreateJSONTransferFunctionScriptingTraits));

        CleanupModule_JSONSerialize();
        CHECK_EQUAL(registered, factories.GetNumRegistered());
        CHECK(!factories.IsRegistered(&CreateJSONTransferFunctionScriptingTraits));
        CleanupModule_JSONSerialize();
        CHECK_EQUAL(registered, factories.GetNumRegistered());
        if (wasInitialized)
            InitializeModule_JSONSerialize();
    }

    TEST_FIXTURE(ScriptObjectFixture, Module_InitialisedTwice_GivesANewRecordOneQueueOfEachJSONSignature_AndAfterCleanupNone)
    {
        CHECK(loaded);
        if (!loaded)
            return;
        auto queues = [&](TransferRequestSignature signature) {
            SerializationCache::Reset();
            const SerializationCache::Data* data = SerializationCache::FetchData(FixtureClass("JsonBasic"));
            int found = 0;
            for (int32_t i = 0; data != nullptr && i < data->count; ++i)
                found += data->entries[i].signature == signature ? 1 : 0;
            return found;
        };
        const TransferRequestSignature read = TransferRequestSignature::For<JSONRead>(kNoTransferInstructionFlags);
        const TransferRequestSignature write = TransferRequestSignature::For<JSONWrite>(kNoTransferInstructionFlags);
        const bool wasInitialized = IsModuleInitialized_JSONSerialize();
        if (wasInitialized)
            CleanupModule_JSONSerialize();
        CHECK_EQUAL(0, queues(read) + queues(write));
        InitializeModule_JSONSerialize();
        InitializeModule_JSONSerialize();
        CHECK_EQUAL(1, queues(read));
        CHECK_EQUAL(1, queues(write));
        CleanupModule_JSONSerialize();
        CHECK_EQUAL(0, queues(read) + queues(write));
        if (wasInitialized)
            InitializeModule_JSONSerialize();
        SerializationCache::Reset();
    }

    TEST_FIXTURE(ScriptObjectFixture, Module_WhileInitialised_DomainLoadAddsBothJSONTables_AndRecordsGetBothQueues)
    {
        CHECK(loaded);
        if (!loaded)
            return;
        const bool wasInitialized = IsModuleInitialized_JSONSerialize();
        InitializeModule_JSONSerialize();
        SerializationCache::Reset();
        // What a domain load does to the tables.
        ClearTransferFunctionScriptingTraitsCache();
        AddCommonTransferFunctionsToScriptingTraitsCache();
        GlobalCallbacks::Get().registerTransferFunctionScriptingTraits.Invoke();
        CHECK_EQUAL(10u, GetTransferFunctionScriptingTraitsCacheSize());
        CHECK_NULL(GetScriptingTraitsForTransferType(TransferType(0)));
        CHECK_NULL(GetScriptingTraitsForTransferType(TransferType(2)));
        CHECK_NULL(GetScriptingTraitsForTransferType(TransferType(4)));
        CHECK_NOT_NULL(GetScriptingTraitsForTransferType(kJSONWrite));
        CHECK_NOT_NULL(GetScriptingTraitsForTransferType(kJSONRead));
        const SerializationCache::Data* data = SerializationCache::FetchData(FixtureClass("JsonBasic"));
        CHECK_NOT_NULL(SerializationCache::FetchCommands(data, TransferRequestSignature::For<JSONRead>(kNoTransferInstructionFlags)));
        CHECK_NOT_NULL(SerializationCache::FetchCommands(data, TransferRequestSignature::For<JSONWrite>(kNoTransferInstructionFlags)));
        if (!wasInitialized)
            CleanupModule_JSONSerialize();
        SerializationCache::Reset();
        CHECK_NULL(SerializationCache::FetchCommands(SerializationCache::FetchData(FixtureClass("JsonBasic")),
            TransferRequestSignature::For<JSONRead>(kNoTransferInstructionFlags)));
    }
}
