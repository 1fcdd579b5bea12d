#pragma once
// UnloadUnusedAssetsOperation: the unused-asset collection run through the
// preload manager. The loading thread closes the file streams nothing needs
// and then waits, since the collection itself runs on the main thread.

#include "Runtime/Misc/PreloadManagerOperation.h"

class PreloadManager;

class UnloadUnusedAssetsOperation : public PreloadManagerOperation
{
public:
    UnloadUnusedAssetsOperation(MemLabelId label, bool followManagedReferences, bool nonPersistentAreRoots);

    void Perform() override;
    void IntegrateMainThread() override;
    bool GetAllowParallelExecution() override { return false; }
    const char* GetDebugName() override { return "Garbage Collect Assets"; }

    bool GetFollowManagedReferences() const { return m_FollowManagedReferences != 0; }
    bool GetNonPersistentAreRoots() const { return m_NonPersistentAreRoots != 0; }

private:
    uint8_t m_FollowManagedReferences;
    uint8_t m_NonPersistentAreRoots;
};

// Queued on the preload manager; the caller owns the returned reference.
UnloadUnusedAssetsOperation* CreateUnloadUnusedAssetsOperation(bool followManagedReferences, bool nonPersistentAreRoots);
UnloadUnusedAssetsOperation* CreateUnloadUnusedAssetsOperation(bool followManagedReferences, bool nonPersistentAreRoots, PreloadManager& preload);
