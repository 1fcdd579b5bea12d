// The engine-object marshallers and export utilities on the real runtime,
// over the engine's assemblies and their native type map: object out-arrays
// written back within the managed array, object arguments and structure
// fields, managed arrays from native containers and back, and list filling.
#include "Runtime/Scripting/Marshalling/OzmarObjectExports.h"

#include "Runtime/Scripting/Marshalling/OutMarshaller.h"

#include "Runtime/BaseClasses/CreateObjectFromCode.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Mono/MonoRuntimeFixture.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/LogRecordRecorder.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiStrings.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingManagerTestFixture.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Transform/Transform.h"

#include <string>
#include <vector>

using namespace ScriptingManagerTesting;

namespace
{
    // A structure carrying an object reference, as modules of engine
    // components do.
    struct ManagedOwnedValue
    {
        Marshalling::OzmarObjectStructField<GameObject> owner;
        float value;
    };

    struct NativeOwnedValue
    {
        GameObject* owner;
        float value;
    };
}

template<>
struct Marshalling::OutStructureCopy<ManagedOwnedValue, NativeOwnedValue>
{
    static void ToNative(const ManagedOwnedValue& managed, NativeOwnedValue& native)
    {
        Marshal(native.owner, managed.owner);
        native.value = managed.value;
    }

    static void ToManaged(const NativeOwnedValue& native, ManagedOwnedValue& managed)
    {
        Unmarshal(managed.owner, native.owner);
        managed.value = native.value;
    }
};

namespace
{
    const char kObjectMarshallingFixtureAssembly[] = "OzmarObjectMarshallingFixture.dll";
    const char kFixtureNamespace[] = "OzmarObjectMarshallingFixture";

    // What the fixture's internal call hands back, set by the test.
    GameObject* gFillObjects[2] = {};

    void FillWithTwo(MonoArray* objects)
    {
        Marshalling::OzmarObjectPointerArrayOutMarshaller<GameObject> marshaller(ScriptingArrayPtr { objects });
        dynamic_array<GameObject*>& native = marshaller.GetNativeArray();
        CHECK(native.empty());
        native.push_back(gFillObjects[0]);
        native.push_back(gFillObjects[1]);
    }

    void RegisterObjectMarshallingFixtureCalls()
    {
        static bool registered = false;
        if (registered)
            return;
        registered = true;
        mono_add_internal_call("OzmarObjectMarshallingFixture.Calls::FillWithTwo", reinterpret_cast<const void*>(&FillWithTwo));
    }

    struct ObjectMarshallingFixture
    {
        ObjectMarshallingFixture()
            : classes(*scope.manager)
            , loaded(classes.loaded)
            , image(LoadTestAssembly(OZMAR_OBJECT_MARSHALLING_FIXTURE_ASSEMBLY))
            , gameObjectClass(CoreModuleClass("OzmarEngine", "GameObject"))
        {
            RegisterObjectMarshallingFixtureCalls();
            CHECK(loaded && image != nullptr && gameObjectClass != nullptr);
            if (image != nullptr)
                scope.manager->AddAssembly(kObjectMarshallingFixtureAssembly, 0, image);
            for (GameObject*& object : objects)
                object = CreateObjectFromCode<GameObject>();
        }

        ~ObjectMarshallingFixture()
        {
            for (GameObject* object : objects)
            {
                if (object != nullptr)
                    DestroySingleObject(object);
            }
            gFillObjects[0] = gFillObjects[1] = nullptr;
        }

        void Destroy(int index)
        {
            DestroySingleObject(objects[index]);
            objects[index] = nullptr;
        }

        ScriptingObjectPtr Wrapper(int index) const { return Scripting::ScriptingWrapperFor(objects[index]); }

        ScriptingArrayPtr GameObjectArray(const std::vector<ScriptingObjectPtr>& elements) const
        {
            ScriptingArrayPtr array = scripting_array_new(gameObjectClass, int(sizeof(void*)), uint32_t(elements.size()));
            for (size_t i = 0; i < elements.size(); ++i)
                Scripting::SetScriptingArrayObjectElementImpl(array, int32_t(i), elements[i]);
            return array;
        }

        static std::vector<MonoObject*> Elements(ScriptingArrayPtr array)
        {
            std::vector<MonoObject*> elements;
            for (intptr_t i = 0; i < scripting_array_length(array); ++i)
                elements.push_back(Scripting::GetScriptingArrayObjectElementNoRefImpl(array, int32_t(i)));
            return elements;
        }

        ScriptingInvocation Invocation(const char* className, const char* method) const
        {
            return ScriptingInvocation(kObjectMarshallingFixtureAssembly, kFixtureNamespace, className, method);
        }

        ScriptingObjectPtr NewList(int capacity) const
        {
            ScriptingInvocation invocation = Invocation("Lists", "WithCapacity");
            invocation.AddInt(capacity);
            return invocation.Invoke<ScriptingObjectPtr>();
        }

        int ListCall(const char* method, ScriptingObjectPtr list) const
        {
            ScriptingInvocation invocation = Invocation("Lists", method);
            invocation.AddObject(list);
            return invocation.Invoke<int>();
        }

        MonoObject* ListAt(ScriptingObjectPtr list, int index) const
        {
            ScriptingInvocation invocation = Invocation("Lists", "At");
            invocation.AddObject(list);
            invocation.AddInt(index);
            return invocation.Invoke<ScriptingObjectPtr>().GetBackendPointer();
        }

        ScopedMonoHandles handles;
        ScopedScriptingManager scope;
        ScopedEngineScriptingClasses classes;
        bool loaded;
        MonoImage* image;
        ScriptingClassPtr gameObjectClass;
        GameObject* objects[3];
    };

    int32_t ObjectVersionOf(ScriptingObjectPtr list)
    {
        Marshalling::ListFields fields;
        CHECK(Marshalling::GetListFields(list, fields));
        return Marshalling::GetListVersion(list, fields);
    }

    std::string ElementClassName(ScriptingArrayPtr array)
    {
        ScriptingClassPtr klass = mono_class_get_element_class(scripting_object_get_class(array.ToScriptingObject()));
        return std::string(scripting_class_get_namespace(klass)) + "." + scripting_class_get_name(klass);
    }
}

INTEGRATION_TEST_SUITE(OzmarObjectMarshalling)
{
    TEST_FIXTURE(ObjectMarshallingFixture, ArrayToPPtrDynamicArray_ADestroyedObjectsWrapperGivesZero_AsDoNullAndDetachedOnes)
    {
        CHECK(loaded);
        ScriptingObjectPtr detached = scripting_object_new(gameObjectClass);
        ScriptingArrayPtr array = GameObjectArray({ Wrapper(0), Wrapper(1), ScriptingObjectPtr(), detached, Wrapper(2) });
        const int first = objects[0]->GetInstanceID();
        const int last = objects[2]->GetInstanceID();
        Destroy(1);

        dynamic_array<PPtr<GameObject>> out(kMemTempAlloc);
        out.push_back(PPtr<GameObject>(99));
        ScriptingArrayToPPtrDynamicArray(array, out);
        CHECK_EQUAL(5u, out.size());
        const int expected[] = { first, 0, 0, 0, last };
        for (size_t i = 0; i < out.size() && i < 5; ++i)
            CHECK_EQUAL(expected[i], out[i].GetInstanceID());

        ScriptingArrayToPPtrDynamicArray(ScriptingArrayPtr(), out);
        CHECK(out.empty());
    }

    TEST_FIXTURE(ObjectMarshallingFixture, FillListFromObjects_ALongerItemArrayIsKept_TheSizeSet_TheVersionIncremented_TheRestUntouched)
    {
        CHECK(loaded);
        ScriptingObjectPtr list = NewList(10);
        CHECK(!list.IsNull());
        Marshalling::ListFields fields;
        CHECK(Marshalling::GetListFields(list, fields));
        ScriptingArrayPtr items = Marshalling::GetListItems(list, fields);
        Scripting::SetScriptingArrayObjectElementImpl(items, 5, Wrapper(2));
        const int32_t version = ObjectVersionOf(list);

        dynamic_array<GameObject*> found(kMemTempAlloc);
        found.push_back(objects[0]);
        found.push_back(nullptr);
        found.push_back(objects[1]);
        FillScriptingListFromOzmarObjects(list, gameObjectClass, found);

        CHECK(Marshalling::GetListItems(list, fields) == items);
        CHECK_EQUAL(10, ListCall("Capacity", list));
        CHECK_EQUAL(3, ListCall("Count", list));
        CHECK_EQUAL(version + 1, ObjectVersionOf(list));
        CHECK(ListAt(list, 0) == Wrapper(0).GetBackendPointer());
        CHECK(ListAt(list, 1) == nullptr);
        CHECK(ListAt(list, 2) == Wrapper(1).GetBackendPointer());
        CHECK(Scripting::GetScriptingArrayObjectElementNoRefImpl(items, 5) == Wrapper(2).GetBackendPointer());
    }

    TEST_FIXTURE(ObjectMarshallingFixture, FillListFromObjects_AShorterItemArrayIsReplaced_ByOneOfExactlyTheCount_TheVersionWraps_AValueClassLeavesTheListAlone)
    {
        CHECK(loaded);
        ScriptingObjectPtr list = NewList(1);
        FillScriptingListFromOzmarObjects(list, gameObjectClass, objects, 3);
        CHECK_EQUAL(3, ListCall("Capacity", list));
        CHECK_EQUAL(3, ListCall("Count", list));
        CHECK(ListAt(list, 2) == Wrapper(2).GetBackendPointer());

        // The version wraps at its largest value, as the list's own does.
        Marshalling::ListFields fields;
        CHECK(Marshalling::GetListFields(list, fields));
        const int32_t largest = INT32_MAX;
        memcpy(reinterpret_cast<char*>(list.GetBackendPointer()) + fields.versionOffset, &largest, sizeof(largest));
        FillScriptingListFromOzmarObjects(list, gameObjectClass, objects, 3);
        CHECK_EQUAL(INT32_MIN, ObjectVersionOf(list));

        const int32_t version = ObjectVersionOf(list);
        FillScriptingListFromOzmarObjects(list, GetCommonScriptingClasses().int32, objects, 1);
        FillScriptingListFromOzmarObjects(ScriptingObjectPtr(), gameObjectClass, objects, 1);
        CHECK_EQUAL(3, ListCall("Count", list));
        CHECK_EQUAL(version, ObjectVersionOf(list));
    }

    TEST_FIXTURE(ObjectMarshallingFixture, ArraysFromObjects_OneWrapperPerEntryInOrder_NullsAndDestroyedReferencesGiveNull_OfTheTypesOwnClass)
    {
        CHECK(loaded);
        std::vector<GameObject*> pointers = { objects[2], nullptr, objects[0] };
        ScriptingArrayPtr fromPointers = CreateScriptingArrayFromOzmarObjects(pointers, TypeOf<GameObject>());
        CHECK_EQUAL(std::string("OzmarEngine.GameObject"), ElementClassName(fromPointers));
        CHECK(Elements(fromPointers) == std::vector<MonoObject*>({ Wrapper(2), nullptr, Wrapper(0) }));

        const int destroyed = objects[1]->GetInstanceID();
        Destroy(1);
        dynamic_array<PPtr<Object>> references(kMemTempAlloc);
        references.push_back(PPtr<Object>(objects[0]));
        references.push_back(PPtr<Object>(destroyed));
        references.push_back(PPtr<Object>());
        references.push_back(PPtr<Object>(objects[2]));
        const std::vector<MonoObject*> expected = { Wrapper(0), nullptr, nullptr, Wrapper(2) };

        ScriptingArrayPtr fromReferences = CreateScriptingArrayFromOzmarObjects(references, TypeOf<Object>());
        CHECK_EQUAL(std::string("OzmarEngine.Object"), ElementClassName(fromReferences));
        CHECK(Elements(fromReferences) == expected);
        ScriptingArrayPtr fromPPtrs = CreateScriptingArrayFromPPtrObjects(references, TypeOf<Object>());
        CHECK_EQUAL(std::string("OzmarEngine.Object"), ElementClassName(fromPPtrs));
        CHECK(Elements(fromPPtrs) == expected);

        // The class of exactly the type: a type without its own entry has none.
        CHECK_EQUAL(0, int(scripting_array_length(CreateScriptingArrayFromOzmarObjects(std::vector<GameObject*>(), TypeOf<GameObject>()))));
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "No scripting class is registered for the native type (null)");
        CHECK(CreateScriptingArrayFromOzmarObjects(pointers, nullptr).IsNull());
    }

    TEST_FIXTURE(ObjectMarshallingFixture, ObjectOutArray_ThroughAnInternalCall_WritesWrappersInOrder_NeverPastTheManagedArray)
    {
        CHECK(loaded);
        gFillObjects[0] = objects[0];
        gFillObjects[1] = nullptr;
        ScriptingInvocation longer = Invocation("Calls", "Filled");
        longer.AddInt(3);
        CHECK_EQUAL(core::string("set,null,null"), scripting_cpp_string_for(longer.Invoke<ScriptingStringPtr>()));
        gFillObjects[1] = objects[1];
        ScriptingInvocation shorter = Invocation("Calls", "Filled");
        shorter.AddInt(1);
        CHECK_EQUAL(core::string("set"), scripting_cpp_string_for(shorter.Invoke<ScriptingStringPtr>()));
        ScriptingInvocation empty = Invocation("Calls", "Filled");
        empty.AddInt(0);
        CHECK_EQUAL(core::string(""), scripting_cpp_string_for(empty.Invoke<ScriptingStringPtr>()));
    }

    TEST_FIXTURE(ObjectMarshallingFixture, ObjectOutArray_OfReferences_ResolvesIdentifiers_TheElementsNotWrittenKeepTheirValues)
    {
        CHECK(loaded);
        ScriptingArrayPtr array = GameObjectArray({ Wrapper(2), Wrapper(2), Wrapper(2), Wrapper(2) });
        const int destroyed = objects[1]->GetInstanceID();
        Destroy(1);
        {
            Marshalling::OzmarObjectReferenceArrayOutMarshaller<GameObject> marshaller(array);
            dynamic_array<PPtr<GameObject>>& native = marshaller.GetNativeArray();
            native.push_back(PPtr<GameObject>(objects[0]));
            native.push_back(PPtr<GameObject>(destroyed));
            native.push_back(PPtr<GameObject>());
        }
        CHECK(Elements(array) == std::vector<MonoObject*>({ Wrapper(0), nullptr, nullptr, Wrapper(2) }));
        // A marshaller whose native array was never asked for writes nothing.
        {
            Marshalling::OzmarObjectReferenceArrayOutMarshaller<GameObject> unused(array);
        }
        CHECK(Elements(array)[0] == Wrapper(0).GetBackendPointer());
    }

    TEST_FIXTURE(ObjectMarshallingFixture, ReadOnlyObjectArgument_GivesTheWrappersObject_NullForNullDestroyedOrAnotherType)
    {
        CHECK(loaded);
        Marshalling::GameObjectReadOnlyMarshaller argument;
        argument = Wrapper(0);
        CHECK(!argument.IsNull());
        CHECK(argument.GetScriptingObject() == Wrapper(0));
        CHECK_EQUAL(objects[0], argument.GetNativePtr());
        Destroy(0);
        CHECK_NULL(argument.GetNativePtr());
        argument = ScriptingObjectPtr();
        CHECK(argument.IsNull());
        CHECK_NULL(argument.GetNativePtr());

        Marshalling::ReadOnlyOzmarObjectMarshaller<Transform> transform;
        transform = Wrapper(1);
        CHECK_NULL(transform.GetNativePtr());
    }

    TEST_FIXTURE(ObjectMarshallingFixture, ObjectStructField_MarshalGivesTheNativeObject_UnmarshalStoresItsWrapper_NullsBothWays)
    {
        CHECK(loaded);
        Marshalling::OzmarObjectStructField<GameObject> field { nullptr };
        GameObject* native = objects[2];
        Marshalling::Marshal(native, field);
        CHECK_NULL(native);

        Marshalling::Unmarshal(field, objects[1]);
        CHECK(field.wrapper == Wrapper(1).GetBackendPointer());
        Marshalling::Marshal(native, field);
        CHECK_EQUAL(objects[1], native);

        Marshalling::Unmarshal(field, static_cast<GameObject*>(nullptr));
        CHECK_NULL(field.wrapper);
    }

    TEST_FIXTURE(ObjectMarshallingFixture, OutStructureWithAnObjectField_GetsTheWrapperOfTheNativeObject_NullForNull)
    {
        CHECK(loaded);
        ManagedOwnedValue managed { { Wrapper(0).GetBackendPointer() }, 1.0f };
        {
            Marshalling::OutMarshaller<ManagedOwnedValue, NativeOwnedValue> inOut(&managed);
            inOut.ReadManaged();
            CHECK_EQUAL(objects[0], inOut.GetNative().owner);
            inOut.GetNative().owner = objects[1];
            inOut.GetNative().value = 2.0f;
            inOut.SetCopyBack(true);
        }
        CHECK(managed.owner.wrapper == Wrapper(1).GetBackendPointer());
        CHECK_EQUAL(2.0f, managed.value);
        {
            Marshalling::OutMarshaller<ManagedOwnedValue, NativeOwnedValue> out(&managed);
            out.SetCopyBack(true);
        }
        CHECK_NULL(managed.owner.wrapper);
        CHECK_EQUAL(0.0f, managed.value);
    }
}
