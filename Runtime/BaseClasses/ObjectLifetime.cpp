// Object production by type and the deletion path.

#include "Runtime/BaseClasses/Object.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/ObjectMemoryStatistics.h"
#include "Runtime/BaseClasses/RTTI.h"
#include "Runtime/Scripting/ScriptingGCHandle.h"

Object* Object::Produce(const Ozmar::Type* targetCastType, const Ozmar::Type* produceType, int instanceID, MemLabelId label,
    ObjectCreationMode mode)
{
    if (produceType == nullptr || produceType->GetFactory() == nullptr)
        return nullptr;
    Object* object = produceType->GetFactory()(label, mode);
    if (object == nullptr)
        return nullptr;

    if (instanceID != 0)
    {
        object->SetInstanceID(instanceID);
        CalculateCachedTypeIndex(object);
        if (mode == kObjectCreationDefault)
            RegisterInstanceID(object);
        else if (mode == kObjectCreationLockHeld)
            RegisterInstanceIDNoLock(object);
    }
    else if (mode == kObjectCreationLockHeld)
        AllocateAndAssignInstanceIDNoLock(object);
    else
        AllocateAndAssignInstanceID(object);

    if (targetCastType != nullptr
        && object->GetCachedTypeIndex() - targetCastType->GetRuntimeTypeIndex() < targetCastType->GetDescendantCount())
        return object;
    object->Reset();
    DestroySingleObject(object);
    return nullptr;
}

void delete_object_internal_step1(Object* object)
{
    // An object produced for a loader and never registered has no entry and
    // was never counted.
    const bool registered = Object::LookUpInstanceID(object->GetInstanceID()) == object;
    if (registered)
        profiler_unregister_object(object);
    // Callbacks still find the object by its identifier.
    object->InvokeAndRemoveAllEvents();
    Object::RemoveFromMapAndTypeSet(object);
    object->MainThreadCleanup();
    object->SetInstanceID(0);
    if (GetScriptingGCHandleBackend() != nullptr && object->GetCachedScriptingObjectHandle().HasTarget())
        object->SetCachedScriptingObject(nullptr);
}

void delete_object_internal_step2(Object* object)
{
    const MemLabelId label = object->GetMemoryLabel();
    object->~Object();
    free_alloc_internal(object, label);
}

void delete_object_internal(Object* object)
{
    if (object == nullptr)
        return;
    delete_object_internal_step1(object);
    delete_object_internal_step2(object);
}

void DestroySingleObject(Object* object)
{
    if (object == nullptr)
        return;
    if (object->IsPersistent())
    {
        if (IPersistentManager* manager = GetIPersistentManager())
            manager->MakeObjectUnpersistent(object->GetInstanceID(), kUnpersistDropFileData);
    }
    ObjectCreationLockScope lock;
    delete_object_internal(object);
}

void UnloadObject(Object* object)
{
    if (object == nullptr)
        return;
    ObjectCreationLockScope lock;
    delete_object_internal(object);
}

void DestroyWithoutLoadingButDontDestroyFromFile(int instanceID, bool makeUnpersistent)
{
    if (makeUnpersistent)
    {
        if (IPersistentManager* manager = GetIPersistentManager())
            manager->MakeObjectUnpersistent(instanceID, kUnpersistKeepFileData);
    }
    UnloadObject(Object::LookUpInstanceID(instanceID));
}
