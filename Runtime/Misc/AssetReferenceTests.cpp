#include "Runtime/Misc/AssetReference.h"

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Testing/Testing.h"

namespace
{
    // Identifiers no object holds: the storage counts identifiers only.
    const int kAsset = -999902;
    const int kOtherAsset = -999904;
}

UNIT_TEST_SUITE(AssetReference)
{
    TEST(TwoReferencesToOneAsset_KeepOneEntryOfCountTwo_AndBothGoneRemoveIt)
    {
        AssetReferenceStorage& storage = GetAssetReferenceStorage();
        const size_t entriesBefore = storage.GetEntryCount();
        {
            AssetReference first((PPtr<Object>(kAsset)));
            {
                AssetReference second((PPtr<Object>(kAsset)));
                CHECK_EQUAL(2, storage.GetReferenceCount(kAsset));
                CHECK_EQUAL(entriesBefore + 1, storage.GetEntryCount());
            }
            CHECK_EQUAL(1, storage.GetReferenceCount(kAsset));
        }
        CHECK_EQUAL(0, storage.GetReferenceCount(kAsset));
        CHECK_EQUAL(entriesBefore, storage.GetEntryCount());
    }

    TEST(SelfAssignment_AndAssignmentOfTheSameIdentifier_ChangeNoCount)
    {
        AssetReferenceStorage& storage = GetAssetReferenceStorage();
        AssetReference first((PPtr<Object>(kAsset)));
        AssetReference second((PPtr<Object>(kAsset)));
        AssetReference& alias = first;
        first = alias;
        CHECK_EQUAL(2, storage.GetReferenceCount(kAsset));
        first = second;
        CHECK_EQUAL(2, storage.GetReferenceCount(kAsset));
    }

    TEST(Assignment_ReleasesTheHeldAsset_AndCountsTheNewOne)
    {
        AssetReferenceStorage& storage = GetAssetReferenceStorage();
        AssetReference reference((PPtr<Object>(kAsset)));
        {
            AssetReference other((PPtr<Object>(kOtherAsset)));
            reference = other;
            CHECK_EQUAL(0, storage.GetReferenceCount(kAsset));
            CHECK_EQUAL(2, storage.GetReferenceCount(kOtherAsset));
            reference = AssetReference();
            CHECK_EQUAL(1, storage.GetReferenceCount(kOtherAsset));
        }
        CHECK_EQUAL(0, storage.GetReferenceCount(kOtherAsset));
        CHECK_EQUAL(0, reference.GetInstanceID());
    }

    TEST(ACopy_CountsItself_SoBothReleaseOnce)
    {
        AssetReferenceStorage& storage = GetAssetReferenceStorage();
        {
            AssetReference original((PPtr<Object>(kAsset)));
            AssetReference copy(original);
            CHECK_EQUAL(2, storage.GetReferenceCount(kAsset));
            CHECK_EQUAL(kAsset, copy.GetInstanceID());
        }
        CHECK_EQUAL(0, storage.GetReferenceCount(kAsset));
    }

    TEST(DefaultAndNullReferences_AddNothing_AndReleaseNothing)
    {
        AssetReferenceStorage& storage = GetAssetReferenceStorage();
        const size_t entriesBefore = storage.GetEntryCount();
        {
            AssetReference none;
            AssetReference null((PPtr<Object>()));
            AssetReference copy(null);
            CHECK_EQUAL(entriesBefore, storage.GetEntryCount());
        }
        CHECK_EQUAL(entriesBefore, storage.GetEntryCount());
        CHECK_EQUAL(0, storage.GetReferenceCount(0));
    }

    TEST(TheStorage_IsARootCallbackOfTheCollection)
    {
        CHECK(GlobalCallbacks::Get().garbageCollectSharedAssets.IsRegistered(&AssetReferenceStorage::GarbageCollectCallback,
            &GetAssetReferenceStorage()));
    }
}
