#include "Runtime/Misc/UnloadUnusedAssetsOperation.h"

#include "Runtime/Misc/GarbageCollectSharedAssets.h"
#include "Runtime/PreloadManager/PreloadManager.h"
#include "Runtime/Serialize/PersistentManager.h"

UnloadUnusedAssetsOperation::UnloadUnusedAssetsOperation(MemLabelId label, bool followManagedReferences, bool nonPersistentAreRoots)
    : PreloadManagerOperation(label)
    , m_FollowManagedReferences(followManagedReferences ? 1 : 0)
    , m_NonPersistentAreRoots(nonPersistentAreRoots ? 1 : 0)
{
}

void UnloadUnusedAssetsOperation::Perform()
{
    PersistentManager* manager = GetPersistentManagerPtr();
    if (manager != nullptr)
        manager->UnloadNonDirtyStreams();
}

void UnloadUnusedAssetsOperation::IntegrateMainThread()
{
    GarbageCollectSharedAssets(GetFollowManagedReferences(), GetNonPersistentAreRoots());
    SetProgress(1.0f);
}

UnloadUnusedAssetsOperation* CreateUnloadUnusedAssetsOperation(bool followManagedReferences, bool nonPersistentAreRoots)
{
    return CreateUnloadUnusedAssetsOperation(followManagedReferences, nonPersistentAreRoots, GetPreloadManager());
}

UnloadUnusedAssetsOperation* CreateUnloadUnusedAssetsOperation(bool followManagedReferences, bool nonPersistentAreRoots, PreloadManager& preload)
{
    UnloadUnusedAssetsOperation* op = OZMAR_NEW(UnloadUnusedAssetsOperation, kMemDefault)(kMemDefault, followManagedReferences, nonPersistentAreRoots);
    preload.AddToQueue(op);
    return op;
}
