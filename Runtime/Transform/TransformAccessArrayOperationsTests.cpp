// Access-array behaviour the built-in suite leaves open: jobs scheduled over
// the sorted ranges on real worker threads, edits by user index, capacity
// requests, several arrays holding one transform, clears without repair, and
// a held transform replaced by a rect transform.
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Jobs/JobBatchDispatcher.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/HighLevelDestruction.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Transform/RectTransform.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Transform/TransformAccessArray.h"
#include "Runtime/Transform/TransformTestFixture.h"
#include "Runtime/Utilities/BatchAllocator.h"

#include <set>

namespace
{
    struct MoveJobData
    {
        const TransformAccessArray* array;
        const TransformJobRange* range;
        uint32_t jobIndex;
    };

    // Each job writes the local x of its transforms: the user index it was given at.
    void MoveTransformsJob(void* userData)
    {
        const MoveJobData& data = *static_cast<const MoveJobData*>(userData);
        const uint32_t begin = data.range->ranges[data.jobIndex * 2];
        const uint32_t end = data.range->ranges[data.jobIndex * 2 + 1];
        for (uint32_t i = begin; i < end; ++i)
        {
            const TransformAccess access = data.array->sortedTransformAccess[i];
            TransformInternal::SetLocalT(access, math::float3(float(data.array->sortedToUserIndex[i]), 1.0f, 0.0f));
        }
    }

    // The transform-job schedule over an array: one job per range, each
    // after the fences of its own blocks.
    void ScheduleMoveJobs(TransformAccessArray& array, dynamic_array<MoveJobData>& jobData, TransformJobRange& range, void*& rangeBlock)
    {
        PrepareTransformAccessArray(array);
        BatchAllocator batch;
        AllocateJobRange(batch, array, range);
        rangeBlock = range.jobCount != 0 ? batch.Commit(kMemTempJobAlloc) : nullptr;
        InitializeJobRange(array, range);

        JobBatchDispatcher dispatcher(kNormalJobPriority, -1);
        dynamic_array<JobFence> jobFences(kMemTempAlloc);
        jobFences.resize_initialized(range.jobCount);
        jobData.resize_uninitialized(range.jobCount);
        for (uint32_t job = 0; job < range.jobCount; ++job)
        {
            dynamic_array<JobFence> dependencies(kMemTempAlloc);
            AddTransformJobDependencies(array, job, dependencies);
            JobFence dependency;
            ScheduleMultiDependencyJob(dependency, dispatcher, dependencies.data(), int(dependencies.size()), kMemTempJobAlloc);
            jobData[job] = MoveJobData{ &array, &range, job };
            dispatcher.ScheduleJobDependsInternal(jobFences[job], MoveTransformsJob, &jobData[job], dependency);
        }
        dispatcher.KickJobs();
        JobFence combined;
        ScheduleMultiDependencyJob(combined, dispatcher, jobFences.data(), int(jobFences.size()), kMemTempJobAlloc);
        DidScheduleTransformJob(array, combined, jobFences.data());
    }
}

UNIT_TEST_SUITE(TransformAccessArrayOperations)
{
    TEST_FIXTURE(TransformFixture, TransformJob_OverSortedRanges_WritesEveryTransformOnce_AndEditsWaitForIt)
    {
        dynamic_array<Transform*> transforms(kMemTempAlloc);
        for (int p = 0; p < 12; ++p)
        {
            Transform* parent = MakeTransform("parent");
            transforms.push_back(parent);
            for (int c = 0; c < 25; ++c)
            {
                Transform* child = MakeTransform(Format("child%d", c).c_str());
                child->SetParent(parent, Transform::kKeepLocalPose);
                transforms.push_back(child);
            }
        }
        // A null entry, which no job receives.
        transforms.push_back(nullptr);
        TransformAccessArray& array = *CreateTransformAccessArray(uint32_t(transforms.size()), 0);
        SetTransforms(array, transforms.data(), uint32_t(transforms.size()));

        for (int round = 0; round < 3; ++round)
        {
            dynamic_array<MoveJobData> jobData(kMemTempAlloc);
            TransformJobRange range;
            void* rangeBlock = nullptr;
            ScheduleMoveJobs(array, jobData, range, rangeBlock);
            // Each block belongs to one job.
            for (uint64_t job = 0; job < array.jobCount; ++job)
                for (uint64_t other = job + 1; other < array.jobCount; ++other)
                    for (size_t i = 0; i < array.hierarchyRanges[job].rangeSize; ++i)
                        for (size_t k = 0; k < array.hierarchyRanges[other].rangeSize; ++k)
                            CHECK(array.hierarchies[array.hierarchyRanges[job].startIndex + i] !=
                                array.hierarchies[array.hierarchyRanges[other].startIndex + k]);
            // Reading a transform completes the fence of its block's job.
            int wrong = 0;
            for (size_t u = 0; u + 1 < transforms.size(); ++u)
                wrong += transforms[u]->GetLocalPosition().x == float(u) ? 0 : 1;
            CHECK_EQUAL(0, wrong);
            // An edit completes the array's combined fence first.
            RemoveTransformSwapBack(array, uint32_t(GetTransformsLength(array) - 1));
            AddTransform(array, nullptr);
            CHECK(IsFenceEmpty(array.fence));
            if (rangeBlock != nullptr)
                free_alloc_internal(rangeBlock, kMemTempJobAlloc);
        }
        DestroyTransformAccessArray(&array);
        CHECK_EQUAL(0u, gInstanceIDToTransformAccessArrayEntry->size());
    }

    TEST_FIXTURE(TransformFixture, SetTransformAtUserIndex_ReplacesTheEntry_AndMovesTheInterest)
    {
        Transform* a = MakeTransform("a");
        Transform* b = MakeTransform("b");
        Transform* list[] = { a, nullptr };
        TransformAccessArray& array = *CreateTransformAccessArray(2, 0);
        SetTransforms(array, list, 2);
        PrepareTransformAccessArray(array);

        SetTransformAtUserIndex(array, 0, b);
        SetTransformAtUserIndex(array, 1, a);
        CHECK(array.isDirtyForSorting);
        CHECK_EQUAL(b, GetTransformAtUserIndex(array, 0));
        CHECK_EQUAL(a, GetTransformAtUserIndex(array, 1));
        CHECK_EQUAL(2u, gInstanceIDToTransformAccessArrayEntry->size());

        SetTransformAtUserIndex(array, 1, nullptr);
        CHECK_EQUAL((Transform*)nullptr, GetTransformAtUserIndex(array, 1));
        CHECK(!TransformHierarchyChangeDispatch::GetSystemInterested(a->GetTransformAccess(), kTransformAccessArrayChangeHandle));
        CHECK(TransformHierarchyChangeDispatch::GetSystemInterested(b->GetTransformAccess(), kTransformAccessArrayDestroyHandle));

        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "TransformAccessArray index out of range");
        SetTransformAtUserIndex(array, 2, a);
        CHECK_EQUAL(2u, GetTransformsLength(array));
        DestroyTransformAccessArray(&array);
    }

    TEST_FIXTURE(TransformFixture, SetTransformsCapacity_BelowTheLengthOrUnchanged_ChangesNothing)
    {
        Transform* list[] = { MakeTransform("a"), MakeTransform("b"), MakeTransform("c") };
        TransformAccessArray& array = *CreateTransformAccessArray(4, 0);
        SetTransforms(array, list, 3);
        const TransformAccess* before = array.sortedTransformAccess;
        SetTransformsCapacity(array, 2);
        SetTransformsCapacity(array, 4);
        CHECK_EQUAL(4u, GetTransformsCapacity(array));
        CHECK(before == array.sortedTransformAccess);

        SetTransformsCapacity(array, 40);
        CHECK_EQUAL(40u, GetTransformsCapacity(array));
        for (uint32_t i = 0; i < 3; ++i)
            CHECK_EQUAL(list[i], GetTransformAtUserIndex(array, i));
        DestroyTransformAccessArray(&array);
    }

    TEST_FIXTURE(TransformFixture, DestroyedTransform_HeldByTwoArrays_LeavesANullEntryInBoth)
    {
        Transform* kept = MakeTransform("kept");
        Transform* doomed = MakeTransform("doomed", false);
        Transform* list[] = { doomed, kept };
        TransformAccessArray& first = *CreateTransformAccessArray(2, 0);
        TransformAccessArray& second = *CreateTransformAccessArray(2, 0);
        SetTransforms(first, list, 2);
        SetTransforms(second, list, 2);
        PrepareTransformAccessArray(first);
        PrepareTransformAccessArray(second);
        CHECK_EQUAL(4u, gInstanceIDToTransformAccessArrayEntry->size());

        DestroyObjectHighLevel(doomed->GetGameObjectPtr(), false);
        CHECK_EQUAL(2u, gInstanceIDToTransformAccessArrayEntry->size());
        for (TransformAccessArray* array : { &first, &second })
        {
            CHECK(array->isDirtyForSorting);
            CHECK_EQUAL((Transform*)nullptr, GetTransformAtUserIndex(*array, 0));
            CHECK_EQUAL(kept, GetTransformAtUserIndex(*array, 1));
            PrepareTransformAccessArray(*array);
            CHECK_EQUAL(1u, array->transformRanges[0].startIndex);
        }
        DestroyTransformAccessArray(&first);
        DestroyTransformAccessArray(&second);
        CHECK_EQUAL(0u, gInstanceIDToTransformAccessArrayEntry->size());
    }

    TEST_FIXTURE(TransformFixture, ClearedBlock_WithoutRepair_LeavesNoElementBehindTheDestroyedArray)
    {
        Transform* a = MakeTransform("a");
        Transform* b = MakeTransform("b");
        b->SetParent(a);
        TransformAccessArray& array = *CreateTransformAccessArray(0, 0);
        AddTransform(array, b);
        AddTransform(array, a);
        a->ClearTransformHierarchyAndApplyToSerializedData();
        CHECK_EQUAL((Transform*)nullptr, GetTransformAtUserIndex(array, 0));
        CHECK_EQUAL((Transform*)nullptr, GetTransformAtUserIndex(array, 1));
        CHECK_EQUAL(2u, TransformAccessArrayInternal::GetInstanceIDsNeedingRepairCount());
        // The swap-back keeps the waiting element of "a" at its new user index.
        RemoveTransformSwapBack(array, 0);
        CHECK_EQUAL(1u, gInstanceIDToTransformAccessArrayEntry->size());
        a->RebuildTransformHierarchy();
        std::set<PPtr<Transform> > set;
        set.insert(PPtr<Transform>(a));
        set.insert(PPtr<Transform>(b));
        RepairTransformAccessArrayEntries(set);
        CHECK_EQUAL(0u, TransformAccessArrayInternal::GetInstanceIDsNeedingRepairCount());
        CHECK_EQUAL(a, GetTransformAtUserIndex(array, 0));
        DestroyTransformAccessArray(&array);
        CHECK_EQUAL(0u, gInstanceIDToTransformAccessArrayEntry->size());
    }

    TEST_FIXTURE(TransformFixture, TransformReplacedByARectTransform_IsHeldByTheArrayFromThenOn)
    {
        Transform* parent = MakeTransform("parent");
        // Untracked: the test destroys its game object.
        Transform* held = MakeTransform("held", false);
        held->SetParent(parent, Transform::kKeepLocalPose);
        TransformAccessArray& array = *CreateTransformAccessArray(0, 0);
        AddTransform(array, held);
        AddTransform(array, parent);

        GameObject* gameObject = held->GetGameObjectPtr();
        Ozmar::Component* added = AddComponent(*gameObject, "RectTransform", NULL);
        CHECK(added != nullptr && added->Is<UI::RectTransform>());
        Transform* rect = added != nullptr ? static_cast<Transform*>(added) : nullptr;
        CHECK_EQUAL(rect, GetTransformAtUserIndex(array, 0));
        CHECK_EQUAL(2u, gInstanceIDToTransformAccessArrayEntry->size());
        if (rect != nullptr)
        {
            CHECK_EQUAL(1u, gInstanceIDToTransformAccessArrayEntry->count(rect->GetInstanceID()));
            // A block of its own: the entry follows the new handle.
            rect->SetParent(nullptr, Transform::kKeepLocalPose);
            CHECK_EQUAL(rect, GetTransformAtUserIndex(array, 0));
            CHECK(rect->GetTransformAccess() == array.sortedTransformAccess[array.userToSortedIndex[0]]);
        }
        // Destroyed: a null entry, and its element goes.
        DestroyObjectHighLevel(gameObject, false);
        CHECK_EQUAL((Transform*)nullptr, GetTransformAtUserIndex(array, 0));
        CHECK_EQUAL(parent, GetTransformAtUserIndex(array, 1));
        CHECK_EQUAL(1u, gInstanceIDToTransformAccessArrayEntry->size());
        DestroyTransformAccessArray(&array);
        CHECK_EQUAL(0u, gInstanceIDToTransformAccessArrayEntry->size());
    }
}
