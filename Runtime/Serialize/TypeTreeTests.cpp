#include "Runtime/Serialize/TypeTree.h"

#include "Runtime/Testing/Testing.h"

UNIT_TEST_SUITE(TypeTree)
{
    TEST(TypeTreeIterator_OnEmptyTypeTree_Works)
    {
        TypeTree tree(kMemTypeTree, false);
        TypeTreeIterator iter(&tree, tree.GetData(), 0);
        CHECK(!iter.IsNull());
        CHECK(iter.Type() == NULL);
        CHECK(iter.Name() == NULL);
        CHECK(iter.Father().IsNull());
        CHECK(iter.Children().IsNull());
        CHECK(iter.Next().IsNull());
        CHECK(iter.Last() == iter);
    }

    TEST(TypeTreeWithSharedData_AlteringSharedType_IsDenied)
    {
        TypeTreeShareableData* sharedData = TypeTreeShareableData::Create(kMemTypeTree);
        CHECK(!sharedData->IsShared());
        {
            TypeTree tree(sharedData, kMemTypeTree);
            CHECK(sharedData->IsShared());
        }
        CHECK(!sharedData->IsShared());
        sharedData->Release();
    }

    TEST(TypeTreeSharingData_OnDestroy_CleansUpProperly)
    {
        TypeTreeShareableData* sharedData = TypeTreeShareableData::Create(kMemTypeTree);
        CHECK_EQUAL(1, sharedData->GetRefCount());
        {
            TypeTree tree(sharedData, kMemTypeTree);
            CHECK_EQUAL(2, sharedData->GetRefCount());
        }
        CHECK_EQUAL(1, sharedData->GetRefCount());
        sharedData->Release();
    }

    TEST(TypeTreeWithPrivateAndSharedData_OnDestroy_CleansUpProperly)
    {
        TypeTreeShareableData* sharedData = TypeTreeShareableData::Create(kMemTypeTree);
        CHECK_EQUAL(1, sharedData->GetRefCount());
        {
            TypeTree tree(sharedData, kMemTypeTree);
            CHECK(!tree.UsesPrivateData());
            CHECK_EQUAL(2, sharedData->GetRefCount());
        }
        CHECK_EQUAL(1, sharedData->GetRefCount());
        sharedData->Release();
    }
}
