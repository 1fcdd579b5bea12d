#include "Runtime/Jobs/Internal/JobQueue.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Testing/Testing.h"

namespace
{
    void CountJob(void* userData) { __atomic_add_fetch(static_cast<int*>(userData), 1, __ATOMIC_SEQ_CST); }
}

// A group object is reused for many groups; its fences must tell them apart
// however often it was reused.
UNIT_TEST_SUITE(JobGroupVersion)
{
    TEST(CompletedFence_StaysComplete_AfterItsGroupIsReused)
    {
        JobFence first = CreateManualJobFence();
        JobFence oldCopy = first;
        CHECK(CompleteManualJobFence(first));
        // Completing released the group to the pool on this thread; the
        // next group taken on this thread is most likely the same object.
        JobFence second = CreateManualJobFence();
        if (second.groupID.group == oldCopy.groupID.group)
            CHECK(second.groupID.version > oldCopy.groupID.version);
        CHECK(IsFenceDone(oldCopy));
        CHECK(!IsFenceDone(second));
        CHECK(CompleteManualJobFence(second));
    }

    TEST(FenceFromBeforeThe32BitWrap_DoesNotMatchTheGroupAfterIt)
    {
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "JobQueue::CompleteManualJobFenceGroup was called on a fence that has already completed");
        JobFence before = CreateManualJobFence();
        JobGroup* group = before.groupID.group;
        const JobFence stale = before;
        CHECK(CompleteManualJobFence(before));

        // Move the pooled group on by 2^32 versions: its next fence then
        // differs from the stale one only above bit 31.
        CHECK(group->list.Peek() == nullptr);
        group->list.Reset(nullptr, stale.groupID.version + (uint64_t(1) << 32) - 2);
        JobFence after = CreateManualJobFence();
        CHECK(after.groupID.group == group);
        CHECK_EQUAL(uint32_t(stale.groupID.version), uint32_t(after.groupID.version));

        CHECK(IsFenceDone(stale));
        CHECK(!IsFenceDone(after));
        JobFence staleCopy = stale;
        CHECK(!CompleteManualJobFence(staleCopy));
        CHECK(!IsFenceDone(after));

        int ran = 0;
        JobFence dependent;
        ScheduleJobDependsInternal(dependent, CountJob, &ran, after, kNormalJobPriority);
        CHECK(CompleteManualJobFence(after));
        SyncFence(dependent);
        CHECK_EQUAL(1, ran);
    }
}
