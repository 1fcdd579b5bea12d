#pragma once
// Test support only: every object alive when it is made is kept by an asset
// reference, so an unused-asset collection only weighs what the test made;
// what the test made is destroyed at the end if still alive.

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Misc/AssetReference.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <vector>

struct KeepExistingObjects
{
    KeepExistingObjects()
    {
        dynamic_array<int> existing(kMemTempAlloc);
        Object::GetAllInstanceIDs(existing);
        kept.reserve(existing.size());
        for (size_t i = 0; i < existing.size(); ++i)
            kept.push_back(AssetReference(PPtr<Object>(existing[i])));
    }
    ~KeepExistingObjects()
    {
        for (int instanceID : made)
        {
            Object* object = Object::LookUpInstanceID(instanceID);
            if (object != nullptr)
                DestroySingleObject(object);
        }
    }

    // A new object of the class, destroyed at the end.
    template<typename T>
    T* Make(bool persistent)
    {
        Object* object = Object::Produce(TypeOf<Object>(), TypeOf<T>(), 0, kMemBaseObject, kObjectCreationDefault);
        object->Reset();
        if (persistent)
            object->SetIsPersistent(true);
        made.push_back(object->GetInstanceID());
        return static_cast<T*>(object);
    }

    std::vector<AssetReference> kept;
    std::vector<int> made;
};

// A root callback of the collection for its lifetime: records whether the
// collecting thread may allocate while the roots are gathered.
struct AllocationsWhileMarkingProbe
{
    AllocationsWhileMarkingProbe()
    {
        GlobalCallbacks::Get().garbageCollectSharedAssets.Register(&AllocationsWhileMarkingProbe::Record, this);
    }
    ~AllocationsWhileMarkingProbe()
    {
        GlobalCallbacks::Get().garbageCollectSharedAssets.Unregister(&AllocationsWhileMarkingProbe::Record, this);
    }

    static void Record(AllocationsWhileMarkingProbe* probe, GarbageCollectorThreadState&)
    {
        ++probe->calls;
        probe->allowed = MemoryManager::AreAllocationsAllowedOnThisThread();
    }

    int calls = 0;
    bool allowed = true;

    AllocationsWhileMarkingProbe(const AllocationsWhileMarkingProbe&) = delete;
    AllocationsWhileMarkingProbe& operator=(const AllocationsWhileMarkingProbe&) = delete;
};
