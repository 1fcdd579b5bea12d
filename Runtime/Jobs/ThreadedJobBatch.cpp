#include "Runtime/Jobs/ThreadedJobBatch.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Jobs/JobBatchDispatcher.h"
#include "Runtime/Threads/AtomicQueue.h"
#include "Runtime/Threads/ThreadSpecificValue.h"

namespace ThreadedJobBatch
{
    namespace
    {
        ThreadSpecificValue<JobBatch*> g_PerThreadBatch;

        // data[0]: the function, data[1]: its user data.
        AtomicNode* NewNode(const MemLabelId& label)
        {
            AtomicNode* node = new (malloc_internal(sizeof(AtomicNode), 8, label, kAllocateOptionNone, __FILE__, __LINE__)) AtomicNode();
            node->SetNext(nullptr);
            return node;
        }

        void FreeAll(AtomicQueue* queue, const MemLabelId& label)
        {
            while (AtomicNode* node = queue->Dequeue())
                free_alloc_internal(node, label);
            DestroyAtomicQueue(queue, label);
        }
    }

    JobBatch::JobBatch(const MemLabelId& label)
        : m_Pending(CreateAtomicQueue(label))
        , m_FreeNodes(CreateAtomicQueue(label))
        , m_Label(label)
    {
    }

    JobBatch::~JobBatch()
    {
        FreeAll(m_Pending, m_Label);
        FreeAll(m_FreeNodes, m_Label);
    }

    void JobBatch::Defer(DeferredScheduleFunc fn, void* userData)
    {
        AtomicNode* node = m_FreeNodes->Dequeue();
        if (node == nullptr)
            node = NewNode(m_Label);
        node->SetNext(nullptr);
        node->data[0] = reinterpret_cast<void*>(fn);
        node->data[1] = userData;
        m_Pending->Enqueue(node);
    }

    void JobBatch::Transfer(JobBatchDispatcher& dispatcher)
    {
        while (AtomicNode* node = m_Pending->Dequeue())
        {
            reinterpret_cast<DeferredScheduleFunc>(node->data[0])(dispatcher, node->data[1]);
            node->SetNext(nullptr);
            m_FreeNodes->Enqueue(node);
        }
    }

    void JobBatch::KickJobs()
    {
        JobBatchDispatcher dispatcher(kNormalJobPriority, -1);
        Transfer(dispatcher);
        dispatcher.KickJobs();
    }

    void DeferScheduleJobsInternal(DeferredScheduleFunc fn, void* userData)
    {
        if (JobBatch* batch = g_PerThreadBatch)
        {
            batch->Defer(fn, userData);
            return;
        }
        JobBatchDispatcher dispatcher(kNormalJobPriority, -1);
        fn(dispatcher, userData);
        dispatcher.KickJobs();
    }

    JobBatchScope::JobBatchScope(JobBatch* batch)
        : m_Previous(g_PerThreadBatch)
    {
        g_PerThreadBatch = batch;
    }

    JobBatchScope::~JobBatchScope()
    {
        g_PerThreadBatch = m_Previous;
    }
}
