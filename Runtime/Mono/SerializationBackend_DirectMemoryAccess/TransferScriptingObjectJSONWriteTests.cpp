// Whole script objects of the fixture game assembly written by the JSON
// writer through their class's command queue from the built-in executor
// table: every blittable field type, arrays and lists, fixed-size buffers,
// strings, engine-object references, nested objects and their collections,
// managed references with the registry after the fields, engine value
// classes, the callbacks, and the writer's rule for excluded fields.
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/TransferScriptingObject.h"

#include "Modules/JSONSerialize/Public/JSONWrite.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Math/Gradient.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/EngineValueFieldTestSupport.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/EngineObjectFieldTestSupport.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/NestedObjectTestSupport.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/TransferFunctionScriptingTraitsTable.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/Transfer_Blittable.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/Transfer_GUIStyle.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/Transfer_OzmarEngineObject.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/Transfer_SimpleNativeClass.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/Transfer_String.h"
#include "Runtime/Scripting/ScriptingApiStrings.h"
#include "Runtime/Testing/Testing.h"

#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

using namespace EngineValueFieldTesting;
using namespace FieldExecutorTesting;
using namespace NestedObjectTesting;
using namespace SerializationTesting;

namespace
{
    const TransferInstructionFlags kSkipExcluded = TransferInstructionFlags(0x2);
    const TransferMetaFlags kExcludedFromJSON = TransferMetaFlags(0x80000);

    // The printed text of one writer with one script object in it.
    std::string WriteObject(ScriptingObjectPtr object, TransferInstructionFlags flags = kNoTransferInstructionFlags)
    {
        JSONWrite writer(flags);
        SerializationCache::Data* slot = nullptr;
        TransferScriptingObject(writer, object, scripting_object_get_class(object), slot);
        core::string text(kMemString);
        writer.OutputToString(text, false);
        return std::string(text.c_str(), text.size());
    }

    // The domain's built-in tables with the JSON writer's registered beside
    // them, as the JSON module registers it; engine objects as the
    // reference-field tests make them.
    struct JSONWriteFixture : EngineObjectFixture
    {
        JSONWriteFixture()
        {
            SerializationCache::Reset();
            ClearTransferFunctionScriptingTraitsCache();
            if (!loaded)
                return;
            AddCommonTransferFunctionsToScriptingTraitsCache();
            CreateAndAddScriptingTraitsToCacheFor<JSONWrite>();
        }
        ~JSONWriteFixture()
        {
            SerializationCache::Reset();
            ClearTransferFunctionScriptingTraitsCache();
        }

        ScriptingObjectPtr Make(const char* className) { return NewInstance(FixtureClass(className)); }

        // Native values over a field's bytes (the managed layout is the native one).
        template<class T>
        void Set(ScriptingObjectPtr target, const char* name, const T& value) { CHECK(WriteField<T>(target, name, value)); }

        template<class T>
        ScriptingArrayPtr NewValueArray(const char* nameSpace, const char* className, const std::vector<T>& elements, bool engineClass)
        {
            ScriptingClassPtr klass = engineClass ? EngineClass(nameSpace, className) : CoreLibraryClass(nameSpace, className);
            ScriptingArrayPtr array = scripting_array_new(klass, int(sizeof(T)), uint32_t(elements.size()));
            if (!elements.empty())
                memcpy(scripting_array_element_ptr(array, 0, int(sizeof(T))), elements.data(), elements.size() * sizeof(T));
            return array;
        }
    };

    const char kNullEntry[] = R"({"type":{"class":"","ns":"","asm":""},"data":{}})";
    const char kTerminator[] = R"("EndOfObjectListMarker":{"type":{"class":"Terminus","ns":"OzmarEngine.DMAT","asm":"FAKE_ASM"},"data":{}})";

    std::string FixtureType(const char* className)
    {
        return std::string(R"({"class":")") + className + R"(","ns":"SerializationFixtures","asm":"SerializationFixtures"})";
    }

    ScriptingObjectPtr NewShape(const char* className, const char* field, int32_t value)
    {
        ScriptingObjectPtr shape = NewInstance(FixtureClass(className));
        WriteField<int32_t>(shape, field, value);
        return shape;
    }

    // One executor over a field (or, collection, its elements) of the object.
    std::string WriteFieldAlone(ScriptingObjectPtr object, const char* name, ScriptingClassPtr elementClass, SerializationCommandExecutor executor, bool collection)
    {
        FieldCommand command(object, name, elementClass);
        JSONWrite writer;
        if (collection)
            command.RunArray(executor, writer);
        else
            command.RunField(executor, writer);
        core::string text(kMemString);
        writer.OutputToString(text, false);
        return std::string(text.c_str(), text.size());
    }

    struct Matrix
    {
        float m[16];
    };
    struct Harmonics
    {
        float sh[27];
    };
}

UNIT_TEST_SUITE(TransferScriptingObjectJSONWrite)
{
    TEST_FIXTURE(JSONWriteFixture, EveryBlittableType_IsWrittenInItsNativeForm_InFieldOrder)
    {
        CHECK(loaded);
        if (!loaded)
            return;
        ScriptingObjectPtr object = Make("BlittableEveryType");
        Set<int32_t>(object, "i32", -7);
        Set<uint32_t>(object, "u32", 4000000000u);
        Set<int16_t>(object, "i16", -300);
        Set<uint16_t>(object, "u16", 60000);
        Set<uint16_t>(object, "c16", 'A');
        Set<int8_t>(object, "i8", -5);
        Set<uint8_t>(object, "u8", 200);
        Set<uint8_t>(object, "flag", 1);
        Set<int64_t>(object, "i64", -1000000000000000LL);
        Set<uint64_t>(object, "u64", 10000000000000000ULL);
        Set<float>(object, "f32", 0.1f);
        Set<double>(object, "f64", 1.25);
        Set(object, "v2", Vector2f(1, 2));
        Set(object, "v3", Vector3f(1, 2, 3));
        Set(object, "v4", Vector4f(1, 2, 3, 4));
        Set(object, "q", Quaternionf(0, 0, 0, 1));
        Set(object, "color", ColorRGBAf(0.5f, 0.25f, 1, 0));
        Set(object, "color32", ColorRGBA32(1, 2, 3, 4));
        Set(object, "rect", RectT<float>(1, 2, 3, 4));
        Set(object, "rectInt", RectT<int>(1, 2, 3, 4));
        Set(object, "bounds", AABB(Vector3f(1, 2, 3), Vector3f(4, 5, 6)));
        const int32_t boundsInt[6] = { 1, 2, 3, 4, 5, 6 };
        Set(object, "boundsInt", boundsInt);
        Set(object, "v2i", math::int2_storage { 1, 2 });
        Set(object, "v3i", math::int3_storage { 1, 2, 3 });
        // Identity with 5 at row 0, column 3: float number 12 of the column-major storage.
        Matrix matrix = { { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 0, 0, 1 } };
        Set(object, "matrix", matrix);
        Set<uint32_t>(object, "mask", 0x21);
        Set<int32_t>(object, "property", 7);
        Harmonics harmonics = {};
        harmonics.sh[0] = 1;
        harmonics.sh[26] = 2;
        Set(object, "sh", harmonics);

        CHECK_EQUAL(std::string(R"({"i32":-7,"u32":4000000000,"i16":-300,"u16":60000,"c16":65,"i8":-5,"u8":200,"flag":true,)")
                + R"("i64":-1000000000000000,"u64":10000000000000000,"f32":0.10000000149011612,"f64":1.25,)"
                + R"("v2":{"x":1.0,"y":2.0},"v3":{"x":1.0,"y":2.0,"z":3.0},"v4":{"x":1.0,"y":2.0,"z":3.0,"w":4.0},)"
                + R"("q":{"x":0.0,"y":0.0,"z":0.0,"w":1.0},"color":{"r":0.5,"g":0.25,"b":1.0,"a":0.0},"color32":{"r":1,"g":2,"b":3,"a":4},)"
                + R"("rect":{"serializedVersion":"2","x":1.0,"y":2.0,"width":3.0,"height":4.0},"rectInt":{"x":1,"y":2,"width":3,"height":4},)"
                + R"("bounds":{"m_Center":{"x":1.0,"y":2.0,"z":3.0},"m_Extent":{"x":4.0,"y":5.0,"z":6.0}},)"
                + R"("boundsInt":{"m_Position":{"x":1,"y":2,"z":3},"m_Size":{"x":4,"y":5,"z":6}},)"
                + R"("v2i":{"x":1,"y":2},"v3i":{"x":1,"y":2,"z":3},)"
                + R"("matrix":{"e00":1.0,"e01":0.0,"e02":0.0,"e03":5.0,"e10":0.0,"e11":1.0,"e12":0.0,"e13":0.0,)"
                + R"("e20":0.0,"e21":0.0,"e22":1.0,"e23":0.0,"e30":0.0,"e31":0.0,"e32":0.0,"e33":1.0},)"
                + R"("mask":{"serializedVersion":"2","m_Bits":33},"property":{"id":7},)"
                + R"("sh":{"sh[ 0]":1.0,"sh[ 1]":0.0,"sh[ 2]":0.0,"sh[ 3]":0.0,"sh[ 4]":0.0,"sh[ 5]":0.0,"sh[ 6]":0.0,"sh[ 7]":0.0,)"
                + R"("sh[ 8]":0.0,"sh[ 9]":0.0,"sh[10]":0.0,"sh[11]":0.0,"sh[12]":0.0,"sh[13]":0.0,"sh[14]":0.0,"sh[15]":0.0,)"
                + R"("sh[16]":0.0,"sh[17]":0.0,"sh[18]":0.0,"sh[19]":0.0,"sh[20]":0.0,"sh[21]":0.0,"sh[22]":0.0,"sh[23]":0.0,)"
                + R"("sh[24]":0.0,"sh[25]":0.0,"sh[26]":2.0}})",
            WriteObject(object));
    }

    TEST_FIXTURE(JSONWriteFixture, BooleansAreTrueOrFalse_AndAColor32IsFourNumbers)
    {
        if (!loaded)
            return;
        ScriptingObjectPtr object = Make("BlittableStreamProbe");
        Set<uint8_t>(object, "a", 1);
        Set<float>(object, "x", -2.5f);
        Set(object, "k", ColorRGBA32(1, 2, 3, 4));
        Set(object, "v", Vector3f(0.5f, 16777216.0f, -0.0f));
        // A negative zero prints as zero.
        CHECK_EQUAL(R"({"a":true,"b":false,"x":-2.5,"k":{"r":1,"g":2,"b":3,"a":4},"v":{"x":0.5,"y":16777216.0,"z":0.0}})",
            WriteObject(object));
    }

    TEST_FIXTURE(JSONWriteFixture, EmbeddedStructs_AreObjectsOfTheirFields_AddressedInsideTheirContainer)
    {
        if (!loaded)
            return;
        ScriptingObjectPtr holder = Make("EmbeddedVectorHolder");
        Set<int32_t>(holder, "head", 1);
        Set<int32_t>(holder, "tail", 5);
        ScriptingClassPtr embedded = FixtureClass("EmbeddedVector");
        GeneralMonoObject inner { false, holder, embedded, int32_t(scripting_field_get_offset(FieldNamed(holder, "inner"))) };
        const auto innerField = [&](const char* name) { return GetFieldAddress(inner, int32_t(scripting_field_get_offset(scripting_class_get_field_from_name(embedded, name)))); };
        const int32_t before = 2, after = 4;
        const Vector3f position(1.5f, 2.5f, 3.5f);
        memcpy(innerField("before"), &before, sizeof(before));
        memcpy(innerField("position"), &position, sizeof(position));
        memcpy(innerField("after"), &after, sizeof(after));

        CHECK_EQUAL(R"({"head":1,"inner":{"before":2,"position":{"x":1.5,"y":2.5,"z":3.5},"after":4},"tail":5})", WriteObject(holder));

        ScriptingObjectPtr host = Make("StructHost");
        Set<int32_t>(host, "head", 1);
        const int32_t outer[4] = { 2, 3, 4, 5 }; // before, point.x, point.y, after
        Set(host, "outer", outer);
        Set<int32_t>(host, "tail", 6);
        ScriptingArrayPtr points = scripting_array_new(FixtureClass("InnerPoint"), 8, 2);
        const int32_t pointValues[4] = { 7, 8, 9, 10 };
        memcpy(scripting_array_element_ptr(points, 0, 8), pointValues, sizeof(pointValues));
        WriteReferenceField(host, "points", points.ToScriptingObject());
        CHECK_EQUAL(R"({"head":1,"outer":{"before":2,"point":{"x":3,"y":4},"after":5},"tail":6,"points":[{"x":7,"y":8},{"x":9,"y":10}]})",
            WriteObject(host));
    }

    TEST_FIXTURE(JSONWriteFixture, BlittableArraysAndLists_AreArraysOfTheElementForm_NullArraysEmptyAndStillNull)
    {
        if (!loaded)
            return;
        ScriptingObjectPtr object = Make("BlittableArrays");
        WriteReferenceField(object, "vectors", NewValueArray<Vector3f>("OzmarEngine", "Vector3", { Vector3f(1, 2, 3), Vector3f(4, 5, 6) }, true).ToScriptingObject());
        WriteReferenceField(object, "bytes", NewValueArray<uint8_t>("System", "Byte", { 1, 255 }, false).ToScriptingObject());
        WriteReferenceField(object, "flags", NewValueArray<uint8_t>("System", "Boolean", { 1, 0, 1 }, false).ToScriptingObject());
        WriteReferenceField(object, "floats", NewValueArray<float>("System", "Single", {}, false).ToScriptingObject());
        WriteReferenceField(object, "colors", NewValueArray<ColorRGBA32>("OzmarEngine", "Color32", { ColorRGBA32(1, 2, 3, 4) }, true).ToScriptingObject());
        WriteReferenceField(object, "names", NewValueArray<int32_t>("OzmarEngine", "PropertyName", { 9 }, true).ToScriptingObject());

        // ints, matrices and bounds are null; the list holds 3 in a backing array of 8.
        CHECK_EQUAL(R"({"vectors":[{"x":1.0,"y":2.0,"z":3.0},{"x":4.0,"y":5.0,"z":6.0}],"bytes":[1,255],"ints":[],"flags":[true,false,true],)"
                    R"("floats":[],"colors":[{"r":1,"g":2,"b":3,"a":4}],"matrices":[],"names":[{"id":9}],"bounds":[],"list":[1,2,3]})",
            WriteObject(object));
        CHECK(ReadReferenceField(object, "ints").IsNull());
        CHECK(ReadReferenceField(object, "matrices").IsNull());
    }

    TEST_FIXTURE(JSONWriteFixture, FixedBuffers_AreArraysOfTheirWholeCapacity)
    {
        if (!loaded)
            return;
        ScriptingObjectPtr host = Make("FixedBufferHost");
        ScriptingClassPtr buffersClass = FixtureClass("FixedBuffers");
        GeneralMonoObject buffers { false, host, buffersClass, int32_t(scripting_field_get_offset(FieldNamed(host, "buffers"))) };
        const auto buffer = [&](const char* name) { return GetFieldAddress(buffers, int32_t(scripting_field_get_offset(scripting_class_get_field_from_name(buffersClass, name)))); };
        const int32_t four[4] = { 1, -2, 3, 4 };
        const uint8_t three[3] = { 5, 6, 7 };
        const float floats[2] = { 0.5f, 1.5f };
        const uint8_t flags[2] = { 0, 1 };
        const int32_t after = 9;
        memcpy(buffer("four"), four, sizeof(four));
        memcpy(buffer("three"), three, sizeof(three));
        memcpy(buffer("floats"), floats, sizeof(floats));
        memcpy(buffer("flags"), flags, sizeof(flags));
        memcpy(buffer("after"), &after, sizeof(after));

        CHECK_EQUAL(R"({"buffers":{"four":[1,-2,3,4],"three":[5,6,7],"floats":[0.5,1.5],"flags":[false,true],"after":9}})", WriteObject(host));
    }

    TEST_FIXTURE(JSONWriteFixture, Strings_NullIsEmpty_ArraysOfStrings_AndTheTextIsEscaped)
    {
        if (!loaded)
            return;
        ScriptingObjectPtr object = Make("StringFields");
        WriteStringField(object, "text", "say \"h\xC3\xA9\" \\ /");
        ScriptingArrayPtr texts = scripting_array_new(CoreLibraryClass("System", "String"), int(sizeof(void*)), 2);
        Scripting::SetScriptingArrayStringElementImpl(texts, 0, scripting_string_new("a\tb"));
        WriteReferenceField(object, "texts", texts.ToScriptingObject());

        CHECK_EQUAL(R"({"text":"say \"h)" "\xC3\xA9" R"(\" \\ /","other":"","texts":["a\tb",""],"textList":[]})", WriteObject(object));
        CHECK(ReadReferenceField(object, "other").IsNull());
        CHECK(ReadReferenceField(object, "textList").IsNull());
    }

    TEST_FIXTURE(JSONWriteFixture, EngineObjectReferences_AreFileAndPathIdentifiers_ZeroForNullAndDestroyed)
    {
        if (!loaded)
            return;
        Object* texture = NewTexture();
        Object* destroyed = NewTexture();
        const std::string id = std::to_string(texture->GetInstanceID());
        WriteReferenceField(object, "texture", Scripting::ScriptingWrapperFor(texture));
        WriteReferenceField(object, "anything", Scripting::ScriptingWrapperFor(destroyed));
        WriteReferenceField(object, "textures", NewObjectArray(textureClass, { Scripting::ScriptingWrapperFor(texture), ScriptingObjectPtr() }).ToScriptingObject());
        DestroySingleObject(destroyed);

        const std::string reference = R"({"m_FileID":)" + id + R"(,"m_PathID":0})";
        const std::string none = R"({"m_FileID":0,"m_PathID":0})";
        CHECK_EQUAL(R"({"texture":)" + reference + R"(,"textures":[)" + reference + "," + none + R"(],"textureList":[],"gameObject":)" + none
                + R"(,"anything":)" + none + "}",
            WriteObject(object));
        CHECK(ReadReferenceField(object, "textureList").IsNull());
    }

    TEST_FIXTURE(JSONWriteFixture, NullNestedObject_IsWrittenAsADefaultInstance_AndTheFieldStaysNull)
    {
        if (!loaded)
            return;
        ScriptingObjectPtr nest = Make("Nest");
        CHECK_EQUAL(R"({"i":{"a":42,"s":""},"arr":[]})", WriteObject(nest));
        CHECK(ReadReferenceField(nest, "i").IsNull());
        CHECK(ReadReferenceField(nest, "arr").IsNull());

        WriteReferenceField(nest, "i", NewInner(3, "three"));
        CHECK_EQUAL(R"({"i":{"a":3,"s":"three"},"arr":[]})", WriteObject(nest));
    }

    TEST_FIXTURE(JSONWriteFixture, CollectionsOfNestedObjects_AreArraysOfObjects_ANullElementBecomesANewInstanceInTheArray)
    {
        if (!loaded)
            return;
        ScriptingObjectPtr nest = Make("Nest");
        ScriptingArrayPtr elements = NewObjectArray(FixtureClass("Inner"), { ScriptingObjectPtr(), NewInner(5, "x") });
        WriteReferenceField(nest, "arr", elements.ToScriptingObject());
        CHECK_EQUAL(R"({"i":{"a":42,"s":""},"arr":[{"a":42,"s":""},{"a":5,"s":"x"}]})", WriteObject(nest));
        CHECK_EQUAL("[42: 5:x]", DescribeInners(NestedObjectTesting::ArrayField(nest, "arr")));

        // A null list is written empty and stays null; the sentinels around it keep their places.
        ScriptingObjectPtr holder = Make("InnerListHolder");
        Set<int32_t>(holder, "before", 1);
        Set<int32_t>(holder, "after", 2);
        CHECK_EQUAL(R"({"before":1,"items":[],"after":2})", WriteObject(holder));
        CHECK(ReadReferenceField(holder, "items").IsNull());
    }

    TEST_FIXTURE(JSONWriteFixture, BeforeSerializeRunsOnceBeforeTheFieldsAreWritten_AfterDeserializeNever)
    {
        if (!loaded)
            return;
        ScriptingObjectPtr counter = Make("CallbackCounter");
        Set<uint8_t>(counter, "setNumberBeforeSerialize", 1);
        Set<int32_t>(counter, "numberToWrite", 42);
        Set<float>(counter, "ratio", 2.5f);
        CHECK_EQUAL(R"({"number":42,"ratio":2.5})", WriteObject(counter));
        CHECK_EQUAL(1, ReadField<int>(counter, "beforeSerializeCalls"));
        CHECK_EQUAL(0, ReadField<int>(counter, "afterDeserializeCalls"));

        // The cloning pass's flag silences it; a class without fields writes no member.
        CHECK_EQUAL(R"({"number":42,"ratio":2.5})", WriteObject(counter, TransferInstructionFlags(0x80)));
        CHECK_EQUAL(1, ReadField<int>(counter, "beforeSerializeCalls"));
        CHECK_EQUAL("{}", WriteObject(Make("NothingToSerialize")));
    }

    TEST_FIXTURE(JSONWriteFixture, AFieldMarkedExcluded_IsLeftOut_OnlyWhenTheWriteAsksForIt)
    {
        if (!loaded)
            return;
        ScriptingObjectPtr strings = Make("StringFields");
        WriteStringField(strings, "text", "t");
        Object* texture = NewTexture();
        WriteReferenceField(object, "texture", Scripting::ScriptingWrapperFor(texture));
        const std::string id = std::to_string(texture->GetInstanceID());

        struct Case
        {
            ScriptingObjectPtr object;
            const char* field;
            ScriptingClassPtr elementClass;
            SerializationCommandExecutor executor;
            bool collection;
            std::string written;
        };
        const Case cases[] = {
            { strings, "text", nullptr, &Transfer_String<JSONWrite, false>, false, R"({"text":"t"})" },
            { strings, "texts", CoreLibraryClass("System", "String"), &Transfer_String<JSONWrite, true>, true, R"({"texts":[]})" },
            { object, "texture", textureClass, &Transfer_OzmarEngineObject<JSONWrite, false>, false, R"({"texture":{"m_FileID":)" + id + R"(,"m_PathID":0}})" },
            { object, "textures", textureClass, &Transfer_OzmarEngineObject<JSONWrite, true>, true, R"({"textures":[]})" },
        };
        for (const Case& test : cases)
        {
            for (TransferInstructionFlags flags : { kNoTransferInstructionFlags, kSkipExcluded })
            {
                FieldCommand command(test.object, test.field, test.elementClass, kExcludedFromJSON);
                JSONWrite writer(flags);
                command.arrayInfo.count = 0; // the collection command's empty collection
                command.info.transfer = &writer;
                command.info.arrayInfo = test.collection ? &command.arrayInfo : nullptr;
                if (test.collection)
                    command.arrayInfo.array = scripting_array_new(test.elementClass, int(sizeof(void*)), 0);
                test.executor(command.arguments, command.info);
                core::string text(kMemString);
                writer.OutputToString(text, false);
                CHECK_EQUAL(flags == kSkipExcluded ? std::string("{}") : test.written, std::string(text.c_str()));
            }
        }

        // Blittable values, and their arrays, by the same rule.
        ScriptingObjectPtr probe = Make("BlittableStreamProbe");
        ScriptingObjectPtr arrays = Make("BlittableArrays");
        for (TransferInstructionFlags flags : { kNoTransferInstructionFlags, kSkipExcluded })
        {
            FieldCommand single(probe, "x", nullptr, kExcludedFromJSON);
            FieldCommand elements(arrays, "ints", CoreLibraryClass("System", "Int32"), kExcludedFromJSON);
            JSONWrite writer(flags);
            single.RunField(&Transfer_Blittable<JSONWrite, false, float>, writer);
            elements.RunArray(&Transfer_Blittable<JSONWrite, true, int32_t>, writer);
            core::string text(kMemString);
            writer.OutputToString(text, false);
            CHECK_EQUAL(flags == kSkipExcluded ? "{}" : R"({"x":0.0,"ints":[]})", std::string(text.c_str()));
        }
    }

    TEST_FIXTURE(JSONWriteFixture, ANullReference_GetsIdentifierZero_ANullEntryAndTheTerminator_Exactly)
    {
        if (!loaded)
            return;
        CHECK_EQUAL(std::string(R"({"only":{"id":0},"references":{"00000000":)") + kNullEntry + "," + kTerminator + "}}", WriteObject(Make("NullShapeHost")));
        // No reference met: no registry member.
        CHECK_EQUAL(R"({"number":0,"inner":{"a":42,"s":""}})", WriteObject(Make("NoReferenceHost")));
    }

    TEST_FIXTURE(JSONWriteFixture, OneObjectReferredToTwice_IsOneEntryOfItsRuntimeClass_AndACycleAddsTheEntriesMetWhileWriting)
    {
        if (!loaded)
            return;
        ScriptingObjectPtr pair = Make("ShapePair");
        ScriptingObjectPtr circle = NewShape("Circle", "radius", 5);
        WriteReferenceField(pair, "first", circle);
        WriteReferenceField(pair, "second", circle);
        Set<int32_t>(pair, "after", 9);
        CHECK_EQUAL(std::string(R"({"first":{"id":0},"second":{"id":0},"after":9,"references":{"00000000":{"type":)") + FixtureType("Circle")
                + R"(,"data":{"radius":5}},)" + kTerminator + "}}",
            WriteObject(pair));

        // first -> a -> b -> a; second null. b is met while a's data is written.
        ScriptingObjectPtr a = NewShape("LinkedShape", "value", 1);
        ScriptingObjectPtr b = NewShape("LinkedShape", "value", 2);
        WriteReferenceField(a, "next", b);
        WriteReferenceField(b, "next", a);
        WriteReferenceField(pair, "first", a);
        WriteReferenceField(pair, "second", ScriptingObjectPtr());
        CHECK_EQUAL(std::string(R"({"first":{"id":0},"second":{"id":1},"after":9,"references":{)")
                + R"("00000000":{"type":)" + FixtureType("LinkedShape") + R"(,"data":{"value":1,"next":{"id":2}}},)"
                + R"("00000001":)" + kNullEntry + ","
                + R"("00000002":{"type":)" + FixtureType("LinkedShape") + R"(,"data":{"value":2,"next":{"id":0}}},)" + kTerminator + "}}",
            WriteObject(pair));
    }

    TEST_FIXTURE(JSONWriteFixture, CollectionsOfReferences_AreArraysOfReferenceObjects_AndTheTwelfthEntryIs0000000B)
    {
        if (!loaded)
            return;
        ScriptingObjectPtr host = Make("ShapeArrayHost");
        std::vector<ScriptingObjectPtr> circles;
        for (int32_t i = 0; i < 12; ++i)
            circles.push_back(NewShape("Circle", "radius", i));
        WriteReferenceField(host, "shapes", NewObjectArray(FixtureClass("IShape"), circles).ToScriptingObject());
        WriteReferenceField(host, "single", circles[3]);

        std::string expected = R"({"shapes":[)";
        for (int i = 0; i < 12; ++i)
            expected += std::string(i > 0 ? "," : "") + R"({"reference":{"id":)" + std::to_string(i) + "}}";
        expected += R"(],"single":{"id":3},"after":0,"references":{)";
        const char* names[12] = { "00000000", "00000001", "00000002", "00000003", "00000004", "00000005", "00000006", "00000007", "00000008",
            "00000009", "0000000A", "0000000B" };
        for (int i = 0; i < 12; ++i)
            expected += std::string("\"") + names[i] + R"(":{"type":)" + FixtureType("Circle") + R"(,"data":{"radius":)" + std::to_string(i) + "}},";
        expected += kTerminator + std::string("}}");
        CHECK_EQUAL(expected, WriteObject(host));

        // A null list is an empty array and meets no reference.
        CHECK_EQUAL(R"({"shapes":[]})", WriteObject(Make("ShapeListHost")));
        CHECK(ReadReferenceField(Make("ShapeListHost"), "shapes").IsNull());
    }

    TEST_FIXTURE(EngineValueFixture, EngineValueClasses_AreTheNativeTypesForms_ANullFieldOrElementTheDefaultValue)
    {
        if (!loaded)
            return;
        ScriptingObjectPtr offset = NewInstance(offsetClass);
        *GetNativeValueOfWrapper<RectOffset>(offset) = RectOffset(1, 2, 3, 4);
        SetArray("offsets", offsetClass, { offset, ScriptingObjectPtr() });
        CHECK_EQUAL(R"({"offsets":[{"m_Left":1,"m_Right":2,"m_Top":3,"m_Bottom":4},{"m_Left":0,"m_Right":0,"m_Top":0,"m_Bottom":0}]})",
            WriteFieldAlone(object, "offsets", offsetClass, &Transfer_SimpleNativeClass<JSONWrite, RectOffset, true>, true));
        CHECK(Element("offsets", 1).IsNull());

        CHECK_EQUAL(R"({"gradient":{"serializedVersion":"2","key0":{"r":1.0,"g":1.0,"b":1.0,"a":1.0},"key1":{"r":1.0,"g":1.0,"b":1.0,"a":1.0},)"
                    R"("key2":{"r":0.0,"g":0.0,"b":0.0,"a":0.0},"key3":{"r":0.0,"g":0.0,"b":0.0,"a":0.0},"key4":{"r":0.0,"g":0.0,"b":0.0,"a":0.0},)"
                    R"("key5":{"r":0.0,"g":0.0,"b":0.0,"a":0.0},"key6":{"r":0.0,"g":0.0,"b":0.0,"a":0.0},"key7":{"r":0.0,"g":0.0,"b":0.0,"a":0.0},)"
                    R"("ctime0":0,"ctime1":65535,"ctime2":0,"ctime3":0,"ctime4":0,"ctime5":0,"ctime6":0,"ctime7":0,)"
                    R"("atime0":0,"atime1":65535,"atime2":0,"atime3":0,"atime4":0,"atime5":0,"atime6":0,"atime7":0,)"
                    R"("m_Mode":0,"m_NumColorKeys":2,"m_NumAlphaKeys":2}})",
            WriteFieldAlone(object, "gradient", gradientClass, &Transfer_SimpleNativeClass<JSONWrite, Gradient, false>, false));
        CHECK(SerializationTesting::ReadReferenceField(object, "gradient").IsNull());

        ScriptingObjectPtr curve = NewInstance(curveClass);
        Keyframe key(0.5f, 2.0f);
        key.inWeight = 0.25f;
        key.outWeight = 0.75f;
        GetNativeValueOfWrapper<AnimationCurve>(curve)->AddKey(key);
        SerializationTesting::WriteReferenceField(object, "curve", curve);
        CHECK_EQUAL(R"({"curve":{"serializedVersion":"2","m_Curve":[{"serializedVersion":"3","time":0.5,"value":2.0,"inSlope":0.0,"outSlope":0.0,)"
                    R"("weightedMode":0,"inWeight":0.25,"outWeight":0.75}],"m_PreInfinity":2,"m_PostInfinity":2,"m_RotationOrder":4}})",
            WriteFieldAlone(object, "curve", curveClass, &Transfer_SimpleNativeClass<JSONWrite, AnimationCurve, false>, false));

        // A null style: the default style, each state an engine object reference and a colour.
        std::string style = R"({"style":{"m_Name":"")";
        for (const char* state : { "m_Normal", "m_Hover", "m_Active", "m_Focused", "m_OnNormal", "m_OnHover", "m_OnActive", "m_OnFocused" })
            style += std::string(",\"") + state + R"(":{"m_Background":{"instanceID":0},"m_TextColor":{"r":0.0,"g":0.0,"b":0.0,"a":1.0}})";
        for (const char* inset : { "m_Border", "m_Margin", "m_Padding", "m_Overflow" })
            style += std::string(",\"") + inset + R"(":{"m_Left":0,"m_Right":0,"m_Top":0,"m_Bottom":0})";
        style += R"(,"m_Font":{"instanceID":0},"m_FontSize":0,"m_FontStyle":0,"m_Alignment":0,"m_WordWrap":false,"m_RichText":false,)"
                 R"("m_TextClipping":0,"m_ImagePosition":0,"m_ContentOffset":{"x":0.0,"y":0.0},"m_FixedWidth":0.0,"m_FixedHeight":0.0,)"
                 R"("m_StretchWidth":false,"m_StretchHeight":false}})";
        CHECK_EQUAL(style, WriteFieldAlone(object, "style", styleClass, &Transfer_GUIStyle<JSONWrite, false>, false));
        CHECK(SerializationTesting::ReadReferenceField(object, "style").IsNull());
    }
}
