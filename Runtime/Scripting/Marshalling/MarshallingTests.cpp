// The marshallers and export utilities on the real runtime: out-arrays
// written in place or copied back within the managed array, strings
// converted only when read, out-strings without a target, and the array and
// list conversions.
#include "Runtime/Scripting/Marshalling/ArrayOutMarshaller.h"

#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Mono/MonoRuntimeFixture.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/Marshalling/ExportUtilities.h"
#include "Runtime/Scripting/Marshalling/OutMarshaller.h"
#include "Runtime/Scripting/Marshalling/StringMarshaller.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiStrings.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingManagerTestFixture.h"
#include "Runtime/Testing/Testing.h"

#include <string>
#include <vector>

namespace
{
    // An element type the runtime has no class for.
    struct UnknownElement
    {
        float value;
    };
}

template<>
struct Marshalling::ManagedElementClass<UnknownElement>
{
    static ScriptingClassPtr Get() { return nullptr; }
};

namespace
{
    struct EventRecord
    {
        float time;
        int value;
    };

    // Kept out of the internal calls' frames, which a raise unwinds
    // without their destructors; emptied by the fixture.
    dynamic_array<int>& ConvertedValues()
    {
        static dynamic_array<int> values(kMemDefault);
        return values;
    }

    void ToValue(const EventRecord& managed, int& record)
    {
        record = managed.value;
    }

    void ToEvent(const int& record, EventRecord& managed)
    {
        managed.time = float(record) / 2;
        managed.value = record;
    }

    int SumEventValues(MonoArray* events)
    {
        ScriptingClassArrayToVector(ScriptingArrayPtr(events), ConvertedValues(), &ToValue);
        int sum = 0;
        for (int value : ConvertedValues())
            sum += value;
        ConvertedValues().clear_dealloc();
        return sum;
    }

    MonoArray* MakeEvents(int count)
    {
        ScriptingClassPtr eventClass = nullptr;
        if (ScriptingManager* manager = GetScriptingManagerPtr())
            eventClass = manager->GetMonoClassWithAssemblyName(core::string("Event"), core::string("MarshallingFixture"), core::string("MarshallingFixture.dll"));
        dynamic_array<int> records(kMemTempAlloc);
        for (int i = 0; i < count; ++i)
            records.push_back(2 * (i + 1));
        return VectorToScriptingClassArray(records.data(), records.size(), eventClass, &ToEvent).GetBackendPointer();
    }

    void FillWithoutElementClass(MonoArray* values)
    {
        Marshalling::ArrayOutMarshaller<UnknownElement, UnknownElement> marshaller { ScriptingArrayPtr(values) };
        marshaller.GetNativeArray().clear_dealloc();
        marshaller.GetNativeArray().push_back(UnknownElement { 1.0f });
    }

    int CopyToNative(MonoArray* values)
    {
        static dynamic_array<float> copied(kMemDefault);
        ScriptingArrayToDynamicArray(ScriptingArrayPtr(values), copied);
        const int size = int(copied.size());
        copied.clear_dealloc();
        return size;
    }

    void RegisterFixtureCalls()
    {
        static bool registered = false;
        if (registered)
            return;
        registered = true;
        mono_add_internal_call("MarshallingFixture.Calls::SumEventValues", reinterpret_cast<const void*>(&SumEventValues));
        mono_add_internal_call("MarshallingFixture.Calls::MakeEvents", reinterpret_cast<const void*>(&MakeEvents));
        mono_add_internal_call("MarshallingFixture.Calls::FillWithoutElementClass", reinterpret_cast<const void*>(&FillWithoutElementClass));
        mono_add_internal_call("MarshallingFixture.Calls::CopyToNative", reinterpret_cast<const void*>(&CopyToNative));
    }

    struct MarshallingFixture
    {
        MarshallingFixture()
            : loaded(ScriptingManagerTesting::AddEngineAssemblies(*scope.manager))
            , table(scope.manager->GetCommonScriptingClassesTable())
            , image(LoadTestAssembly(MARSHALLING_FIXTURE_ASSEMBLY))
        {
            RegisterFixtureCalls();
            CHECK(loaded && image != nullptr);
            if (loaded)
                FillCommonScriptingClasses(table);
            if (image != nullptr)
                scope.manager->AddAssembly("MarshallingFixture.dll", 0, image);
        }

        ~MarshallingFixture()
        {
            ConvertedValues().clear_dealloc();
            if (loaded)
                ClearCommonScriptingClasses(table);
        }

        // A managed float array of the values.
        ScriptingArrayPtr Floats(const std::vector<float>& values)
        {
            ScriptingArrayPtr array = scripting_array_new(table.single, 4, uint32_t(values.size()));
            for (size_t i = 0; i < values.size(); ++i)
                *static_cast<float*>(scripting_array_element_ptr(array, int32_t(i), 4)) = values[i];
            return array;
        }

        std::vector<float> FloatsOf(ScriptingArrayPtr array)
        {
            std::vector<float> values;
            for (intptr_t i = 0; i < scripting_array_length(array); ++i)
                values.push_back(*static_cast<float*>(scripting_array_element_ptr(array, int32_t(i), 4)));
            return values;
        }

        int CallList(const char* method, ScriptingObjectPtr list, int index = -1)
        {
            ScriptingInvocation invocation("MarshallingFixture.dll", "MarshallingFixture", "Lists", method);
            invocation.AddObject(list);
            if (index >= 0)
                invocation.AddInt(index);
            return invocation.Invoke<int>();
        }

        std::string Call(const char* method, int first = -2, int second = -2)
        {
            ScriptingInvocation invocation("MarshallingFixture.dll", "MarshallingFixture", "Calls", method);
            if (first != -2)
                invocation.AddInt(first);
            if (second != -2)
                invocation.AddInt(second);
            return scripting_cpp_string_for(invocation.Invoke<ScriptingStringPtr>()).c_str();
        }

        ScriptingObjectPtr NewList(int capacity)
        {
            ScriptingInvocation invocation("MarshallingFixture.dll", "MarshallingFixture", "Lists", "WithCapacity");
            invocation.AddInt(capacity);
            return invocation.Invoke<ScriptingObjectPtr>();
        }

        ScriptingManagerTesting::ScopedScriptingManager scope;
        bool loaded;
        CommonScriptingClasses& table;
        ScriptingImagePtr image;
    };

    int32_t VersionOf(ScriptingObjectPtr list)
    {
        Marshalling::ListFields fields;
        CHECK(Marshalling::GetListFields(list, fields));
        return Marshalling::GetListVersion(list, fields);
    }

    void Double(const int& record, int& element)
    {
        element = record * 2;
    }
}

UNIT_TEST_SUITE(Marshalling)
{
    TEST_FIXTURE(MarshallingFixture, OutFloatArray_FilledInPlace_IsNotCopied)
    {
        ScriptingArrayPtr array = Floats(std::vector<float>(8, 0.0f));
        const uint64_t copiesBefore = Marshalling::GetArrayOutCopyBackCount();
        {
            Marshalling::FloatArrayOutMarshaller marshaller(array);
            dynamic_array<float>& native = marshaller.GetNativeArray();
            CHECK_EQUAL(8u, native.size());
            CHECK(!native.owns_data());
            for (size_t i = 0; i < native.size(); ++i)
                native[i] = float(i + 1);
        }
        CHECK_EQUAL(copiesBefore, Marshalling::GetArrayOutCopyBackCount());
        CHECK(FloatsOf(array) == std::vector<float>({ 1, 2, 3, 4, 5, 6, 7, 8 }));
    }

    TEST_FIXTURE(MarshallingFixture, OutFloatArray_ThreeValuesInMemoryOfItsOwn_FillElementsZeroToTwo_TheOthersKeepTheirValues)
    {
        ScriptingArrayPtr array = Floats({ 10, 11, 12, 13, 14, 15, 16, 17 });
        const uint64_t copiesBefore = Marshalling::GetArrayOutCopyBackCount();
        {
            Marshalling::FloatArrayOutMarshaller marshaller(array);
            dynamic_array<float>& native = marshaller.GetNativeArray();
            native.clear_dealloc();
            native.push_back(1);
            native.push_back(2);
            native.push_back(3);
            CHECK(native.owns_data());
        }
        CHECK_EQUAL(copiesBefore + 1, Marshalling::GetArrayOutCopyBackCount());
        CHECK(FloatsOf(array) == std::vector<float>({ 1, 2, 3, 13, 14, 15, 16, 17 }));
    }

    TEST_FIXTURE(MarshallingFixture, OutArray_GrownPastTheManagedArray_CopiesOnlyItsLength)
    {
        ScriptingArrayPtr array = Floats({ 0, 0, 0 });
        {
            Marshalling::FloatArrayOutMarshaller marshaller(array);
            dynamic_array<float>& native = marshaller.GetNativeArray();
            native.resize_initialized(64, 0.0f);
            CHECK(native.owns_data());
            for (size_t i = 0; i < native.size(); ++i)
                native[i] = float(i + 5);
        }
        CHECK(FloatsOf(array) == std::vector<float>({ 5, 6, 7 }));

        // Without a managed array nothing is written back.
        Marshalling::ByteArrayOutMarshaller none;
        none.GetNativeArray().push_back(1);
        CHECK_EQUAL(1u, none.GetNativeArray().size());
    }

    TEST_FIXTURE(MarshallingFixture, StringArgument_NeverRead_IsNeverConverted_ReadTwice_ConvertedOnce)
    {
        Marshalling::StringMarshaller unread;
        unread = scripting_string_new("never read");
        CHECK(!unread.IsConverted());

        Marshalling::StringMarshaller read;
        read = scripting_string_new("read me");
        CHECK_EQUAL(core::string("read me"), read.GetString());
        CHECK(read.IsConverted());
        CHECK_EQUAL(core::string("read me"), read.GetString());
        read = scripting_string_new("again");
        CHECK(!read.IsConverted());
        CHECK_EQUAL(core::string("again"), read.GetString());

        Marshalling::StringMarshaller null;
        null = ScriptingStringPtr();
        CHECK(null.IsNull());
        CHECK_EQUAL(core::string(""), null.GetString());
        CHECK(!null.IsConverted());
    }

    TEST_FIXTURE(MarshallingFixture, OutString_WithoutATarget_IsNotWritten_WithOne_GetsTheNativeText)
    {
        {
            Marshalling::StringOutMarshaller nowhere(nullptr);
            nowhere.GetString() = "lost";
        }
        ScriptingStringPtr target;
        {
            Marshalling::StringOutMarshaller out(&target);
            out.GetString() = "written";
        }
        CHECK(!target.IsNull());
        CHECK_EQUAL(core::string("written"), scripting_cpp_string_for(target));
    }

    TEST_FIXTURE(MarshallingFixture, ArrayToDynamicArray_CopiesEveryElement_AndStructArrays_AreWrittenByTheConverter)
    {
        dynamic_array<float> out(kMemTempAlloc);
        out.push_back(99);
        ScriptingArrayToDynamicArray(Floats({ 1.5f, 2.5f }), out);
        CHECK_EQUAL(2u, out.size());
        CHECK_EQUAL(2.5f, out[1]);

        dynamic_array<int> records(kMemTempAlloc);
        records.push_back(3);
        records.push_back(-4);
        ScriptingArrayPtr doubled = VectorToScriptingStructArray(records, table.int32, &Double);
        CHECK_EQUAL(2, int(scripting_array_length(doubled)));
        CHECK_EQUAL(-8, *static_cast<int*>(scripting_array_element_ptr(doubled, 1, 4)));
    }

    TEST_FIXTURE(MarshallingFixture, ListFilling_KeepsALongerItemArray_SetsTheSize_AndBumpsTheVersion)
    {
        ScriptingObjectPtr list = NewList(10);
        CHECK(!list.IsNull());
        Marshalling::ListFields fields;
        CHECK(Marshalling::GetListFields(list, fields));
        ScriptingArrayPtr items = Marshalling::GetListItems(list, fields);
        const int32_t version = VersionOf(list);
        const int records[] = { 4, 5, 6 };
        FillScriptingListFromSimpleObjects(list, table.int32, records, 3);
        CHECK(Marshalling::GetListItems(list, fields).GetBackendPointer() == items.GetBackendPointer());
        CHECK_EQUAL(10, CallList("Capacity", list));
        CHECK_EQUAL(3, CallList("Count", list));
        CHECK_EQUAL(6, CallList("At", list, 2));
        CHECK_EQUAL(version + 1, VersionOf(list));
    }

    TEST_FIXTURE(MarshallingFixture, ListFilling_ReplacesAShorterItemArray_ByOneOfExactlyTheRecordCount)
    {
        ScriptingObjectPtr list = NewList(1);
        const int records[] = { 1, 2, 3, 4, 5 };
        FillScriptingListFromSimpleObjects(list, table.int32, records, 5);
        CHECK_EQUAL(5, CallList("Capacity", list));
        CHECK_EQUAL(5, CallList("Count", list));
        CHECK_EQUAL(5, CallList("At", list, 4));
        // Records of another size than the element class's leave the list alone.
        const double wide[] = { 1.0 };
        FillScriptingListFromSimpleObjects(list, table.int32, wide, 1);
        CHECK_EQUAL(5, CallList("Count", list));
    }

    TEST_FIXTURE(MarshallingFixture, ClassArrayToVector_ConvertsEveryElement_ANullArrayIsEmpty_AThirdNullElementRaisesElement2IsNull)
    {
        CHECK_EQUAL("60", Call("Sum", 3, -1));
        CHECK_EQUAL("0", Call("Sum", -1, -1));
        CHECK_EQUAL("NullReferenceException: Element 2 is null", Call("Sum", 4, 2));
    }

    TEST_FIXTURE(MarshallingFixture, ClassArrayFromRecords_FillsNewObjectsFromTheConverter)
    {
        CHECK_EQUAL("10/2,20/4,30/6", Call("Made", 3));
        CHECK_EQUAL("", Call("Made", 0));
    }

    TEST_FIXTURE(MarshallingFixture, OutArrayWithoutAnElementClass_RaisesTheArgumentException_AndNullArraysToDynamicArrays_TheNullReference)
    {
        CHECK_EQUAL("ArgumentException: Cannot unmarshal. No scripting class type for element!", Call("FillWithoutClass"));
        const std::string copied = Call("CopyNull");
        CHECK_EQUAL("NullReferenceException", copied.substr(0, copied.find(':')));
    }

    TEST(OutStructure_IsCopiedBackOnlyWithTheFlagAndATarget_AndReadInForInOut)
    {
        Vector3f managed(1, 2, 3);
        {
            Marshalling::OutMarshaller<Vector3f, Vector3f> notValid(&managed);
            notValid.GetNative() = Vector3f(7, 7, 7);
        }
        CHECK_EQUAL(1.0f, managed.x);
        {
            Marshalling::OutMarshaller<Vector3f, Vector3f> inOut(&managed);
            inOut.ReadManaged();
            CHECK_EQUAL(3.0f, inOut.GetNative().z);
            inOut.GetNative().y = 9;
            inOut.SetCopyBack(true);
        }
        CHECK_EQUAL(9.0f, managed.y);
        CHECK_EQUAL(3.0f, managed.z);
        Marshalling::OutMarshaller<Vector3f, Vector3f> nowhere(nullptr);
        nowhere.ReadManaged();
        nowhere.SetCopyBack(true);
    }
}
