#include "Runtime/Scripting/ScriptingManagerTestFixture.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Mono/MonoGCHandleBackend.h"
#include "Runtime/Mono/MonoRuntimeFixture.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"

#include <string>

OZMAR_CLASS_TRAITS(ScriptingManagerTesting::ScriptingManagerTestDouble, "ScriptingManagerTesting", "ScriptingManagerTestDouble", 990630, kTypeFlagNone)

namespace ScriptingManagerTesting
{
    namespace
    {
        void RegisterScriptingManagerTestTypes()
        {
            RegisterOzmarClass<ScriptingManagerTestDouble>("Core");
        }

        StaticClassRegistration gScriptingManagerTestTypes(&RegisterScriptingManagerTestTypes);

        struct EngineImages
        {
            ScriptingImagePtr engine = nullptr;
            ScriptingImagePtr core = nullptr;
            ScriptingImagePtr fixture = nullptr;
        };

        const EngineImages& LoadedEngineImages()
        {
            static EngineImages images;
            MonoLayerRuntime();
            if (images.engine == nullptr)
            {
                images.engine = LoadTestAssembly(ENGINE_MANAGED_FOLDER "/OzmarEngine.dll");
                images.core = LoadTestAssembly(ENGINE_MANAGED_FOLDER "/OzmarEngine.CoreModule.dll");
                images.fixture = LoadTestAssembly(SCRIPTING_MANAGER_FIXTURE_ASSEMBLY);
            }
            return images;
        }
    }

    void ScriptingManagerTestDouble::AddAssembly(const char* name, int32_t kind, ScriptingImagePtr image)
    {
        AddAssemblyName(name, kind);
        m_ScriptImages.push_back(image);
    }

    void ScriptingManagerTestDouble::AddAssemblyName(const char* name, int32_t kind)
    {
        m_AssemblyNames.push_back(core::string(name));
        m_AssemblyTypes.push_back(kind);
    }

    ScopedScriptingManager::ScopedScriptingManager()
        : manager(static_cast<ScriptingManagerTestDouble*>(
              Object::Produce(TypeOf<Object>(), TypeOf<ScriptingManagerTestDouble>(), 0, kMemBaseObject, kObjectCreationDefault)))
    {
        manager->Reset();
        manager->AwakeFromLoad(kDefaultAwakeFromLoad);
    }

    ScopedScriptingManager::~ScopedScriptingManager()
    {
        DestroySingleObject(manager);
    }

    bool AddEngineAssemblies(ScriptingManagerTestDouble& manager)
    {
        const EngineImages& images = LoadedEngineImages();
        if (images.engine == nullptr || images.core == nullptr || images.fixture == nullptr)
            return false;
        manager.AddAssembly(kEngineAssembly, 2, images.engine);
        manager.AddAssembly(kCoreModuleAssembly, 2, images.core);
        manager.AddAssembly(kFixtureModuleAssembly, 2, images.fixture);
        return true;
    }

    ScopedMonoHandles::ScopedMonoHandles()
        : previous(GetScriptingGCHandleBackend())
    {
        SetScriptingGCHandleBackend(&GetMonoGCHandleBackend());
    }

    ScopedMonoHandles::~ScopedMonoHandles()
    {
        SetScriptingGCHandleBackend(previous);
    }

    ScopedEngineScriptingClasses::ScopedEngineScriptingClasses(ScriptingManagerTestDouble& manager)
        : loaded(AddEngineAssemblies(manager))
        , table(manager.GetCommonScriptingClassesTable())
    {
        if (!loaded)
            return;
        FillCommonScriptingClasses(table);
        manager.RebuildNativeTypeToScriptingClass();
    }

    ScopedEngineScriptingClasses::~ScopedEngineScriptingClasses()
    {
        if (loaded)
            ClearCommonScriptingClasses(table);
    }

    ScriptingClassPtr FixtureClass(const char* nameSpace, const char* name)
    {
        const ScriptingImagePtr image = LoadedEngineImages().fixture;
        return image != nullptr ? scripting_class_from_name(image, nameSpace, name) : nullptr;
    }

    ScriptingClassPtr CoreModuleClass(const char* nameSpace, const char* name)
    {
        const ScriptingImagePtr image = LoadedEngineImages().core;
        return image != nullptr ? scripting_class_from_name(image, nameSpace, name) : nullptr;
    }
}
