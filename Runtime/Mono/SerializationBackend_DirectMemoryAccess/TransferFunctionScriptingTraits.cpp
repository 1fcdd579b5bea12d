#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/TransferFunctionScriptingTraits.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

namespace
{
    typedef dynamic_array<TransferFunctionScriptingTraits*> TraitsCache;

    TraitsCache* s_TransferFunctionScriptingTraitsCache = nullptr;
    MemLabelId s_CacheLabel = kMemSerialization;

    RegisterRuntimeInitializeAndCleanup s_TransferFunctionScriptingTraitsCacheCleanup(
        &CreateTransferFunctionScriptingTraitsCacheInternal, &ClearTransferFunctionScriptingTraitsCacheInternal, 0);
}

TransferFunctionScriptingTraits::TransferFunctionScriptingTraits()
    : commandGroups(kMemSerialization)
{
}

TransferFunctionScriptingTraits* CreateTransferFunctionScriptingTraits()
{
    return OZMAR_NEW(TransferFunctionScriptingTraits, kMemSerialization)();
}

void AddTransferFunctionScriptingTraitsToCache(TransferType type, TransferFunctionScriptingTraits* traits)
{
    if (s_TransferFunctionScriptingTraitsCache == nullptr)
        return;
    TraitsCache& cache = *s_TransferFunctionScriptingTraitsCache;
    if (cache.size() <= size_t(type))
        cache.resize_initialized(size_t(type) + 1, nullptr);
    cache[type] = traits;
}

TransferFunctionScriptingTraits* GetScriptingTraitsForTransferType(TransferType type)
{
    const TraitsCache* cache = s_TransferFunctionScriptingTraitsCache;
    if (cache == nullptr || size_t(type) >= cache->size())
        return nullptr;
    return (*cache)[type];
}

void ClearTransferFunctionScriptingTraitsCache()
{
    if (s_TransferFunctionScriptingTraitsCache == nullptr)
        return;
    TraitsCache& cache = *s_TransferFunctionScriptingTraitsCache;
    for (TransferFunctionScriptingTraits*& traits : cache)
        OZMAR_DELETE(traits, kMemSerialization);
    cache.clear_dealloc();
}

size_t GetTransferFunctionScriptingTraitsCacheSize()
{
    return s_TransferFunctionScriptingTraitsCache != nullptr ? s_TransferFunctionScriptingTraitsCache->size() : 0;
}

bool IsTransferFunctionScriptingTraitsCacheCreated()
{
    return s_TransferFunctionScriptingTraitsCache != nullptr;
}

void CreateTransferFunctionScriptingTraitsCacheInternal(void*)
{
    if (s_TransferFunctionScriptingTraitsCache != nullptr)
        return;
    // The array is the root of an accounting area of its own; its storage
    // is allocated below it.
    void* memory = malloc_internal(sizeof(TraitsCache), alignof(TraitsCache), kMemSerialization, kAllocateOptionNone, __FILE__, __LINE__);
    const AllocationRootWithSalt root = assign_allocation_root(memory, sizeof(TraitsCache), kMemSerialization, "Managers", "TransferFunctionScriptingTraitsCache");
    s_CacheLabel = MemLabelId(kMemSerialization.identifier, root);
    s_TransferFunctionScriptingTraitsCache = new (memory) TraitsCache(s_CacheLabel);
}

void ClearTransferFunctionScriptingTraitsCacheInternal(void*)
{
    ClearTransferFunctionScriptingTraitsCache();
    if (s_TransferFunctionScriptingTraitsCache == nullptr)
        return;
    s_TransferFunctionScriptingTraitsCache->~TraitsCache();
    free_alloc_internal(s_TransferFunctionScriptingTraitsCache, s_CacheLabel);
    s_TransferFunctionScriptingTraitsCache = nullptr;
    s_CacheLabel = kMemSerialization;
}
