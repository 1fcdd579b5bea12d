// Component searches for scripts on the real runtime and object model, over
// one hierarchy with engine components, script components and an interface
// that both kinds implement.
#include "Runtime/Scripting/GetComponentsFromScripting.h"

#include "Generated/CoreScriptingClasses.h"
#include "Runtime/BaseClasses/CreateObjectFromCode.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Mono/MonoTestSupport.h"
#include "Runtime/Scripting/ManagedReference/IManagedObjectHost.h"
#include "Runtime/Scripting/Marshalling/ExportUtilities.h"
#include "Runtime/Scripting/ObjectSearchTestFixture.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiMethods.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/StackTraceInfo.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Transform/Transform.h"

#include <string.h>

#include <string>
#include <vector>

using namespace ObjectSearchTesting;

namespace
{
    // root (active): Transform, shape1, marker, shape2
    //   childA (active): derived (DerivedScript), shapeScript (ShapeScript)
    //     grandA (active): grandMarker
    //   childOff (own flag off): offMarker
    //     underOff (own flag on): underOffMarker
    //   childB (active): baseScript (BaseScript)
    struct ComponentHierarchyFixture : ObjectSearchFixture
    {
        ComponentHierarchyFixture()
        {
            if (!ready)
                return;
            root = Make("root");
            childA = Make("childA", root);
            grandA = Make("grandA", childA);
            childOff = Make("childOff", root, false);
            underOff = Make("underOff", childOff);
            childB = Make("childB", root);
            shape1 = AddShape(*root);
            marker = AddScript(*root, "Marker");
            shape2 = AddShape(*root);
            derived = AddScript(*childA, "DerivedScript");
            shapeScript = AddScript(*childA, "ShapeScript");
            grandMarker = AddScript(*grandA, "Marker");
            offMarker = AddScript(*childOff, "Marker");
            underOffMarker = AddScript(*underOff, "Marker");
            baseScript = AddScript(*childB, "BaseScript");
        }

        ScriptingGetComponentsArgs Args(GameObject* start, ScriptingClassPtr klass, bool recursive, bool onlyOne, bool includeInactive, int32_t direction) const
        {
            ScriptingGetComponentsArgs args;
            args.gameObject = start;
            args.systemTypeInstance = TypeObject(klass);
            args.resultList = nullptr;
            args.recursive = recursive;
            args.getOnlyOne = onlyOne;
            args.includeInactive = includeInactive;
            args.direction = direction;
            args.useSearchTypeAsArrayReturnType = true;
            args.bindingFlag0 = false;
            args.bindingFlag1 = false;
            return args;
        }

        GameObject* root = nullptr;
        GameObject* childA = nullptr;
        GameObject* grandA = nullptr;
        GameObject* childOff = nullptr;
        GameObject* underOff = nullptr;
        GameObject* childB = nullptr;
        Ozmar::Component* shape1 = nullptr;
        Ozmar::Component* marker = nullptr;
        Ozmar::Component* shape2 = nullptr;
        Ozmar::Component* derived = nullptr;
        Ozmar::Component* shapeScript = nullptr;
        Ozmar::Component* grandMarker = nullptr;
        Ozmar::Component* offMarker = nullptr;
        Ozmar::Component* underOffMarker = nullptr;
        Ozmar::Component* baseScript = nullptr;
    };

    std::vector<Object*> NativesOf(ScriptingArrayPtr array)
    {
        std::vector<Object*> natives;
        for (intptr_t i = 0; i < scripting_array_length_safe(array); ++i)
            natives.push_back(Scripting::GetCachedPtrFromScriptingWrapper(Scripting::GetScriptingArrayObjectElementNoRefImpl(array, int32_t(i))));
        return natives;
    }

    std::string MessageOf(ScriptingExceptionPtr exception)
    {
        StackTraceInfo info;
        scripting_stack_trace_info_for(exception, info);
        return info.message.c_str();
    }

    MonoObject* FirstComponentOfNoType(void* gameObject)
    {
        return ScriptingGetComponentsOfTypeFromGameObjectFastPath(static_cast<GameObject*>(gameObject), nullptr, false).GetBackendPointer();
    }

    ScriptingObjectPtr NewList(ScriptingClassPtr lists, const char* method, int capacity)
    {
        ScriptingInvocation invocation(scripting_class_get_method_from_name(lists, method, 1));
        invocation.AddInt(capacity);
        return invocation.Invoke();
    }
}

INTEGRATION_TEST_SUITE(GetComponentsFromScripting)
{
    TEST_FIXTURE(ComponentHierarchyFixture, Searches_FollowTheTypeKindTheWalkAndTheActivityRules)
    {
        CHECK(ready);
        if (!ready)
            return;
        const ScriptingClassPtr shapeClass = Class("OzmarEngine", "ShapeComponent");
        const ScriptingClassPtr shapeInterface = Class("OzmarEngine", "IShape");
        const ScriptingClassPtr markerClass = Script("Marker");
        const int32_t down = kGetComponentsDescendants;
        const int32_t up = kGetComponentsAncestors;
        struct Case
        {
            const char* what;
            GameObject* start;
            ScriptingClassPtr klass;
            bool recursive;
            bool onlyOne;
            bool includeInactive;
            int32_t direction;
            std::vector<Object*> expected;
        };
        const Case cases[] = {
            { "first engine component in component order", root, shapeClass, false, true, false, down, { shape1 } },
            { "all engine components of one game object", root, shapeClass, false, false, false, down, { shape1, shape2 } },
            { "an engine class with a native type takes the native test", root, GetCoreScriptingClasses().MonoBehaviour, false, false, false, down, { marker } },
            { "not recursive, the start's own activity does not matter", childOff, markerClass, false, false, false, down, { offMarker } },
            { "an inactive child hides its subtree", root, markerClass, true, false, false, down, { marker, grandMarker } },
            { "inactive included, pre-order", root, markerClass, true, false, true, down, { marker, grandMarker, offMarker, underOffMarker } },
            { "an inactive start is still searched", childOff, markerClass, true, false, false, down, { offMarker, underOffMarker } },
            { "first match stops the walk", childA, markerClass, true, true, false, down, { grandMarker } },
            { "an interface finds engine and script components", root, shapeInterface, true, false, true, down, { shape1, shape2, shapeScript } },
            { "a script base class finds derived scripts", root, Script("BaseScript"), true, false, true, down, { derived, baseScript } },
            { "a derived script class leaves its base out", root, Script("DerivedScript"), true, false, true, down, { derived } },
            { "ancestors skip inactive ones and go on above", underOff, markerClass, true, true, false, up, { marker } },
            { "ancestors with inactive ones, first match", underOff, markerClass, true, true, true, up, { underOffMarker } },
            { "ancestors with inactive ones, all", underOff, markerClass, true, false, true, up, { underOffMarker, offMarker, marker } },
            { "ancestors of an active start", grandA, shapeInterface, true, false, false, up, { shapeScript, shape1, shape2 } },
            { "an unknown direction finds nothing", root, markerClass, true, false, true, 2, {} },
            { "nothing of the type", childB, shapeClass, true, true, true, down, { nullptr } },
        };
        for (const Case& c : cases)
        {
            ScriptingExceptionPtr exception;
            const ScriptingObjectPtr result = ScriptingGetComponentsOfTypeFromGameObject(
                Args(c.start, c.klass, c.recursive, c.onlyOne, c.includeInactive, c.direction), &exception);
            CHECK(exception.IsNull());
            std::vector<Object*> found;
            if (c.onlyOne)
                found.push_back(Scripting::GetCachedPtrFromScriptingWrapper(result));
            else
            {
                CHECK(!result.IsNull());
                CHECK(scripting_array_class_get(c.klass, 1) == scripting_object_get_class(result));
                found = NativesOf(scripting_cast_object_to_array(result));
            }
            if (c.expected != found)
                CHECK_EQUAL(c.what, "(a different result)");
        }
    }

    TEST_FIXTURE(ComponentHierarchyFixture, ArraysOfComponents_AndANullType)
    {
        CHECK(ready);
        if (!ready)
            return;
        ScriptingGetComponentsArgs args = Args(root, Class("OzmarEngine", "IShape"), true, false, true, kGetComponentsDescendants);
        args.useSearchTypeAsArrayReturnType = false;
        ScriptingExceptionPtr exception;
        const ScriptingObjectPtr result = ScriptingGetComponentsOfTypeFromGameObject(args, &exception);
        CHECK(exception.IsNull());
        CHECK(scripting_array_class_get(GetCoreScriptingClasses().Component, 1) == scripting_object_get_class(result));
        CHECK(std::vector<Object*>({ shape1, shape2, shapeScript }) == NativesOf(scripting_cast_object_to_array(result)));

        args.systemTypeInstance = nullptr;
        CHECK(ScriptingGetComponentsOfTypeFromGameObject(args, &exception).IsNull());
        CHECK_EQUAL("ArgumentException: Type cannot be null.", MessageOf(exception));
    }

    TEST_FIXTURE(ComponentHierarchyFixture, AListPassedIn_KeepsALongEnoughItemArray_ElseGetsOneOfExactlyTheMatchCount_OfItsOwnElementClass)
    {
        CHECK(ready);
        if (!ready)
            return;
        const ScriptingClassPtr lists = Script("Lists");
        struct Case
        {
            const char* method;
            int capacity;
            ScriptingClassPtr searched;
            ScriptingClassPtr listElement;
        };
        const Case cases[] = {
            { "Shapes", 8, Class("OzmarEngine", "IShape"), Class("OzmarEngine", "IShape") },
            { "Shapes", 1, Class("OzmarEngine", "IShape"), Class("OzmarEngine", "IShape") },
            { "Components", 0, Class("OzmarEngine", "ShapeComponent"), GetCoreScriptingClasses().Component },
        };
        for (const Case& c : cases)
        {
            const ScriptingObjectPtr list = NewList(lists, c.method, c.capacity);
            Marshalling::ListFields fields;
            CHECK(Marshalling::GetListFields(list, fields));
            const ScriptingArrayPtr before = Marshalling::GetListItems(list, fields);
            const int32_t version = Marshalling::GetListVersion(list, fields);
            ScriptingGetComponentsArgs args = Args(root, c.searched, true, false, true, kGetComponentsDescendants);
            args.resultList = list;
            ScriptingExceptionPtr exception;
            CHECK(ScriptingGetComponentsOfTypeFromGameObject(args, &exception).IsNull());
            CHECK(exception.IsNull());

            const std::vector<Object*> expected = c.searched == c.listElement ? std::vector<Object*>({ shape1, shape2, shapeScript }) : std::vector<Object*>({ shape1, shape2 });
            const ScriptingArrayPtr items = Marshalling::GetListItems(list, fields);
            int32_t size = -1;
            memcpy(&size, reinterpret_cast<char*>(list.GetBackendPointer()) + fields.sizeOffset, sizeof(size));
            CHECK_EQUAL(int32_t(expected.size()), size);
            ScriptingInvocation count(scripting_class_get_method_from_name(lists, "Count", 1));
            count.AddObject(list);
            CHECK_EQUAL(int(expected.size()), count.Invoke<int>());
            CHECK_EQUAL(version + 1, Marshalling::GetListVersion(list, fields));
            if (size_t(c.capacity) >= expected.size())
                CHECK(items == before);
            else
            {
                CHECK(items != before);
                CHECK_EQUAL(intptr_t(expected.size()), scripting_array_length(items));
                CHECK(scripting_array_class_get(c.listElement, 1) == scripting_object_get_class(items.ToScriptingObject()));
            }
            std::vector<Object*> found = NativesOf(items);
            found.resize(expected.size());
            CHECK(expected == found);

            // Any component fits a list of components, whatever was searched.
            if (c.listElement == GetCoreScriptingClasses().Component)
            {
                ScriptingInvocation takes(scripting_class_get_method_from_name(lists, "TakesAtFirstPlace", 2));
                takes.AddObject(list);
                takes.AddObject(Scripting::ScriptingWrapperFor(root->QueryComponent<Transform>()));
                CHECK(takes.Invoke<bool>());
            }
        }
    }

    TEST_FIXTURE(ComponentHierarchyFixture, AChildTransformWithoutAGameObject_EndsTheDescendantWalkWithAnInvalidOperation_KeepingWhatWasFound)
    {
        CHECK(ready);
        if (!ready)
            return;
        Transform* orphan = CreateObjectFromCode<Transform>(kDefaultAwakeFromLoad);
        Transform* const childATransform = childA->QueryComponent<Transform>();
        childATransform->GetChildrenInternal().push_back(orphan);
        ScriptingExceptionPtr exception;
        const ScriptingObjectPtr result = ScriptingGetComponentsOfTypeFromGameObject(
            Args(root, Script("Marker"), true, false, true, kGetComponentsDescendants), &exception);
        Transform::TransformComList& children = childATransform->GetChildrenInternal();
        children.resize_uninitialized(children.size() - 1);
        DestroySingleObject(orphan);
        CHECK_EQUAL("InvalidOperationException: Accessing game object transform hiearchy before loading of scene has completed. This is not allowed.",
            MessageOf(exception));
        CHECK(std::vector<Object*>({ marker, grandMarker }) == NativesOf(scripting_cast_object_to_array(result)));
    }

    TEST_FIXTURE(ComponentHierarchyFixture, FastPath_GivesTheGeneralSearchsWrapper_AndSearchesScriptClassesTheGeneralWay)
    {
        CHECK(ready);
        if (!ready)
            return;
        const ScriptingClassPtr shapeClass = Class("OzmarEngine", "ShapeComponent");
        const ScriptingObjectPtr fast = ScriptingGetComponentsOfTypeFromGameObjectFastPath(root, TypeObject(shapeClass), false);
        ScriptingExceptionPtr exception;
        const ScriptingObjectPtr general = ScriptingGetComponentsOfTypeFromGameObject(Args(root, shapeClass, false, true, true, kGetComponentsDescendants), &exception);
        CHECK(!fast.IsNull());
        CHECK(fast == general);
        CHECK_EQUAL(static_cast<Object*>(shape1), Scripting::GetCachedPtrFromScriptingWrapper(fast));
        CHECK(ScriptingGetComponentsOfTypeFromGameObjectFastPath(childB, TypeObject(shapeClass), false).IsNull());

        const ScriptingObjectPtr script = ScriptingGetComponentsOfTypeFromGameObjectFastPath(childA, TypeObject(Script("BaseScript")), true);
        CHECK(script == static_cast<MonoBehaviour*>(derived)->GetInstance());
        CHECK(ScriptingGetComponentsOfTypeFromGameObjectFastPath(root, TypeObject(Script("BaseScript")), true).IsNull());
    }

    TEST_FIXTURE(ComponentHierarchyFixture, FastPathWithoutAType_RaisesTheArgumentExceptionIntoTheCallingScript)
    {
        CHECK(ready);
        if (!ready)
            return;
        static bool registered = false;
        if (!registered)
        {
            mono_add_internal_call("ObjectSearchFixture.Raising::FirstComponentOfNoType", reinterpret_cast<const void*>(&FirstComponentOfNoType));
            registered = true;
        }
        ScriptingInvocation invocation(scripting_class_get_method_from_name(Script("Raising"), "Catch", 1));
        invocation.AddIntPtr(root);
        CHECK_EQUAL("ArgumentException: Type cannot be null.", ManagedText(invocation.Invoke().GetBackendPointer()));
    }

    TEST_FIXTURE(ComponentHierarchyFixture, ByClassName_EngineTypeNames_FullScriptNames_AndNamesOfNothing)
    {
        CHECK(ready);
        if (!ready)
            return;
        struct Case
        {
            GameObject* gameObject;
            const char* name;
            ScriptingObjectPtr expected;
        };
        const Case cases[] = {
            { root, "ShapeComponent", Scripting::ScriptingWrapperFor(shape1) },
            { root, "Transform", Scripting::ScriptingWrapperFor(root->QueryComponent<Transform>()) },
            { childB, "ShapeComponent", nullptr },
            { root, "ObjectSearchFixture.Marker", static_cast<MonoBehaviour*>(marker)->GetInstance() },
            { childA, "ObjectSearchFixture.DerivedScript", static_cast<MonoBehaviour*>(derived)->GetInstance() },
            { childA, "ObjectSearchFixture.Marker", nullptr },
            { root, "Marker", nullptr },
            { root, "", nullptr },
            { root, "GameObject", nullptr },
        };
        for (const Case& c : cases)
        {
            const ScriptingObjectPtr found = Scripting::GetScriptingWrapperOfComponentOfGameObject(*c.gameObject, core::string(c.name));
            if (found != c.expected)
                CHECK_EQUAL(c.name, "(a different result)");
        }
    }

    TEST(ScriptHostingTypes_AreMarkedInTheAttributeMap_AndNoIndexPastItsEndIs)
    {
        CHECK(Ozmar::Type::HasAttribute<ManagedObjectHostAttribute>(TypeOf<MonoBehaviour>()->GetRuntimeTypeIndex()));
        CHECK(!Ozmar::Type::HasAttribute<ManagedObjectHostAttribute>(TypeOf<ShapeComponent>()->GetRuntimeTypeIndex()));
        CHECK(!Ozmar::Type::HasAttribute<ManagedObjectHostAttribute>(kMaxRuntimeTypeCount));
        CHECK(!Ozmar::Type::HasAttribute<ManagedObjectHostAttribute>(0xFFFFFFFFu));
    }
}
