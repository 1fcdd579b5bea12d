#include "Runtime/Testing/Testing.h"
#include "Runtime/Transform/TransformJobUtilities.h"

#include <vector>

namespace
{
    // Handles into fake blocks: only the addresses matter to the helpers.
    struct Blocks
    {
        TransformHierarchy block[3] = {};

        std::vector<TransformAccess> Handles(std::initializer_list<std::pair<int, int>> runs)
        {
            std::vector<TransformAccess> handles;
            for (const auto& run : runs)
            {
                for (int i = 0; i < run.second; ++i)
                    handles.push_back(TransformAccess{ run.first < 0 ? nullptr : &block[run.first], uint32_t(i) });
            }
            return handles;
        }
    };

    JobFence Fence(uintptr_t group, uint64_t version)
    {
        JobFence fence;
        fence.groupID.group = reinterpret_cast<JobGroup*>(group);
        fence.groupID.version = version;
        return fence;
    }
}

UNIT_TEST_SUITE(TransformJobUtilities)
{
    TEST(ConfigureBlockRanges_NeverSplitABlock)
    {
        Blocks blocks;
        const std::vector<TransformAccess> handles = blocks.Handles({ { 0, 3 }, { 1, 7 } });
        BlockRange ranges[4];
        CHECK_EQUAL(2u, ConfigureBlockRangesFromSortedTransforms(handles.data(), handles.size(), 4, ranges));
        CHECK_EQUAL(0u, ranges[0].startIndex);
        CHECK_EQUAL(3u, ranges[0].rangeSize);
        CHECK_EQUAL(3u, ranges[1].startIndex);
        CHECK_EQUAL(7u, ranges[1].rangeSize);
        CHECK_EQUAL(2u, ranges[0].rangesTotal);
        CHECK_EQUAL(2u, ranges[1].rangesTotal);
    }

    TEST(ConfigureBlockRanges_SkipLeadingNullBlocks_AndHandleEmptyLists)
    {
        Blocks blocks;
        const std::vector<TransformAccess> handles = blocks.Handles({ { -1, 2 }, { 0, 2 }, { 1, 2 }, { 2, 2 } });
        BlockRange ranges[3];
        // The target size counts the skipped handles too: ceil(8 / 3) = 3,
        // so the first range runs to the end of the second block.
        const size_t count = ConfigureBlockRangesFromSortedTransforms(handles.data(), handles.size(), 3, ranges);
        CHECK_EQUAL(2u, count);
        CHECK_EQUAL(2u, ranges[0].startIndex);
        CHECK_EQUAL(4u, ranges[0].rangeSize);
        size_t covered = 0;
        for (size_t i = 0; i < count; ++i)
            covered += ranges[i].rangeSize;
        CHECK_EQUAL(6u, covered);

        const std::vector<TransformAccess> nulls = blocks.Handles({ { -1, 3 } });
        CHECK_EQUAL(0u, ConfigureBlockRangesFromSortedTransforms(nulls.data(), nulls.size(), 3, ranges));
        CHECK_EQUAL(0u, ConfigureBlockRangesFromSortedTransforms(nulls.data(), 0, 3, ranges));

        TransformHierarchy* list[] = { &blocks.block[0], &blocks.block[0], &blocks.block[1] };
        CHECK_EQUAL(2u, ConfigureBlockRangesFromSortedTransformHierarchies(list, 3, 3, ranges));
        CHECK_EQUAL(2u, ranges[0].rangeSize);
    }

    TEST(GetUniqueDependencies_DropRepeatsInARowAndEmptyFences)
    {
        Blocks blocks;
        TransformHierarchy extra[2] = {};
        blocks.block[0].fence = Fence(0x1000, 1);
        blocks.block[1].fence = Fence(0x1000, 1);
        blocks.block[2].fence = JobFence();
        extra[0].fence = Fence(0x1000, 1);
        extra[1].fence = Fence(0x2000, 7);
        TransformHierarchy* list[] = { &blocks.block[0], &blocks.block[1], &blocks.block[2], &extra[0], &extra[1] };
        JobFence fences[5];
        CHECK_EQUAL(2u, GetUniqueDependencies(list, 5, fences));
        CHECK(fences[0].groupID.group == reinterpret_cast<JobGroup*>(0x1000));
        CHECK(fences[1].groupID.group == reinterpret_cast<JobGroup*>(0x2000));
        CHECK_EQUAL(7u, fences[1].groupID.version);
        CHECK(!IsFenceEmpty(blocks.block[0].fence));

        CHECK_EQUAL(2u, GetUniqueDependenciesAndClearHierarchyFence(list, 5, fences));
        for (TransformHierarchy* block : list)
            CHECK(IsFenceEmpty(block->fence));
    }

    TEST(SortAndApplyIndices_OrderByBlockThenSlot)
    {
        Blocks blocks;
        TransformAccess handles[] = { { &blocks.block[1], 2 }, { &blocks.block[0], 5 }, { &blocks.block[1], 0 }, { &blocks.block[0], 1 } };
        uint32_t indices[4];
        sort_indices(handles, indices, 4);
        apply_indices(indices, handles, 4);
        const TransformAccessSortOrder less;
        for (int i = 0; i < 3; ++i)
            CHECK(less(handles[i], handles[i + 1]));
        CHECK_EQUAL(1u, handles[0].index);
        CHECK_EQUAL(3u, indices[0]);
    }
}
