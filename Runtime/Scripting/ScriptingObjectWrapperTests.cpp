// Engine-object wrappers, the native types of managed classes and tracked
// references on the real runtime, over the engine's assemblies, the native
// type map of the engine's registry and the wrapper fixture.
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

#include "Runtime/BaseClasses/CreateObjectFromCode.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Mono/MonoRuntimeFixture.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiMethods.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Scripting/ScriptingExceptionLogging.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingManagerTestFixture.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Transform/Transform.h"

#include <string>
#include <thread>

using namespace ScriptingManagerTesting;

namespace
{
    // A scripting manager with the engine's assemblies, its class tables and
    // the native type map of the engine's registry, and the fixture assembly.
    struct WrapperFixture
    {
        WrapperFixture()
            : classes(*scope.manager)
            , loaded(classes.loaded)
            , table(classes.table)
            , image(LoadTestAssembly(SCRIPTING_OBJECT_WRAPPER_FIXTURE_ASSEMBLY))
        {
        }

        ScriptingClassPtr Class(const char* name) const
        {
            return image != nullptr ? scripting_class_from_name(image, "ScriptingObjectWrapperFixture", name) : nullptr;
        }

        void CallStatic(const char* className, const char* name) const
        {
            ScriptingInvocation(scripting_class_get_method_from_name(Class(className), name, 0)).Invoke();
        }

        ScopedMonoHandles handles;
        ScopedScriptingManager scope;
        ScopedEngineScriptingClasses classes;
        bool loaded;
        CommonScriptingClasses& table;
        MonoImage* image;
    };

    std::string ClassName(ScriptingClassPtr klass)
    {
        if (klass == nullptr)
            return "(null)";
        return std::string(scripting_class_get_namespace(klass)) + "." + scripting_class_get_name(klass);
    }

    std::string TypeName(const Ozmar::Type* type)
    {
        return type != nullptr ? type->GetName() : "(null)";
    }

    const int kTrackedCount = 64;

    // Weak handles to managed objects only a finished worker thread ever
    // referenced. The collector scans conservatively, so a stray word may
    // keep one of them; not all of them.
    void HoldGarbageWeakly(TrackedReferenceBase (&references)[kTrackedCount], ScriptingClassPtr klass)
    {
        MonoDomain* const domain = mono_domain_get();
        std::thread worker([&references, domain, klass] {
            MonoThread* const thread = mono_thread_attach(domain);
            for (TrackedReferenceBase& reference : references)
                reference.m_MonoObjectReference.AcquireWeak(mono_object_new(domain, klass));
            mono_thread_detach(thread);
        });
        worker.join();
    }
}

INTEGRATION_TEST_SUITE(ScriptingObjectWrapper)
{
    TEST_FIXTURE(WrapperFixture, ScriptingWrapperFor_CalledTwice_GivesOneWrapperOfTheTypesClass_WhichTheObjectsDestructionDetaches)
    {
        CHECK(loaded);
        GameObject* gameObject = CreateObjectFromCode<GameObject>();
        const int instanceID = gameObject->GetInstanceID();
        ScriptingObjectPtr wrapper = Scripting::ScriptingWrapperFor(gameObject);
        CHECK(!wrapper.IsNull());
        CHECK(wrapper == Scripting::ScriptingWrapperFor(gameObject));
        CHECK_EQUAL(std::string("OzmarEngine.GameObject"), ClassName(scripting_object_get_class(wrapper)));
        CHECK_EQUAL(static_cast<Object*>(gameObject), Scripting::GetCachedPtrFromScriptingWrapper(wrapper));
        CHECK_EQUAL(instanceID, Scripting::GetInstanceIDFor(wrapper));
        CHECK(wrapper == Scripting::GetScriptingWrapperForInstanceID(instanceID));

        DestroySingleObject(gameObject);
        CHECK_EQUAL(0, Scripting::GetInstanceIDFor(wrapper));
        CHECK_NULL(Scripting::GetCachedPtrFromScriptingWrapper(wrapper));
        CHECK(Scripting::GetScriptingWrapperForInstanceID(instanceID).IsNull());
    }

    TEST_FIXTURE(WrapperFixture, ConnectScriptingWrapperToObject_WithASecondWrapper_ReturnsTheFirst_AndTheSecondStaysDetached)
    {
        CHECK(loaded);
        GameObject* gameObject = CreateObjectFromCode<GameObject>();
        ScriptingObjectPtr first = Scripting::ScriptingWrapperFor(gameObject);
        ScriptingObjectPtr second = scripting_object_new(CoreModuleClass("OzmarEngine", "GameObject"));
        CHECK(!second.IsNull() && second != first);
        CHECK(first == Scripting::ConnectScriptingWrapperToObject(second, gameObject));
        CHECK_EQUAL(0, Scripting::GetInstanceIDFor(second));
        CHECK(first == gameObject->GetCachedScriptingObject());
        CHECK_EQUAL(gameObject->GetInstanceID(), Scripting::GetInstanceIDFor(first));
        DestroySingleObject(gameObject);
    }

    TEST_FIXTURE(WrapperFixture, ScriptingWrapperFor_OnTwoThreadsAtOnce_BindsOneWrapper)
    {
        CHECK(loaded);
        const int kObjects = 32;
        GameObject* gameObjects[kObjects];
        for (GameObject*& gameObject : gameObjects)
            gameObject = CreateObjectFromCode<GameObject>();
        MonoObject* workerWrappers[kObjects] = {};
        MonoDomain* const domain = mono_domain_get();
        std::thread worker([&gameObjects, &workerWrappers, domain] {
            MonoThread* const thread = mono_thread_attach(domain);
            for (int i = 0; i < kObjects; ++i)
                workerWrappers[i] = Scripting::ScriptingWrapperFor(gameObjects[i]).GetBackendPointer();
            mono_thread_detach(thread);
        });
        MonoObject* mainWrappers[kObjects] = {};
        for (int i = kObjects; i-- > 0;)
            mainWrappers[i] = Scripting::ScriptingWrapperFor(gameObjects[i]).GetBackendPointer();
        worker.join();
        for (int i = 0; i < kObjects; ++i)
        {
            CHECK(mainWrappers[i] != nullptr && mainWrappers[i] == workerWrappers[i]);
            CHECK(mainWrappers[i] == gameObjects[i]->GetCachedScriptingObject().GetBackendPointer());
            DestroySingleObject(gameObjects[i]);
        }
    }

    TEST_FIXTURE(WrapperFixture, NullsAndScriptObjects_GiveNoWrapper)
    {
        CHECK(loaded);
        MonoBehaviour* script = CreateObjectFromCode<MonoBehaviour>();
        CHECK(Scripting::ScriptingWrapperFor(script).IsNull());
        CHECK(Scripting::GetScriptingWrapperForInstanceID(script->GetInstanceID()).IsNull());
        CHECK(!script->GetCachedScriptingObjectHandle().HasTarget());
        DestroySingleObject(script);

        CHECK(Scripting::ScriptingWrapperFor(nullptr).IsNull());
        CHECK(Scripting::GetScriptingWrapperForInstanceID(0).IsNull());
        CHECK(Scripting::GetScriptingWrapperForInstanceID(-999998).IsNull());
        CHECK_EQUAL(0, Scripting::GetInstanceIDFor(nullptr));
        CHECK(Scripting::ConnectScriptingWrapperToObject(nullptr, nullptr).IsNull());
    }

    TEST_FIXTURE(WrapperFixture, WrapperClassOfANativeType_IsItsTableEntry_AndNothingOutsideTheObjectTree)
    {
        CHECK(loaded);
        const ScriptingClassPtr gameObjectClass = CoreModuleClass("OzmarEngine", "GameObject");
        CHECK_NOT_NULL(gameObjectClass);
        CHECK_EQUAL(gameObjectClass, Scripting::ScriptingWrapperClassForNativeType(TypeOf<GameObject>()));
        CHECK_EQUAL(gameObjectClass, Scripting::TypeToScriptingType(TypeOf<GameObject>()));
        CHECK_EQUAL(CoreModuleClass("OzmarEngine", "Transform"), Scripting::ScriptingWrapperClassForNativeType(TypeOf<Transform>()));
        // The root is looked up when asked for directly.
        CHECK_EQUAL(CoreModuleClass("OzmarEngine", "Object"), Scripting::ScriptingWrapperClassForNativeType(TypeOf<Object>()));
        CHECK_NULL(Scripting::ScriptingWrapperClassForNativeType(TypeOf<int>()));
        CHECK_NULL(Scripting::ScriptingWrapperClassForNativeType(nullptr));
        CHECK_NULL(Scripting::TypeToScriptingType(nullptr));
    }

    TEST_FIXTURE(WrapperFixture, GetTypeFromScriptingClass_ScriptClassesGiveTheScriptComponentType_OthersTheirNearestEngineType)
    {
        CHECK(loaded);
        const Ozmar::Type* const script = TypeOf<MonoBehaviour>();
        CHECK_NOT_NULL(script);
        struct Case
        {
            const char* what;
            ScriptingClassPtr klass;
            const Ozmar::Type* expected;
        };
        const Case cases[] = {
            { "a user class derived from ScriptableObject", Class("UserScriptObject"), script },
            { "ScriptableObject itself", CoreModuleClass("OzmarEngine", "ScriptableObject"), script },
            { "a user class derived from MonoBehaviour", Class("UserBehaviour"), script },
            { "MonoBehaviour itself", CoreModuleClass("OzmarEngine", "MonoBehaviour"), script },
            { "a script class named like a native type", Class("Transform"), script },
            { "a subclass of an engine class", Class("UserTransform"), TypeOf<Transform>() },
            { "an engine class", CoreModuleClass("OzmarEngine", "GameObject"), TypeOf<GameObject>() },
            { "an engine class without a native namesake", CoreModuleClass("OzmarEngine", "RenderTexture"), TypeOf<Object>() },
            { "the managed Object", CoreModuleClass("OzmarEngine", "Object"), TypeOf<Object>() },
            { "a class outside the Object hierarchy", Class("NotAnEngineObject"), nullptr },
            { "a core-library class", table.string, nullptr },
            { "no class", nullptr, nullptr },
        };
        for (const Case& testCase : cases)
        {
            const std::string what(testCase.what);
            CHECK_EQUAL(what + ": " + TypeName(testCase.expected), what + ": " + TypeName(Scripting::GetTypeFromScriptingClass(testCase.klass)));
        }
        CHECK(Class("UserScriptObject") != nullptr && Class("UserTransform") != nullptr && Class("NotAnEngineObject") != nullptr);
    }

    TEST_FIXTURE(WrapperFixture, TrackedReference_GetsOneObjectHoldingItsAddress_AndACollectedOneANewObjectAndStrongHandle)
    {
        CHECK(loaded);
        const ScriptingClassPtr klass = Class("TrackedThing");
        CHECK_NOT_NULL(klass);
        const ScriptingFieldPtr pointerField = scripting_class_get_field_from_name(klass, "m_Ptr");
        CHECK_NOT_NULL(pointerField);

        TrackedReferenceBase fresh;
        ScriptingObjectPtr object = Scripting::TrackedReferenceBaseToScriptingObjectImpl(&fresh, klass);
        CHECK(!object.IsNull());
        CHECK(object == Scripting::TrackedReferenceBaseToScriptingObjectImpl(&fresh, klass));
        CHECK_EQUAL(int(kGCHandleStrong), int(fresh.m_MonoObjectReference.GetWeakness()));
        void* held = nullptr;
        mono_field_get_value(object, pointerField, &held);
        CHECK_EQUAL(static_cast<void*>(&fresh), held);
        fresh.m_MonoObjectReference.ReleaseAndClear();

        TrackedReferenceBase references[kTrackedCount];
        HoldGarbageWeakly(references, klass);
        mono_gc_collect(mono_gc_max_generation());
        mono_gc_collect(mono_gc_max_generation());
        int collected = 0;
        for (TrackedReferenceBase& reference : references)
        {
            if (!reference.m_MonoObjectReference.Resolve().IsNull())
                continue;
            ++collected;
            const ScriptingBackendNativeGCHandle oldHandle = reference.m_MonoObjectReference.GetHandle();
            ScriptingObjectPtr replacement = Scripting::TrackedReferenceBaseToScriptingObjectImpl(&reference, klass);
            CHECK(!replacement.IsNull());
            CHECK_EQUAL(int(kGCHandleStrong), int(reference.m_MonoObjectReference.GetWeakness()));
            CHECK(reference.m_MonoObjectReference.GetHandle() != oldHandle || reference.m_MonoObjectReference.Resolve() == replacement);
            CHECK(replacement == reference.m_MonoObjectReference.Resolve());
            held = nullptr;
            mono_field_get_value(replacement, pointerField, &held);
            CHECK_EQUAL(static_cast<void*>(&reference), held);
        }
        CHECK(collected > 0);
        for (TrackedReferenceBase& reference : references)
            reference.m_MonoObjectReference.ReleaseAndClear();
        CHECK(Scripting::TrackedReferenceBaseToScriptingObjectImpl(nullptr, klass).IsNull());
    }

    TEST_FIXTURE(WrapperFixture, LoggedException_OffersTheScriptHandlerTheWrapperOfItsInstanceIdentifier)
    {
        CHECK(loaded);
        GameObject* gameObject = CreateObjectFromCode<GameObject>();
        CallStatic("ContextRecorder", "Install");
        const ScriptingClassPtr recorder = Class("ContextRecorder");
        const ScriptingFieldPtr field = scripting_class_get_field_from_name(recorder, "context");
        CHECK_NOT_NULL(field);

        ScriptingExceptionPtr exception = Scripting::CreateArgumentException("thrown for %s", "the context test");
        Scripting::LogException(exception, gameObject->GetInstanceID(), nullptr, true);
        MonoObject* context = nullptr;
        mono_field_static_get_value(mono_class_vtable(mono_domain_get(), recorder), field, &context);
        CHECK(context != nullptr && context == Scripting::ScriptingWrapperFor(gameObject).GetBackendPointer());

        Scripting::LogException(exception, 0, nullptr, true);
        mono_field_static_get_value(mono_class_vtable(mono_domain_get(), recorder), field, &context);
        CHECK(context == nullptr);
        CallStatic("ContextRecorder", "Remove");
        DestroySingleObject(gameObject);
    }
}
