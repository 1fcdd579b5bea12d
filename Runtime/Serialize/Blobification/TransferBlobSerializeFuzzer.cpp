// The blob root of an asset read from outside data: a test blob owner (a
// counted array, a nested offset pointer, a SIMD vector and an array of
// offset pointers under TransferBlobSerialize) over the owner's chained
// allocator. The first byte picks the reader: even the streamed reader, odd
// the type-tree-driven reader against the tree the owner generates; the rest
// is the object's bytes, copied to a block of exactly their size.

#include "Modules/Animation/corvane/memory/ChainedAllocator.h"
#include "Runtime/Serialize/Blobification/BlobTestSupport.h"
#include "Runtime/Serialize/Blobification/BlobWrite.h"
#include "Runtime/Serialize/SerializationCaching/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTreeTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Testing/Fuzzing/FuzzEngine.h"

#include <stdint.h>
#include <string.h>

using namespace BlobTestSupport;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnsureEngineStarted();
    if (size == 0)
        return 0;
    const bool typeTreeDriven = (data[0] & 1) != 0;

    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    bytes.assign(data + 1, data + size);
    MemoryCacheReader source(bytes);

    corvane::memory::ChainedAllocator allocator(kMemTempAlloc, 256);
    TestBlobOwner owner(&allocator);
    if (typeTreeDriven)
    {
        TypeTree tree(kMemTypeTree, false);
        {
            TestBlobOwner described(nullptr);
            GenerateTypeTreeTransfer generate(tree, kNoTransferInstructionFlags, &described, sizeof(described));
            generate.Transfer(described, "Base");
        }
        SafeBinaryRead read;
        CachedReader& cache = read.Init(tree.Root(), 0, static_cast<int64_t>(bytes.size()), kNoTransferInstructionFlags, kMemTempAlloc);
        cache.InitRead(source, 0, bytes.size());
        read.Transfer(owner, "Base");
        cache.End();
    }
    else
    {
        StreamedBinaryRead read;
        read.Init(kNoTransferInstructionFlags).InitRead(source, 0, bytes.size());
        read.Transfer(owner, "Base");
        read.GetCachedReader().End();
    }

    // Whatever was read is a consistent graph: every count has its storage.
    if (owner.m_Root != nullptr)
    {
        TestBlobRoot& root = *owner.m_Root;
        if (root.valueCount != 0 && root.values.IsNull())
            __builtin_trap();
        if (root.leafCount != 0 && root.leaves.IsNull())
            __builtin_trap();
        // And it lays out as a blob.
        dynamic_array<uint8_t, 16> blob(kMemTempAlloc);
        BlobWrite write(blob, kNoTransferInstructionFlags, kBuildNoTargetPlatform);
        write.Transfer(root);
    }
    return 0;
}
