#include "Runtime/BaseClasses/GlobalManagerLoading.h"

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/BaseClasses/RTTI.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Profiler/BuiltinCategories.h"
#include "Runtime/Profiler/Profiler.h"
#include "Runtime/SceneManager/PreloadData.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
    profiling::Marker gLoadManagerMarker(profiling::kLoading, "Loading Manager", 0);
    profiling::Marker gLoadGlobalManagersMarker(profiling::kLoading, "Loading Gloabl Managers", 0);

    // The slots the player needs before graphics exist, in load order.
    const int kFirstStepSlots[] = {
        ManagerContext::kPlayerSettings,
        ManagerContext::kInputManager,
        ManagerContext::kBuildSettings,
        ManagerContext::kGraphicsSettings,
        ManagerContext::kQualitySettings,
        ManagerContext::kRuntimeInitializeOnLoadManager,
    };
    // Slots from here on belong to scenes.
    const int kGlobalManagerCount = ManagerContext::kOcclusionCullingSettings;

    Object* LoadObjectFromFile(const core::string& path, int64_t localIdentifierInFile)
    {
        PersistentManager* manager = GetPersistentManagerPtr();
        if (manager == nullptr)
            return nullptr;
        const int instanceID = manager->GetInstanceIDFromPathAndFileID(path, localIdentifierInFile);
        if (instanceID == 0)
            return nullptr;
        Object* object = Object::LookUpInstanceID(instanceID);
        if (object == nullptr)
            object = ReadObjectFromPersistentManager(instanceID);
        return object;
    }
}

Object* LoadManager(const core::string& path, int slot)
{
    PROFILER_AUTO(gLoadManagerMarker);
    return LoadObjectFromFile(path, int64_t(slot) + 1);
}

core::string PlayerLoadSettingsAndInput(const core::string& path)
{
    ManagerContext& context = GetManagerContext();
    for (int slot : kFirstStepSlots)
    {
        const Ozmar::Type* slotClass = context.m_ManagerClasses[slot];
        if (slotClass == nullptr)
            continue;
        Object* manager = LoadManager(path, slot);
        SetManagerPtrInContext(slot, manager);
        if (manager == nullptr || !manager->GetType()->IsDerivedFrom(slotClass))
        {
            // A manager of another class must not be found through the
            // slot's typed getters.
            SetManagerPtrInContext(slot, nullptr);
            return Format("Failed to load %s (internal index #%i).\r\nMost likely data file is corrupted, or built with mismatching\r\n"
                          "editor and platform support versions.",
                slotClass->GetName(), slot);
        }
    }
    return core::string();
}

core::string PlayerLoadGlobalManagers(const core::string& managersPath, const core::string& assetsPath, uint32_t slotMask)
{
    PROFILER_AUTO(gLoadGlobalManagersMarker);
    ManagerContext& context = GetManagerContext();
    for (int slot = 0; slot < kGlobalManagerCount; ++slot)
    {
        if ((slotMask & (1u << slot)) == 0 || context.m_ManagerClasses[slot] == nullptr)
            continue;
        SetManagerPtrInContext(slot, LoadManager(managersPath, slot));
    }

    Object* preloadObject = LoadObjectFromFile(assetsPath, 1);
    if (preloadObject == nullptr || !preloadObject->Is<PreloadData>())
        return core::string("PreloadData is missing. It should always be there.");

    dynamic_array<int> assets(kMemTempAlloc);
    static_cast<PreloadData*>(preloadObject)->GetInstanceIDArray(assets);
    PersistentManager& manager = GetPersistentManager();
    LoadProgress noProgress;
    manager.LoadObjectsThreaded(assets.data(), int(assets.size()), noProgress, true);
    if (manager.LoadFileCompletely(assetsPath) != 0)
        return core::string("PlayerInitEngineGraphics: Loading game manager assets failed");
    return core::string();
}
