#pragma once
// ThreadedJobBatch: lets several threads defer their scheduling into one
// batch that is kicked later, possibly from another thread. A thread makes a
// batch current with JobBatchScope; deferred functions then wait in the
// batch's lock-free FIFO until KickJobs runs them into one dispatcher.

#include "Runtime/Allocator/MemLabelId.h"

class AtomicQueue;
class JobBatchDispatcher;

namespace ThreadedJobBatch
{
    typedef void (*DeferredScheduleFunc)(JobBatchDispatcher& dispatcher, void* userData);

    class JobBatch
    {
    public:
        explicit JobBatch(const MemLabelId& label);
        // Pending functions are dropped without running.
        ~JobBatch();

        // Runs every pending function into one dispatcher and kicks it.
        void KickJobs();
        void Transfer(JobBatchDispatcher& dispatcher);
        void Defer(DeferredScheduleFunc fn, void* userData);

        JobBatch(const JobBatch&) = delete;
        JobBatch& operator=(const JobBatch&) = delete;

    private:
        AtomicQueue* m_Pending;
        AtomicQueue* m_FreeNodes;
        MemLabelId m_Label;
    };

    // Into the calling thread's current batch, or, without one, at once
    // through a dispatcher of its own.
    void DeferScheduleJobsInternal(DeferredScheduleFunc fn, void* userData);

    class JobBatchScope
    {
    public:
        explicit JobBatchScope(JobBatch* batch);
        ~JobBatchScope();

        JobBatchScope(const JobBatchScope&) = delete;
        JobBatchScope& operator=(const JobBatchScope&) = delete;

    private:
        JobBatch* m_Previous;
    };
}
