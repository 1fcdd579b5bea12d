#include "Runtime/Allocator/PageAllocator.h"

#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Core/Format/NumberConversion.h"
#include "Runtime/Logging/LogAssert.h"

#include <stdio.h>

namespace
{
    // A page goes back to its heap whole, also the bytes a per-thread
    // allocator never handed out.
    void MarkPageUsable(void* page)
    {
#if defined(ENGINE_ALLOCATOR_POISONING)
        BaseAllocator* owner = page != nullptr ? GetMemoryManager().GetAllocatorContainingPtr(page) : nullptr;
        if (owner != nullptr)
            AllocatorPoisoning::MarkUsable(page, owner->GetRequestedPtrSize(page));
#else
        (void)page;
#endif
    }
}

AtomicPageAllocator::AtomicPageAllocator(const char* name, const MemLabelId& label)
    : m_Label(label)
    , m_Name(name)
    , m_PageCount(0)
{
}

void* AtomicPageAllocator::AllocatePage(size_t size)
{
    const uint32_t index = m_PageCount.fetch_add(1, std::memory_order_relaxed);
    if (index < kMaxPages)
    {
        void* page = malloc_internal(size, 64, m_Label, kAllocateOptionNone, "./Runtime/Allocator/PageAllocator", __LINE__);
        m_Pages[index] = page;
        return page;
    }
    const uint64_t kMaxAllowedMemory = 268435456;
    char message[256];
    snprintf(message, sizeof(message), "%s Page Allocator out of memory. Maximum allowed memory: %s", m_Name, FormatBytes(int64_t(kMaxAllowedMemory)).c_str());
    DebugStringToFile(message, __FILE__, __LINE__, -1, kError | kFatal);
    return nullptr;
}

void AtomicPageAllocator::Clear()
{
    const uint32_t count = m_PageCount.load(std::memory_order_acquire);
    const uint32_t pages = count < kMaxPages ? count : kMaxPages;
    for (uint32_t i = 0; i < pages; ++i)
    {
        MarkPageUsable(m_Pages[i]);
        free_alloc_internal(m_Pages[i], m_Label);
    }
    m_PageCount.store(0, std::memory_order_release);
}

PerThreadPageAllocator::PerThreadPageAllocator()
    : m_CurrentPage(nullptr)
    , m_UsedSize(0)
    , m_CurrentPageSize(0)
    , m_Source(nullptr)
{
}

PerThreadPageAllocator::PerThreadPageAllocator(AtomicPageAllocator& source)
    : PerThreadPageAllocator()
{
    Initialize(source);
}

void PerThreadPageAllocator::Initialize(AtomicPageAllocator& source)
{
    m_Source = &source;
    AcquireNewPage(kDefaultPageSize);
}

void PerThreadPageAllocator::AcquireNewPage(uint32_t size)
{
    m_UsedSize = 0;
    m_CurrentPage = m_Source != nullptr ? static_cast<char*>(m_Source->AllocatePage(size)) : nullptr;
    m_CurrentPageSize = m_CurrentPage != nullptr ? size : 0;
    // Reserve opens each piece as it hands it out.
    AllocatorPoisoning::MarkOffLimits(m_CurrentPage, m_CurrentPageSize);
}
