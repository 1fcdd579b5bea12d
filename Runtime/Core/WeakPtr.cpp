#include "Runtime/Core/WeakPtr.h"

namespace
{
    std::atomic<int32_t> s_LiveSharedDataCount(0);
}

WeakPtrSharedData::WeakPtrSharedData(const MemLabelId& label)
    : m_Label(label)
    , m_RefCount(1)
{
    s_LiveSharedDataCount.fetch_add(1);
}

WeakPtrSharedData::~WeakPtrSharedData()
{
    s_LiveSharedDataCount.fetch_sub(1);
}

void WeakPtrSharedData::Release()
{
    // acq_rel: the destroying thread sees every write made before the other
    // references were dropped.
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
    {
        const MemLabelId label = m_Label;
        void* const start = dynamic_cast<void*>(this);
        this->~WeakPtrSharedData();
        free_alloc_internal(start, label);
    }
}

int32_t WeakPtrSharedData::GetLiveCount()
{
    return s_LiveSharedDataCount.load();
}
