#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Misc/HighLevelDestruction.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Transform/TransformAccessArray.h"
#include "Runtime/Transform/TransformTestFixture.h"

#include <set>

UNIT_TEST_SUITE(TransformAccessArray)
{
    TransformAccess GetTransformAccessFromUserIndex(const TransformAccessArray& transformArray, size_t i)
    {
        return transformArray.sortedTransformAccess[transformArray.userToSortedIndex[i]];
    }

    TransformAccessArray* CreateTransformAccessArray(Transform** transforms, size_t count)
    {
        TransformAccessArray* array = ::CreateTransformAccessArray(uint32_t(count), 0);
        SetTransforms(*array, transforms, uint32_t(count));
        return array;
    }

    void CheckAllTransformAccess(Transform** transforms, unsigned long count, unsigned long dependencyReserveCount, const TransformAccessArray& transformArray)
    {
        CHECK_EQUAL(count, (unsigned long)GetTransformsLength(transformArray));
        CHECK_EQUAL((unsigned long)GetTransformsLength(transformArray), (unsigned long)gInstanceIDToTransformAccessArrayEntry->size());
        CHECK_EQUAL(dependencyReserveCount, (unsigned long)GetDependencyReserveCount(transformArray));
        CHECK_EQUAL(dependencyReserveCount, (unsigned long)transformArray.dependencyReserveCount);
        for (unsigned long i = 0; i < count; ++i)
        {
            CHECK(transforms[i]->GetTransformAccess() == GetTransformAccessFromUserIndex(transformArray, i));
            CHECK(transforms[transformArray.sortedToUserIndex[i]]->GetTransformAccess() == transformArray.sortedTransformAccess[i]);
        }
    }

    TEST_FIXTURE(TransformFixture, CreateAndReparentTransformAccessArray)
    {
        dynamic_array<Transform*> parents(kMemTempAlloc);
        dynamic_array<Transform*> children(kMemTempAlloc);
        for (int p = 0; p < 100; ++p)
        {
            Transform* parent = MakeTransform("parent");
            parents.push_back(parent);
            for (int c = 0; c < 20; ++c)
            {
                Transform* child = MakeTransform(Format("child%d", c).c_str());
                child->SetParent(parent, Transform::kKeepWorldPose);
                children.push_back(child);
            }
        }
        TransformAccessArray& transformArray = *CreateTransformAccessArray(children.data(), children.size());
        PrepareTransformAccessArray(transformArray);
        CheckAllTransformAccess(children.data(), 2000, 100, transformArray);

        for (size_t j = 0; j < 2000; ++j)
        {
            if (j % 2 == 0)
                children[j]->SetParent(nullptr, Transform::kKeepWorldPose);
            else
                children[j]->SetParent(parents[(j / 2) % 100], Transform::kKeepWorldPose);
        }
        PrepareTransformAccessArray(transformArray);
        CheckAllTransformAccess(children.data(), 2000, 1100, transformArray);

        DestroyTransformAccessArray(&transformArray);
        CHECK_EQUAL(0u, gInstanceIDToTransformAccessArrayEntry->size());
    }

    TEST_FIXTURE(TransformFixture, DestroyFromTransformAccessArray)
    {
        Transform* parent = MakeTransform("parent", false);
        dynamic_array<Transform*> children(kMemTempAlloc);
        for (int c = 0; c < 300; ++c)
        {
            Transform* child = MakeTransform(Format("child%d", c).c_str(), false);
            child->SetParent(parent, Transform::kKeepWorldPose);
            children.push_back(child);
        }
        TransformAccessArray& transformArray = *CreateTransformAccessArray(children.data(), children.size());
        for (size_t i = 0; i < 300; i += 3)
            DestroyObjectHighLevel(children[i]->GetGameObjectPtr(), false);
        PrepareTransformAccessArray(transformArray);

        for (size_t i = 0; i < 300; ++i)
        {
            const TransformAccess expected = i % 3 == 0 ? TransformAccess::Null() : children[i]->GetTransformAccess();
            CHECK(expected == GetTransformAccessFromUserIndex(transformArray, i));
        }
        for (size_t i = 0; i < 100; ++i)
            CHECK(TransformAccess::Null() == transformArray.sortedTransformAccess[i]);
        CHECK(transformArray.jobCount > 0);
        if (transformArray.jobCount > 0)
            CHECK_EQUAL(100u, transformArray.transformRanges[0].startIndex);
        CHECK_EQUAL(200u, gInstanceIDToTransformAccessArrayEntry->size());

        DestroyTransformAccessArray(&transformArray);
        CHECK_EQUAL(0u, gInstanceIDToTransformAccessArrayEntry->size());
        DestroyObjectHighLevel(parent->GetGameObjectPtr(), false);
    }

    TEST_FIXTURE(TransformFixture, CreateTransformAccessArrayWithNull)
    {
        Transform* transforms[20] = {};
        TransformAccessArray& transformArray = *CreateTransformAccessArray(transforms, 20);
        PrepareTransformAccessArray(transformArray);
        CHECK_EQUAL(20u, GetTransformsLength(transformArray));
        CHECK_EQUAL(0u, GetDependencyReserveCount(transformArray));
        CHECK_EQUAL(0u, transformArray.dependencyReserveCount);
        CHECK_EQUAL(0u, transformArray.jobCount);
        for (size_t i = 0; i < 20; ++i)
            CHECK(TransformAccess::Null() == GetTransformAccessFromUserIndex(transformArray, i));
        CHECK_EQUAL(0u, gInstanceIDToTransformAccessArrayEntry->size());
        DestroyTransformAccessArray(&transformArray);
    }

    TEST_FIXTURE(TransformFixture, CreateTransformAccessArrayWithEmptyArray)
    {
        TransformAccessArray& transformArray = *CreateTransformAccessArray(nullptr, 0);
        PrepareTransformAccessArray(transformArray);
        CHECK_EQUAL(0u, GetTransformsLength(transformArray));
        CHECK_EQUAL(0u, GetDependencyReserveCount(transformArray));
        CHECK_EQUAL(0u, transformArray.dependencyReserveCount);
        CHECK_EQUAL(0u, transformArray.jobCount);
        CHECK_EQUAL(0u, gInstanceIDToTransformAccessArrayEntry->size());
        DestroyTransformAccessArray(&transformArray);
    }

    TEST_FIXTURE(TransformFixture, DestroyUnsortedArray_DoesNotAssert)
    {
        Transform* test = MakeTransform("test");
        TransformAccessArray& transformArray = *CreateTransformAccessArray(&test, 1);
        CHECK(transformArray.isDirtyForSorting);
        DestroyTransformAccessArray(&transformArray);
    }

    TEST_FIXTURE(TransformFixture, AddRemoveTransform)
    {
        Transform* a = MakeTransform("a");
        Transform* b = MakeTransform("b");
        Transform* c = MakeTransform("c");
        TransformAccessArray& transformArray = *::CreateTransformAccessArray(0, 0);
        PrepareTransformAccessArray(transformArray);
        CHECK_EQUAL(0u, GetTransformsLength(transformArray));
        CHECK_EQUAL(0u, GetTransformsCapacity(transformArray));

        AddTransform(transformArray, a);
        AddTransform(transformArray, b);
        AddTransform(transformArray, c);
        CHECK_EQUAL(3u, GetTransformsLength(transformArray));
        CHECK_EQUAL(6u, GetTransformsCapacity(transformArray));
        CHECK_EQUAL(3u, gInstanceIDToTransformAccessArrayEntry->size());

        RemoveTransformSwapBack(transformArray, 1);
        ValidateSortIndices(transformArray);
        CHECK_EQUAL(2u, gInstanceIDToTransformAccessArrayEntry->size());
        CHECK_EQUAL(a, GetTransformAtUserIndex(transformArray, 0));
        CHECK_EQUAL(c, GetTransformAtUserIndex(transformArray, 1));

        RemoveTransformSwapBack(transformArray, 1);
        RemoveTransformSwapBack(transformArray, 0);
        ValidateSortIndices(transformArray);
        CHECK_EQUAL(0u, gInstanceIDToTransformAccessArrayEntry->size());
        CHECK_EQUAL(0u, GetTransformsLength(transformArray));
        CHECK_EQUAL(6u, GetTransformsCapacity(transformArray));
        DestroyTransformAccessArray(&transformArray);
    }

    TEST_FIXTURE(TransformFixture, AddRemoveSameTransform)
    {
        Transform* a = MakeTransform("a");
        TransformAccessArray& transformArray = *::CreateTransformAccessArray(0, 0);
        PrepareTransformAccessArray(transformArray);
        AddTransform(transformArray, a);
        AddTransform(transformArray, a);
        CHECK_EQUAL(2u, GetTransformsLength(transformArray));
        CHECK_EQUAL(2u, gInstanceIDToTransformAccessArrayEntry->size());
        CHECK(TransformHierarchyChangeDispatch::GetSystemInterested(a->GetTransformAccess(), kTransformAccessArrayChangeHandle));

        RemoveTransformSwapBack(transformArray, 1);
        CHECK(TransformHierarchyChangeDispatch::GetSystemInterested(a->GetTransformAccess(), kTransformAccessArrayChangeHandle));
        RemoveTransformSwapBack(transformArray, 0);
        CHECK(!TransformHierarchyChangeDispatch::GetSystemInterested(a->GetTransformAccess(), kTransformAccessArrayChangeHandle));
        ValidateSortIndices(transformArray);
        CHECK_EQUAL(0u, gInstanceIDToTransformAccessArrayEntry->size());
        DestroyTransformAccessArray(&transformArray);
    }

    TEST_FIXTURE(TransformFixture, ClearTransformHierararchyAndRepair)
    {
        Transform* a = MakeTransform("a");
        std::set<PPtr<Transform> > transforms;
        transforms.insert(PPtr<Transform>(a));
        TransformAccessArray& transformArray = *::CreateTransformAccessArray(0, 0);
        PrepareTransformAccessArray(transformArray);
        AddTransform(transformArray, a);

        a->ClearTransformHierarchyAndApplyToSerializedData();
        CHECK(TransformAccess::Null() == GetTransformAccessFromUserIndex(transformArray, 0));
        if (a->GetTransformAccess().hierarchy == nullptr)
            a->RebuildTransformHierarchy();
        RepairTransformAccessArrayEntries(transforms);
        CHECK(a->GetTransformAccess() == GetTransformAccessFromUserIndex(transformArray, 0));
        DestroyTransformAccessArray(&transformArray);
    }
}
