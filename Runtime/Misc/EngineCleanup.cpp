#include "Runtime/Misc/EngineCleanup.h"

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Camera/QualitySettings.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Input/Cursors.h"
#include "Runtime/Interfaces/ITextRendering.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/BatchDelete.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Misc/EngineStartup.h"
#include "Runtime/Misc/HighLevelDestruction.h"
#include "Runtime/Modules/ModuleManager.h"
#include "Runtime/Network/PlayerConnection.h"
#include "Runtime/Profiler/BuiltinCategories.h"
#include "Runtime/Profiler/FrameDebugger.h"
#include "Runtime/Profiler/Profiler.h"
#include "Runtime/Scripting/ExecutionOrderManager.h"
#include "Runtime/Scripting/ManagedAttributeManager.h"
#include "Runtime/Scripting/ManagedReference/IManagedObjectHost.h"
#include "Runtime/Scripting/ManagedReference/SerializableManagedRef.h"
#include "Runtime/Scripting/ScriptingGC.h"
#include "Runtime/Scripting/ScriptingThread.h"
#include "Runtime/Serialize/SerializedFileManager.h"
#include "Runtime/Transform/Transform.h"

#include <algorithm>

namespace
{
    profiling::Marker gCollectGameObjectsMarker(profiling::kLoading, "CollectGameObjects", 0);

    enum RootPass
    {
        kFirstRootPass, // skips editor-only objects and destroys those without transform too
        kSecondRootPass, // what the first pass's callbacks created
    };

    void DestroyRootGameObjects(RootPass pass)
    {
        dynamic_array<int, 0> instanceIDs(kMemTempAlloc);
        Object::FindInstanceIDsOfType(TypeOf<GameObject>(), instanceIDs);
        for (int instanceID : instanceIDs)
        {
            Object* const object = Object::LookUpInstanceID(instanceID);
            if (object == nullptr || object->IsPersistent())
                continue;
            if (pass == kFirstRootPass && IsEditorOnlyObject(*object))
                continue;
            const Transform* const transform = static_cast<GameObject*>(object)->QueryComponent<Transform>();
            const bool root = transform != nullptr ? transform->GetParent() == nullptr : pass == kFirstRootPass;
            if (root)
                DestroyObjectHighLevel(object, false);
        }
    }

    enum DeletePass
    {
        kDeleteOrdinaryObjects, // neither managers nor editor-only
        kDeleteOrdinaryAndEditorOnlyObjects,
        kDeleteEverything,
    };

    // Caller holds the creation lock.
    void DeleteObjects(DeletePass pass)
    {
        dynamic_array<int, 0> instanceIDs(kMemTempAlloc);
        Object::GetAllInstanceIDs(instanceIDs);
        for (int instanceID : instanceIDs)
        {
            Object* const object = Object::LookUpInstanceID(instanceID);
            if (object == nullptr)
                continue;
            if (pass != kDeleteEverything && object->Is<GameManager>())
                continue;
            if (pass == kDeleteOrdinaryObjects && IsEditorOnlyObject(*object))
                continue;
            delete_object_internal(object);
        }
    }

    // Slot 0, the player settings, outlives every other manager.
    void DeleteManagersButPlayerSettings()
    {
        for (int slot = ManagerContext::kManagerCount - 1; slot > ManagerContext::kPlayerSettings; --slot)
        {
            Object* const manager = GetManagerPtrFromContext(slot);
            if (manager == nullptr)
                continue;
            if (manager->IsPersistent())
            {
                if (IPersistentManager* persistent = GetIPersistentManager())
                    persistent->MakeObjectUnpersistent(manager->GetInstanceID(), kUnpersistDropFileData);
            }
            delete_object_internal(manager);
            SetManagerPtrInContext(slot, nullptr);
        }
    }
}

bool SortBehaviourByExecutionOrder(int instanceIDa, int instanceIDb)
{
    const ExecutionOrderManager* orders = GetExecutionOrderManagerPtr();
    return orders != nullptr && orders->SortBehaviourByExecutionOrder(instanceIDa, instanceIDb);
}

void TellRemainingScriptsOfDestruction()
{
    const Ozmar::Type* scriptType = Ozmar::Type::FindTypeByName("MonoBehaviour");
    if (scriptType == nullptr)
        return;
    dynamic_array<int, 0> instanceIDs(kMemTempAlloc);
    Object::FindInstanceIDsOfType(scriptType, instanceIDs, true);
    if (GetExecutionOrderManagerPtr() != nullptr)
        std::stable_sort(instanceIDs.begin(), instanceIDs.end(), &SortBehaviourByExecutionOrder);
    for (int instanceID : instanceIDs)
    {
        if (instanceID == 0)
            continue;
        // Objects made at run time have negative identifiers, which the
        // persistent manager never loads.
        Object* object = Object::LookUpInstanceID(instanceID);
        if (object == nullptr)
            object = ReadObjectFromPersistentManager(instanceID);
        if (object == nullptr)
            continue;
        if (object->Is<Behaviour>() && static_cast<Behaviour*>(object)->IsAddedToManager())
            continue;
        if (SerializableManagedRef* reference = IManagedObjectHost::GetManagedReference(object))
            reference->WillBeDestroyed(object);
    }
}

void CleanupAllObjects()
{
    INVOKE_GLOBAL_CALLBACK(shutdownBeforeCleanupAllObjects);

    DestroyRootGameObjects(kFirstRootPass);
    DestroyRootGameObjects(kSecondRootPass);
    TellRemainingScriptsOfDestruction();

    // Recursive: a destruction callback that creates an object on this
    // thread gets in, and the later passes delete what it made.
    LockObjectCreation();
    if (TextRendering::ITextRendering* textRendering = TextRendering::GetITextRendering())
        textRendering->TMGenFlush();
    DeleteObjects(kDeleteOrdinaryObjects);
    if (RenderBufferManager::IsInitialized())
        RenderBufferManager::Cleanup();
    INVOKE_GLOBAL_CALLBACK(shutdownBeforeCleanupTemporaryObjects);
    DeleteObjects(kDeleteOrdinaryAndEditorOnlyObjects);
    DeleteManagersButPlayerSettings();
    DeleteObjects(kDeleteEverything);
    FrameDebugger::Cleanup();
    UnlockObjectCreation();

    INVOKE_GLOBAL_CALLBACK(shutdownAfterCleanupAllObjects);
}

bool CleanupEngineGraphics()
{
    if (!IsEngineGraphicsInitialized())
        return true;
    // No shaders or vertex formats are made by the graphics stage yet, and
    // no device runs on a render thread: the built-in resources and the
    // device go with the stage.
    if (BuiltinResourceManager::AreResourcesInitialized())
        GetBuiltinResourceManager().DestroyAllResources();
    DestroyGfxDevice();
    ClearEngineGraphicsInitialized();
    return true;
}

void CleanupEngine()
{
    // Nothing is destroyed while the device still works on it; no render
    // jobs exist before the device runs graphics jobs.
    if (GfxDevice* device = GetGfxDevicePtr())
        device->FinishRendering();

    CleanupAllObjects();

    SerializedFileManager::Cleanup();
    ManagedAttributeManager::CleanupClass();
    ExecutionOrderManager::CleanupClass();
    MessageHandler::Get().Cleanup();
    TypeManager::Get().CleanupAllTypes();

    ModuleManager& modules = ModuleManager::Get();
    modules.Load();
    modules.GetCleanupModuleCallbacks().Invoke();

    RenderBufferManager::CleanupRenderBufferManager();
    profiler_cleanup_gfx_resources();
    CleanupEngineGraphics();

    CleanupBatchDelete();
    Cursors::CleanupCursors();
    ReleaseScreenManager();
    InstallPlayerConnectionLogging(false);
    JobSystem::ShutdownJobThreads();
}

void CleanupAfterLoad()
{
    INVOKE_GLOBAL_CALLBACK(cleanupAfterLoad);
    // The scene that went may have left pooled render targets unused.
    RenderBufferManager::GarbageCollect(0);
    if (GfxDevice* device = GetGfxDevicePtr())
        device->InvalidateState();
    ClearRepeatingLogMessageState();
    // What the unloaded scenes' scripts held goes now, not at some later frame.
    if (scripting_thread_current() != nullptr)
        scripting_gc_collect_unsafe(scripting_gc_maxgeneration());
    GetRenderManager().UpdateAllRenderers();
    if (Object* physics = GetManagerPtrFromContext(ManagerContext::kPhysicsManager))
        physics->AwakeFromLoad(kDefaultAwakeFromLoad);
    if (DelayedCallManager* delayedCalls = GetDelayedCallManagerPtr())
        delayedCalls->Update(DelayedCallManager::kAfterLoadingCompleted);
    // A loaded scene may have changed what the current level's settings act
    // on; the expensive ones (anti-aliasing, vsync) stay as they are.
    if (QualitySettings* quality = GetQualitySettingsPtr())
        quality->ApplySettings(-1, false);
}

void CollectSceneGameObjects(dynamic_array<int>& instanceIDs)
{
    PROFILER_AUTO(gCollectGameObjectsMarker);
    dynamic_array<int, 0> all(kMemTempAlloc);
    Object::FindInstanceIDsOfType(TypeOf<GameObject>(), all);
    for (int instanceID : all)
    {
        const Object* const object = Object::LookUpInstanceID(instanceID);
        if (object != nullptr && !object->IsPersistent() && !IsEditorOnlyObject(*object))
            instanceIDs.push_back(instanceID);
    }
}

void PostprocessScene(OzmarScene&)
{
}

void VerifyNothingIsPersistentInLoadedScene(const core::string&)
{
}

void ValidateNoSceneObjectsAreLoaded(bool)
{
}
