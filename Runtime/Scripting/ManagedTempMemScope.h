#pragma once
// A scope of temporary memory for managed code on the calling thread: a
// 16 KB stack allocator named "ManagedTempMem", taken from a shared pool and
// made the thread's temporary allocator. Closing the scope frees what was
// allocated in it and restores the thread's previous temporary allocator.
// Scopes nest; each closes on the thread that opened it.

class StackAllocator;

class ManagedTempMemScope
{
public:
    explicit ManagedTempMemScope(bool unused);
    ~ManagedTempMemScope();

    // Pooled allocators not in use, for tests.
    static int GetPooledAllocatorCount();

    ManagedTempMemScope(const ManagedTempMemScope&) = delete;
    ManagedTempMemScope& operator=(const ManagedTempMemScope&) = delete;

private:
    StackAllocator* m_Allocator;
    StackAllocator* m_Previous;
};
