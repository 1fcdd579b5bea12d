#pragma once
// Pages for per-frame data written by several jobs at once and thrown away
// together: one AtomicPageAllocator per data owner hands out whole pages to
// any thread without locks and frees them all at once; each job carves its
// pieces from its current page through a PerThreadPageAllocator. Pages are
// ordinary labelled allocations of the memory manager.

#include "Runtime/Allocator/AllocatorPoisoning.h"
#include "Runtime/Allocator/MemLabelId.h"

#include <stddef.h>
#include <stdint.h>
#include <atomic>

class AtomicPageAllocator
{
public:
    static const uint32_t kMaxPages = 8192;

    // name is not owned; it names the allocator in its out-of-memory report.
    AtomicPageAllocator(const char* name, const MemLabelId& label);
    ~AtomicPageAllocator() { Clear(); }

    // A page of `size` bytes at alignment 64; past kMaxPages pages between
    // two clears, a fatal report and null. Lock-free.
    void* AllocatePage(size_t size);
    // Frees every page. Not while pages are being handed out.
    void Clear();

    // Pages handed out (or refused) since the last clear.
    uint32_t GetPageCount() const { return m_PageCount.load(std::memory_order_relaxed); }

    AtomicPageAllocator(const AtomicPageAllocator&) = delete;
    AtomicPageAllocator& operator=(const AtomicPageAllocator&) = delete;

private:
    MemLabelId m_Label;
    const char* m_Name;
    // Each slot is written by the thread that claimed its index only.
    void* m_Pages[kMaxPages];
    // The next index to hand out; passes kMaxPages after refusals.
    std::atomic<uint32_t> m_PageCount;
};

// Used by one thread at a time. Pieces are never freed one by one; the
// source's Clear frees their pages. Keeping pieces aligned is the user's
// concern (pages are 64-byte aligned). In the sanitizer build the bytes of a
// page no piece covers yet are off limits.
class PerThreadPageAllocator
{
public:
    static const uint32_t kDefaultPageSize = 32768;

    PerThreadPageAllocator();
    explicit PerThreadPageAllocator(AtomicPageAllocator& source);

    // Takes a first page of kDefaultPageSize bytes.
    void Initialize(AtomicPageAllocator& source);
    // The previous page is simply left to the source.
    void AcquireNewPage(uint32_t size);

    // n bytes from the current page, a new page when they do not fit; null
    // when no page can be had.
    void* Reserve(size_t n)
    {
        if (m_UsedSize + n > m_CurrentPageSize)
        {
            if (n > UINT32_MAX)
                return nullptr;
            AcquireNewPage(n > kDefaultPageSize ? uint32_t(n) : kDefaultPageSize);
            if (m_CurrentPage == nullptr)
                return nullptr;
        }
        void* result = m_CurrentPage + m_UsedSize;
        m_UsedSize += uint32_t(n);
        AllocatorPoisoning::MarkUsable(result, n);
        return result;
    }

    const void* GetCurrentPage() const { return m_CurrentPage; }
    uint32_t GetCurrentPageSize() const { return m_CurrentPageSize; }

private:
    char* m_CurrentPage; // null before the first page
    uint32_t m_UsedSize;
    uint32_t m_CurrentPageSize;
    AtomicPageAllocator* m_Source;
};
