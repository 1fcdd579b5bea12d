// The memory manager's default set-up: which allocators serve which labels,
// with the debug and system-allocator alternatives the command line selects.

#include "Runtime/Allocator/MemoryManager.h"

#include "Runtime/Allocator/BucketAllocator.h"
#include "Runtime/Allocator/DebugAllocator.h"
#include "Runtime/Allocator/DualThreadAllocator.h"
#include "Runtime/Allocator/DynamicHeapAllocator.h"
#include "Runtime/Allocator/LowLevelAllocator.h"
#include "Runtime/Allocator/MemoryManagerPreallocatedBlock.h"
#include "Runtime/Allocator/OzmarDefaultAllocator.h"
#include "Runtime/Allocator/ThreadsafeLinearAllocator.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Utilities/Argv.h"

#include <stdint.h>

namespace
{
    typedef DynamicHeapAllocator<LowLevelAllocator> Heap;
    typedef DualThreadAllocator<Heap> HeapPair;
    typedef OzmarDefaultAllocator<LowLevelAllocator> SystemAllocator;

    const uint32_t kMiB = 1024 * 1024;
}

bool MemoryManager::InitializeDebugAllocator()
{
    DebugAllocator* debug = MemoryManagerDetail::CreateInPreallocatedBlock<DebugAllocator>("ALLOC_DEBUG");
    const core::string value = GetFirstValueForARGV("debugallocator");
    DebugAllocator::ProtectionMode mode = DebugAllocator::kGuardPageNoAccess;
    if (!value.empty() && value[0] == '0')
        mode = DebugAllocator::kNoProtection;
    else if (!value.empty() && value[0] == '1')
        mode = DebugAllocator::kGuardPageReadOnly;
    debug->SetBufferOverrunProtectionMode(mode);
    AddFixedAllocator(debug);
    for (MemLabelIdentifier id = 0; id < kMemLabelCount; ++id)
        BindLabel(id, debug);
    return true;
}

void MemoryManager::InitializeDefaultAllocators()
{
    const bool systemAllocator = HasARGV("systemallocator");
    BaseAllocator* defaultAllocator;
    if (systemAllocator)
    {
        defaultAllocator = MemoryManagerDetail::CreateInPreallocatedBlock<SystemAllocator>("ALLOC_DEFAULT");
        AddFixedAllocator(defaultAllocator);
    }
    else
    {
        BucketAllocator* bucket = MemoryManagerDetail::CreateInPreallocatedBlock<BucketAllocator>("ALLOC_BUCKET", 16, 8, 16 * kMiB, 1);
        m_BucketAllocator = bucket;
        Heap* main = MemoryManagerDetail::CreateInPreallocatedBlock<Heap>(4 * kMiB, 1024, false, nullptr, "ALLOC_DEFAULT_MAIN");
        Heap* thread = MemoryManagerDetail::CreateInPreallocatedBlock<Heap>(1 * kMiB, 1024, true, nullptr, "ALLOC_DEFAULT_THREAD");
        defaultAllocator = MemoryManagerDetail::CreateInPreallocatedBlock<HeapPair>("ALLOC_DEFAULT", bucket, main, thread);
        AddFixedAllocator(defaultAllocator, main, thread);
    }
    for (MemLabelIdentifier id = 0; id < kMemLabelCount; ++id)
        BindLabel(id, defaultAllocator);

    struct LinearSettings
    {
        const char* name;
        uint32_t lifetimeFrames;
        bool lifetimeChecks;
        MemLabelIdentifier labels[2];
    };
    const LinearSettings linear[] = {
        { "ALLOC_TEMP_JOB_1_FRAME", 1, true, { kMemTempJob1FrameId, 0 } },
        { "ALLOC_TEMP_JOB_2_FRAMES", 2, true, { kMemTempJob2FrameId, 0 } },
        { "ALLOC_TEMP_JOB_4_FRAMES", 4, true, { kMemTempJob4FrameId, kMemTempJobAllocId } },
        { "ALLOC_TEMP_JOB_ASYNC", 15, false, { kMemTempBackgroundJobAllocId, kMemTempJobAsyncId } },
    };
    for (const LinearSettings& settings : linear)
    {
        BaseAllocator* allocator = MemoryManagerDetail::CreateInPreallocatedBlock<ThreadsafeLinearAllocator>(kMiB, 64, settings.lifetimeFrames, settings.lifetimeChecks, settings.name);
        AddFixedAllocator(allocator);
        for (MemLabelIdentifier id : settings.labels)
            if (id != 0)
                BindLabel(id, allocator);
    }

    const MemLabelIdentifier gfxLabels[] = { kMemDynamicGeometryId, kMemVertexDataId, kMemImmediateGeometryId, kMemGeometryId, kMemBatchedGeometryId, kMemTextureId };
    const MemLabelIdentifier profilerLabels[] = { kMemProfilerId, kMemMemoryProfilerId, kMemMemoryProfilerStringId };
    if (systemAllocator)
    {
        BaseAllocator* gameObject = MemoryManagerDetail::CreateInPreallocatedBlock<SystemAllocator>("ALLOC_GAMEOBJECT");
        AddFixedAllocator(gameObject);
        BindLabel(kMemBaseObjectId, gameObject);
        BaseAllocator* gfx = MemoryManagerDetail::CreateInPreallocatedBlock<SystemAllocator>("ALLOC_GFX");
        AddFixedAllocator(gfx);
        for (MemLabelIdentifier id : gfxLabels)
            BindLabel(id, gfx);
        BaseAllocator* profiler = MemoryManagerDetail::CreateInPreallocatedBlock<SystemAllocator>("ALLOC_PROFILER");
        AddFixedAllocator(profiler);
        for (MemLabelIdentifier id : profilerLabels)
            BindLabel(id, profiler);
        BindLabel(kMemBootstrapId, m_FallbackAllocator);
        return;
    }

    BucketAllocator* bucket = static_cast<BucketAllocator*>(m_BucketAllocator);
    Heap* gfxMain = MemoryManagerDetail::CreateInPreallocatedBlock<Heap>(4 * kMiB, 0, false, nullptr, "ALLOC_GFX_MAIN");
    Heap* gfxThread = MemoryManagerDetail::CreateInPreallocatedBlock<Heap>(1 * kMiB, 0, true, bucket, "ALLOC_GFX_THREAD");
    HeapPair* gfx = MemoryManagerDetail::CreateInPreallocatedBlock<HeapPair>("ALLOC_GFX", bucket, gfxMain, gfxThread);
    AddFixedAllocator(gfx, gfxMain, gfxThread);
    for (MemLabelIdentifier id : gfxLabels)
        BindLabel(id, gfx, kMemGfxThreadId);
    BindLabel(kMemGfxThreadId, gfxThread);

    struct PairSettings
    {
        const char* name;
        const char* mainName;
        const char* threadName;
        uint32_t mainPoolSize;
        uint32_t threadPoolSize;
        MemLabelIdentifier labels[3];
    };
    const PairSettings pairs[] = {
        { "ALLOC_CACHEOBJECTS", "ALLOC_CACHEOBJECTS_MAIN", "ALLOC_CACHEOBJECTS_THREAD", 8 * kMiB, 2 * kMiB, { kMemTextureCacheId, kMemSerializationId, kMemFileId } },
        { "ALLOC_TYPETREE", "ALLOC_TYPETREE_MAIN", "ALLOC_TYPETREE_THREAD", 4 * kMiB, 1 * kMiB, { kMemTypeTreeId, 0, 0 } },
    };
    for (const PairSettings& settings : pairs)
    {
        Heap* main = MemoryManagerDetail::CreateInPreallocatedBlock<Heap>(settings.mainPoolSize, 0, false, nullptr, settings.mainName);
        Heap* thread = MemoryManagerDetail::CreateInPreallocatedBlock<Heap>(settings.threadPoolSize, 0, true, nullptr, settings.threadName);
        HeapPair* pair = MemoryManagerDetail::CreateInPreallocatedBlock<HeapPair>(settings.name, bucket, main, thread);
        AddFixedAllocator(pair, main, thread);
        for (MemLabelIdentifier id : settings.labels)
            if (id != 0)
                BindLabel(id, pair);
    }

    Heap* profiler = MemoryManagerDetail::CreateInPreallocatedBlock<Heap>(4 * kMiB, 0, true, bucket, "ALLOC_PROFILER");
    AddFixedAllocator(profiler);
    for (MemLabelIdentifier id : profilerLabels)
        BindLabel(id, profiler);

    for (MemLabelIdentifier id = 0; id < kMemLabelCount; ++id)
        if (m_Labels[id].allocator == defaultAllocator)
            m_Labels[id].correspondingThreadLabel = kMemThreadId;
    BindLabel(kMemBootstrapId, m_FallbackAllocator);
}
