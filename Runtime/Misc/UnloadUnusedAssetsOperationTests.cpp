// The unused-asset collection run through the preload manager, over what
// each test made (everything older is kept).

#include "Runtime/Misc/UnloadUnusedAssetsOperation.h"

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Misc/AssetReference.h"
#include "Runtime/Misc/CollectionTestSupport.h"
#include "Runtime/PreloadManager/PreloadManager.h"
#include "Runtime/Serialize/EmptyObject.h"
#include "Runtime/Testing/Testing.h"

#include <string>
#include <vector>

namespace
{
    struct KeepExistingFixture : KeepExistingObjects
    {
        int MakeAsset() { return Make<EmptyObject>(true)->GetInstanceID(); }
    };
}

UNIT_TEST_SUITE(UnloadUnusedAssetsOperation)
{
    TEST(NewOperation_KeepsItsFlags_AndHoldsTheLoadingThreadBack)
    {
        UnloadUnusedAssetsOperation* op = OZMAR_NEW(UnloadUnusedAssetsOperation, kMemDefault)(kMemDefault, true, false);
        CHECK(op->GetFollowManagedReferences());
        CHECK(!op->GetNonPersistentAreRoots());
        CHECK(!op->GetAllowParallelExecution());
        CHECK_EQUAL("Garbage Collect Assets", std::string(op->GetDebugName()));
        CHECK_EQUAL(0.0f, op->GetProgress());
        CHECK_EQUAL(PreloadManagerOperation::kPreloadQueued, op->GetStatus());
        op->Release();

        op = OZMAR_NEW(UnloadUnusedAssetsOperation, kMemDefault)(kMemDefault, false, true);
        CHECK(!op->GetFollowManagedReferences());
        CHECK(op->GetNonPersistentAreRoots());
        op->Release();
    }

    TEST_FIXTURE(KeepExistingFixture, ThroughThePreloadManager_UnloadsAnUnreferencedAsset_AndKeepsAReferencedOne)
    {
        const int unused = MakeAsset();
        const int used = MakeAsset();
        AssetReference reference((PPtr<Object>(used)));

        PreloadManager preload;
        UnloadUnusedAssetsOperation* op = CreateUnloadUnusedAssetsOperation(true, false, preload);
        CHECK_EQUAL(2, op->GetRefCount());
        // Queued only: nothing runs before the manager's step.
        CHECK(Object::LookUpInstanceID(unused) != nullptr);
        preload.WaitForAllAsyncOperationsToComplete();
        preload.Stop();
        CHECK(op->IsDone());
        CHECK_EQUAL(1.0f, op->GetProgress());
        CHECK_EQUAL(1, op->GetRefCount());
        CHECK(Object::LookUpInstanceID(unused) == nullptr);
        CHECK(Object::LookUpInstanceID(used) != nullptr);
        op->Release();
    }

    TEST_FIXTURE(KeepExistingFixture, ASecondCollection_IsPerformedOnlyAfterTheFirstWasIntegrated)
    {
        const int unused = MakeAsset();
        PreloadManager preload;
        UnloadUnusedAssetsOperation* first = CreateUnloadUnusedAssetsOperation(true, false, preload);
        UnloadUnusedAssetsOperation* second = CreateUnloadUnusedAssetsOperation(true, false, preload);
        // The loading thread waits behind the first until it is integrated.
        bool secondWaited = true;
        while (!first->IsDone())
        {
            secondWaited = secondWaited && second->GetStatus() == PreloadManagerOperation::kPreloadQueued;
            preload.UpdatePreloadingSingleStep(kPreloadForceIntegration, 1000);
        }
        CHECK(secondWaited);
        CHECK(Object::LookUpInstanceID(unused) == nullptr);
        preload.WaitForAllAsyncOperationsToComplete();
        preload.Stop();
        CHECK(second->IsDone());
        CHECK_EQUAL(1.0f, second->GetProgress());
        first->Release();
        second->Release();
    }
}
