// The scripting manager: the native-type map over the real runtime with the
// engine's assemblies and a test module's, the assembly lists and the
// script-cache registry.
#include "Runtime/Scripting/ScriptingManager.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingManagerTestFixture.h"
#include "Runtime/Testing/Testing.h"

#include <string>

using namespace ScriptingManagerTesting;

namespace
{
    std::string ClassName(ScriptingClassPtr klass)
    {
        if (klass == nullptr)
            return "(null)";
        return std::string(scripting_class_get_namespace(klass)) + "." + scripting_class_get_name(klass);
    }

    // A type registry of its own, with its root Object in module "Core" and
    // the test module's types under it. Records are static: the managed
    // classes' user data keeps pointing at them after the test.
    RTTI::RuntimeTypeArray gLocalTypes;
    RTTI gObject, gBase, gDerived, gNotAnEngineObject, gTwinA, gTwinB, gMedia, gNowhere;

    void RegisterLocalType(TypeManager& registry, int persistentTypeID, RTTI* type, const RTTI* base, const char* nameSpace, const char* name,
        const char* module)
    {
        TypeRegistrationDesc desc = {};
        desc.init.base = base;
        desc.init.className = name;
        desc.init.classNamespace = nameSpace;
        desc.init.module = module;
        desc.init.persistentTypeID = persistentTypeID;
        desc.init.size = 16;
        desc.type = type;
        registry.RegisterType(desc);
    }

    struct NativeTypeMapFixture
    {
        NativeTypeMapFixture()
            : registry(gLocalTypes)
        {
            RegisterLocalType(registry, 0, &gObject, nullptr, "", "Object", "Core");
            RegisterLocalType(registry, 1, &gBase, &gObject, "", "Base", kFixtureModule);
            RegisterLocalType(registry, 2, &gDerived, &gBase, "", "Derived", kFixtureModule);
            RegisterLocalType(registry, 3, &gNotAnEngineObject, &gBase, "", "NotAnEngineObject", kFixtureModule);
            RegisterLocalType(registry, 4, &gTwinA, &gObject, "First", "Twin", kFixtureModule);
            RegisterLocalType(registry, 5, &gTwinB, &gObject, "Second", "Twin", kFixtureModule);
            RegisterLocalType(registry, 6, &gMedia, &gObject, "", "Media", kFixtureModule);
            RegisterLocalType(registry, 7, &gNowhere, &gBase, "", "Nowhere", "NoSuchModule");
            registry.InitializeAllTypes();
            loaded = AddEngineAssemblies(*scope.manager);
            if (loaded)
                scope.manager->RebuildNativeTypeToScriptingClass(registry, gObject, gLocalTypes.count);
        }

        ScriptingClassPtr ClassOf(const RTTI& type) const
        {
            const dynamic_array<ScriptingClassPtr>& map = scope.manager->GetNativeTypeToScriptingClass();
            return type.GetRuntimeTypeIndex() < map.size() ? map[type.GetRuntimeTypeIndex()] : nullptr;
        }

        ScopedScriptingManager scope;
        TypeManager registry;
        bool loaded = false;
    };
}

INTEGRATION_TEST_SUITE(ScriptingManager)
{
    TEST(Constructor_RegistersTheManagerInSlot5_AndDestructionEmptiesIt)
    {
        {
            ScopedScriptingManager scope;
            CHECK_EQUAL(static_cast<ScriptingManager*>(scope.manager), GetScriptingManagerPtr());
            CHECK_EQUAL(static_cast<Object*>(scope.manager), GetManagerPtrFromContext(ManagerContext::kMonoManager));
            CHECK_EQUAL(static_cast<ScriptingManager*>(scope.manager), &GetScriptingManager());
            CHECK(!scope.manager->IsTrustedToken(core::string("any token")));
            CHECK(!scope.manager->IsTrustedToken(core::string()));
        }
        CHECK_NULL(GetScriptingManagerPtr());
    }

    TEST_FIXTURE(NativeTypeMapFixture, DerivedWithoutAClassOfItsOwn_MapsToItsBasesClass_AndTheReverseMapNamesOnlyBase)
    {
        CHECK(loaded);
        ScriptingClassPtr baseClass = FixtureClass("OzmarEngine", "Base");
        CHECK_NOT_NULL(baseClass);
        CHECK_EQUAL(gLocalTypes.count, uint32_t(scope.manager->GetNativeTypeToScriptingClass().size()));
        CHECK_EQUAL(std::string("OzmarEngine.Base"), ClassName(ClassOf(gBase)));
        CHECK_EQUAL(std::string("OzmarEngine.Base"), ClassName(ClassOf(gDerived)));
        CHECK_EQUAL(&gBase, scope.manager->NativeTypeForScriptingClass(baseClass));
        CHECK_EQUAL(&gBase, scripting_class_get_ozmarclassinformation(baseClass));
        // The root has its own class, the engine object class.
        CHECK_EQUAL(CoreModuleClass("OzmarEngine", "Object"), ClassOf(gObject));
        CHECK_EQUAL(&gObject, scope.manager->NativeTypeForScriptingClass(CoreModuleClass("OzmarEngine", "Object")));
        // No assembly for the module: the nearest base's class.
        CHECK_EQUAL(baseClass, ClassOf(gNowhere));
    }

    TEST_FIXTURE(NativeTypeMapFixture, ClassInAudioAndVideo_ResolvesToTheAudioOne)
    {
        CHECK(loaded);
        ScriptingClassPtr audio = FixtureClass("OzmarEngine.Audio", "Media");
        ScriptingClassPtr video = FixtureClass("OzmarEngine.Video", "Media");
        CHECK(audio != nullptr && video != nullptr && audio != video);
        CHECK_EQUAL(audio, ClassOf(gMedia));
        CHECK_EQUAL(&gMedia, scope.manager->NativeTypeForScriptingClass(audio));
        CHECK_NULL(scope.manager->NativeTypeForScriptingClass(video));
    }

    TEST_FIXTURE(NativeTypeMapFixture, ClassOfTheNativeNameThatIsNoEngineObject_IsIgnored_ForTheBaseTypesClass)
    {
        CHECK(loaded);
        ScriptingClassPtr notAnEngineObject = FixtureClass("OzmarEngine", "NotAnEngineObject");
        CHECK_NOT_NULL(notAnEngineObject);
        CHECK_EQUAL(std::string("OzmarEngine.Base"), ClassName(ClassOf(gNotAnEngineObject)));
        CHECK_NULL(scope.manager->NativeTypeForScriptingClass(notAnEngineObject));
    }

    TEST_FIXTURE(NativeTypeMapFixture, TwoNativeTypesOnOneClass_KeepTheLowerIndex_InTheReverseMapAndInTheUserData)
    {
        CHECK(loaded);
        ScriptingClassPtr twin = FixtureClass("OzmarEngine", "Twin");
        CHECK_NOT_NULL(twin);
        CHECK_EQUAL(twin, ClassOf(gTwinA));
        CHECK_EQUAL(twin, ClassOf(gTwinB));
        const RTTI* lower = gTwinA.GetRuntimeTypeIndex() < gTwinB.GetRuntimeTypeIndex() ? &gTwinA : &gTwinB;
        CHECK_EQUAL(lower, scope.manager->NativeTypeForScriptingClass(twin));
        CHECK_EQUAL(lower, scripting_class_get_ozmarclassinformation(twin));
    }

    TEST_FIXTURE(NativeTypeMapFixture, ReverseLookup_FindsEveryClassOfTheMap_AndNullForOthers)
    {
        CHECK(loaded);
        const RTTI* const owners[] = { &gObject, &gBase, &gMedia };
        for (const RTTI* owner : owners)
            CHECK_EQUAL(owner, scope.manager->NativeTypeForScriptingClass(ClassOf(*owner)));
        CHECK_NULL(scope.manager->NativeTypeForScriptingClass(nullptr));
        CHECK_NULL(scope.manager->NativeTypeForScriptingClass(FixtureClass("OzmarEngine", "Outer")));
    }

    TEST(WithoutTheEngineAssemblies_NoNativeTypeHasAClass)
    {
        ScopedScriptingManager scope;
        scope.manager->RebuildNativeTypeToScriptingClass();
        const dynamic_array<ScriptingClassPtr>& map = scope.manager->GetNativeTypeToScriptingClass();
        CHECK_EQUAL(RTTI::GetRuntimeTypes().count, uint32_t(map.size()));
        size_t withClass = 0;
        for (ScriptingClassPtr klass : map)
            withClass += klass != nullptr ? 1 : 0;
        CHECK_EQUAL(0u, withClass);
    }

    TEST(EngineRegistry_MapsEveryRuntimeType_ManagersWithoutAClassToObjects)
    {
        ScopedScriptingManager scope;
        CHECK(AddEngineAssemblies(*scope.manager));
        scope.manager->RebuildNativeTypeToScriptingClass();
        const dynamic_array<ScriptingClassPtr>& map = scope.manager->GetNativeTypeToScriptingClass();
        CHECK_EQUAL(RTTI::GetRuntimeTypes().count, uint32_t(map.size()));
        if (map.size() != RTTI::GetRuntimeTypes().count)
            return;
        ScriptingClassPtr object = CoreModuleClass("OzmarEngine", "Object");
        ScriptingClassPtr gameObject = CoreModuleClass("OzmarEngine", "GameObject");
        CHECK_EQUAL(object, map[TypeOf<Object>()->GetRuntimeTypeIndex()]);
        CHECK_EQUAL(gameObject, map[TypeOf<GameObject>()->GetRuntimeTypeIndex()]);
        CHECK_EQUAL(object, map[TypeOf<TimeManager>()->GetRuntimeTypeIndex()]);
        CHECK_EQUAL(TypeOf<GameObject>(), scope.manager->NativeTypeForScriptingClass(gameObject));
        CHECK_EQUAL(TypeOf<Object>(), scope.manager->NativeTypeForScriptingClass(object));
    }

    TEST(AddOutOfHierarchyNativeTypeToScriptingClass_AddsNothingForANullClass)
    {
        ScopedScriptingManager scope;
        ScriptingClassPtr klass = reinterpret_cast<ScriptingClassPtr>(uintptr_t(0x1000));
        scope.manager->AddOutOfHierarchyNativeTypeToScriptingClass(TypeOf<int>(), nullptr);
        scope.manager->AddOutOfHierarchyNativeTypeToScriptingClass(TypeOf<float>(), klass);
        CHECK_EQUAL(TypeOf<float>(), scope.manager->NativeTypeForScriptingClass(klass));
        CHECK_NULL(scope.manager->NativeTypeForScriptingClass(nullptr));
    }

    TEST(AssemblyLists_OutOfRangeIndexes_GiveKind32AndEmptyNames_NamesOnlyWhileTheImageIsLoaded)
    {
        ScopedScriptingManager scope;
        ScriptingManagerTestDouble& manager = *scope.manager;
        ScriptingImagePtr loaded = reinterpret_cast<ScriptingImagePtr>(uintptr_t(0x1000));
        manager.AddAssembly("Loaded.dll", 2, loaded);
        manager.AddAssembly("NotLoaded.dll", 16, nullptr);
        manager.AddAssemblyName("NoImageEntry.dll", 0);
        const int count = int(manager.GetAssemblyCount());
        CHECK_EQUAL(3, count);

        struct Case
        {
            int index;
            int kind;
            const char* name;
        };
        const Case cases[] = {
            { -1, 32, "" },
            { -100, 32, "" },
            { 0, 2, "Loaded.dll" },
            { 1, 16, "" }, // the name is stored, its image is not loaded
            { 2, 0, "" }, // no image entry at all
            { 3, 32, "" },
            { 1000, 32, "" },
        };
        for (const Case& c : cases)
        {
            const std::string label = "index " + std::to_string(c.index) + ": ";
            CHECK_EQUAL(label + std::to_string(c.kind), label + std::to_string(manager.GetAssemblyType(c.index)));
            CHECK_EQUAL(label + c.name, label + manager.GetAssemblyName(c.index).c_str());
        }
        CHECK_EQUAL(32, manager.GetAssemblyType(count));
        CHECK_EQUAL(1, manager.GetAssemblyIndexFromAssemblyName(core::string("NotLoaded.dll")));
        CHECK_EQUAL(-1, manager.GetAssemblyIndexFromAssemblyName(core::string("notloaded.dll")));
    }

    TEST(ClassLookup_ByAssemblyName_FallsBackToEngineAssembliesOnlyForIndex0)
    {
        ScopedScriptingManager scope;
        CHECK(AddEngineAssemblies(*scope.manager));
        ScriptingClassPtr object = CoreModuleClass("OzmarEngine", "Object");
        CHECK_NOT_NULL(object);
        CHECK_EQUAL(object, scripting_class_from_fullname(kEngineAssembly, "OzmarEngine", "Object"));
        CHECK_EQUAL(object, scripting_class_from_fullname(kCoreModuleAssembly, "OzmarEngine", "Object"));
        CHECK_NULL(scripting_class_from_fullname(kFixtureModuleAssembly, "OzmarEngine", "Object"));
        CHECK_EQUAL(FixtureClass("OzmarEngine", "Base"), scripting_class_from_fullname(kEngineAssembly, "OzmarEngine", "Base"));
        CHECK_NOT_NULL(scripting_class_from_fullname("mscorlib.dll", "System", "String"));
        CHECK_NULL(scripting_class_from_fullname("NotLoadedAnywhere.dll", "OzmarEngine", "Object"));
        CHECK_NULL(scripting_class_from_fullname(kEngineAssembly, "OzmarEngine", nullptr));
    }

    TEST(ClassLookup_WithoutAScriptingManager_IsNull)
    {
        CHECK_NULL(GetScriptingManagerPtr());
        CHECK_NULL(scripting_class_from_fullname(kCoreModuleAssembly, "OzmarEngine", "Object"));
    }

    TEST(ScriptCacheRegistry_KeepsTheFirstCacheOfAKey_AndFreesACacheWhenOnlyItsReferenceIsLeft)
    {
        ScopedScriptingManager scope;
        ScriptingManager& manager = *scope.manager;
        ScriptingClassPtr klass = reinterpret_cast<ScriptingClassPtr>(uintptr_t(0x2000));
        const int64_t key = MonoScriptCache::KeyForClass(klass);
        CHECK_EQUAL(int64_t(~uintptr_t(0x2000)), key);
        CHECK_NULL(manager.GetMonoScriptCache(key));

        MonoScriptCache* cache = NewMonoScriptCache(klass);
        CHECK_EQUAL(1, cache->RefCount());
        CHECK_NULL(manager.GetMonoScriptCache(key));
        cache->Retain();
        cache->Retain();
        CHECK_EQUAL(3, cache->RefCount());
        CHECK_EQUAL(cache, manager.GetMonoScriptCache(key));

        // Another cache of the same key does not replace the registered one.
        MonoScriptCache* other = NewMonoScriptCache(klass);
        other->Retain();
        CHECK_EQUAL(cache, manager.GetMonoScriptCache(key));
        other->Release();
        CHECK_EQUAL(1, other->RefCount());
        other->Release();

        cache->Release();
        CHECK_EQUAL(cache, manager.GetMonoScriptCache(key));
        CHECK_EQUAL(2, cache->RefCount());
        cache->Release(); // only the registry's reference is left: the cache goes
        CHECK_NULL(manager.GetMonoScriptCache(key));

        manager.NotifyScriptCacheRelease(key); // nothing registered: nothing happens
        CHECK_NULL(manager.GetMonoScriptCache(key));
    }
}
