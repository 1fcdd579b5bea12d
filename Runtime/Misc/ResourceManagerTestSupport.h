#pragma once
// Test support only: a resource manager read from bytes by either reader
// (the type-tree-driven one against the manager's own current tree), shared
// by the tests and the fuzz target.

#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Serialize/SerializationCaching/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeCache.h"
#include "Runtime/Serialize/TransferUtility.h"

namespace ResourceManagerTestSupport
{
    inline ResourceManager* NewResourceManager()
    {
        Object* object = Object::Produce(TypeOf<Object>(), TypeOf<ResourceManager>(), 0, kMemBaseObject, kObjectCreationDefault);
        if (object != nullptr)
            object->Reset();
        return static_cast<ResourceManager*>(object);
    }

    // Returns the position the read ended at.
    inline size_t ReadWithTypeTree(ResourceManager& manager, const dynamic_array<uint8_t>& bytes)
    {
        TypeTree tree(kMemTypeTree, false);
        TypeTreeCache::GetTypeTree(&manager, kNoTransferInstructionFlags, tree);
        MemoryCacheReader source(const_cast<dynamic_array<uint8_t>&>(bytes));
        SafeBinaryRead read;
        CachedReader& cache = read.Init(tree.Root(), 0, int64_t(bytes.size()), kNoTransferInstructionFlags, manager.GetMemoryLabel());
        cache.InitRead(source, 0, bytes.size());
        manager.VirtualRedirectTransfer(read);
        return cache.End();
    }
}
