// Offset pointers, counted arrays and blob roots under the streamed reader
// and writer (against hand-built streams), the type-tree generator, the
// type-tree-driven reader (against hand-built trees) and the reference pass;
// corrupt counts and missing allocators.

#include "Modules/Animation/corvane/memory/ChainedAllocator.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Serialize/Blobification/BlobTestSupport.h"
#include "Runtime/Serialize/SerializationCaching/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTreeTransfer.h"
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryReadTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryTestSupport.h"
#include "Runtime/Testing/Testing.h"

#include <stdint.h>
#include <string>

using namespace BlobTestSupport;
using StreamedBinaryTestSupport::BytesFromHex;
using StreamedBinaryTestSupport::HexFromBytes;

namespace
{
    const char kCorrupted[] = "The file 'MemoryStream' is corrupted! Remove it and launch ozmar again!\n[Position out of bounds!]";

    std::string CompactHex(const char* spaced) { return HexFromBytes(BytesFromHex(spaced)); }

    // The streamed form of value with allocator as the writer's user data.
    template<class T>
    std::string WriteStreamedHex(T& value, RuntimeBaseAllocator* allocator)
    {
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        MemoryCacheWriter memoryCache(bytes);
        StreamedBinaryWrite writer;
        CachedWriter& cache = writer.Init(kNoTransferInstructionFlags, BuildTargetSelection::NoTarget());
        cache.InitWrite(memoryCache);
        writer.SetUserData(allocator);
        writer.Transfer(value, "Base");
        cache.CompleteWriting();
        return HexFromBytes(bytes);
    }

    template<class T>
    void ReadStreamedHex(T& value, const char* hex, RuntimeBaseAllocator* allocator)
    {
        dynamic_array<uint8_t> bytes = BytesFromHex(hex);
        MemoryCacheReader cache(bytes);
        StreamedBinaryRead read;
        read.Init(kNoTransferInstructionFlags).InitRead(cache, 0, bytes.size());
        read.SetUserData(allocator);
        read.Transfer(value, "Base");
        read.GetCachedReader().End();
    }

    core::string BlobTreeText(const TypeTree& tree)
    {
        core::string text(kMemString);
        tree.Root().DebugPrint(text, 0, static_cast<DebugPrintInstructions>(kDebugPrintMetaFlags | kDebugPrintTypeFlags | kDebugPrintByteSize | kDebugPrintType | kDebugPrintName));
        return text;
    }

    struct FloatArrayHolder
    {
        DECLARE_SERIALIZE(FloatArrayHolder)

        uint32_t count = 0;
        OffsetPtr<float> values;
    };

    template<class TransferFunction>
    void FloatArrayHolder::Transfer(TransferFunction& transfer)
    {
        MANUAL_ARRAY_TRANSFER2(float, values, count);
    }
}

UNIT_TEST_SUITE(OffsetPtrTransfer)
{
    TEST(CopiedOffsetPtr_KeepsItsTarget_AndNullStaysNull)
    {
        float target = 1.0f;
        struct Holder
        {
            OffsetPtr<float> pointer;
        };
        Holder first;
        first.pointer.Set(&target);
        Holder* second = new Holder(first);
        CHECK_EQUAL(&target, second->pointer.Get());
        Holder third;
        third = *second;
        CHECK_EQUAL(&target, third.pointer.Get());
        delete second;
        Holder empty;
        Holder emptyCopy(empty);
        CHECK(emptyCopy.pointer.IsNull());
    }

    TEST(Streamed_CountedArray_IsCountThenElements_WithNoPadding)
    {
        float values[2] = {1.0f, 2.0f};
        FloatArrayRoot root = MakeFloatArrayRoot(values);
        CountingAllocator allocator;
        CHECK_EQUAL(CompactHex("02000000 0000803F 00000040 00004040"), WriteStreamedHex(root, &allocator));
        CHECK_EQUAL(0, allocator.allocations);
    }

    TEST(Streamed_CountedArray_ReadsIntoFreshStorage)
    {
        CountingAllocator allocator;
        FloatArrayRoot root;
        ReadStreamedHex(root, "02000000 0000803F 00000040 00004040", &allocator);
        CHECK_EQUAL(2u, root.n);
        CHECK_EQUAL(1.0f, root.p[0]);
        CHECK_EQUAL(2.0f, root.p[1]);
        CHECK_EQUAL(3.0f, root.f);
        CHECK_EQUAL(1, allocator.allocations);
        CHECK_EQUAL(8u, allocator.bytes);
    }

    TEST(Streamed_CountOfZero_LeavesThePointerNull)
    {
        CountingAllocator allocator;
        float old = 9.0f;
        FloatArrayRoot root;
        root.n = 1;
        root.p.Set(&old);
        ReadStreamedHex(root, "00000000 00004040", &allocator);
        CHECK_EQUAL(0u, root.n);
        CHECK(root.p.IsNull());
        CHECK_EQUAL(3.0f, root.f);
        CHECK_EQUAL(0, allocator.allocations);
    }

    TEST(Streamed_NullOptionalOffsetPtr_IsWrittenAsADefaultTarget_ThatStaysInTheGraph)
    {
        CountingAllocator allocator;
        TestBlobRoot root;
        root.position = math::_float3(1.0f, 2.0f, 3.0f);
        // values: count 0; leaf: id, weight; position: 12 bytes; leaves: count 0.
        const char* expected = "00000000 00000000 00000000 0000803F 00000040 00004040 00000000";
        CHECK_EQUAL(CompactHex(expected), WriteStreamedHex(root, &allocator));
        CHECK(!root.leaf.IsNull());
        CHECK_EQUAL(1, allocator.allocations);
        CHECK_EQUAL(0u, root.leaf->id);

        TestBlobRoot read;
        ReadStreamedHex(read, expected, &allocator);
        CHECK(!read.leaf.IsNull());
        CHECK_EQUAL(0u, read.leaf->id);
        CHECK_EQUAL(0.0f, read.leaf->weight);
        CHECK_EQUAL(3.0f, math::extract(read.position, 2));
    }

    TEST(Streamed_ArrayOfOffsetPtrs_StoresEachTarget)
    {
        CountingAllocator allocator;
        TestBlobRoot root;
        ReadStreamedHex(root, "00000000 05000000 0000803F 00000000 00000000 00000000 02000000 07000000 00000040 08000000 00004040", &allocator);
        CHECK_EQUAL(5u, root.leaf->id);
        CHECK_EQUAL(2u, root.leafCount);
        CHECK_EQUAL(7u, root.leaves[0]->id);
        CHECK_EQUAL(2.0f, root.leaves[0]->weight);
        CHECK_EQUAL(8u, root.leaves[1]->id);
        CHECK_EQUAL(CompactHex("00000000 05000000 0000803F 00000000 00000000 00000000 02000000 07000000 00000040 08000000 00004040"),
            WriteStreamedHex(root, &allocator));
    }

    TEST(Streamed_BlobMember_StoresSizeThenRoot_AndANullRootIsCreatedAfterReserving)
    {
        const char* stored = "50000000 01000000 0000803F 03000000 00000000 00000000 00000000 00000000 00000000 2A000000";
        corvane::memory::ChainedAllocator allocator(kMemTempAlloc, 4096);
        TestBlobOwner owner(&allocator);
        ReadStreamedHex(owner, stored, nullptr);
        CHECK_EQUAL(0x50u, owner.m_RootSize);
        CHECK(owner.m_Root != nullptr);
        // One chunk of the stored size, and the graph inside it.
        const corvane::memory::ChainedAllocator::Chunk* chunk = allocator.GetFirstChunk();
        CHECK(chunk != nullptr && chunk->m_Next == nullptr);
        CHECK_EQUAL(0x50u, chunk->m_Capacity);
        const uint8_t* root = reinterpret_cast<const uint8_t*>(owner.m_Root);
        CHECK(root >= chunk->m_Begin && root + sizeof(TestBlobRoot) <= chunk->m_Begin + chunk->m_Capacity);
        CHECK_EQUAL(1u, owner.m_Root->valueCount);
        CHECK_EQUAL(1.0f, owner.m_Root->values[0]);
        CHECK_EQUAL(3u, owner.m_Root->leaf->id);
        CHECK_EQUAL(42, owner.m_Tail);

        CHECK_EQUAL(CompactHex(stored), WriteStreamedHex(owner, nullptr));
    }

    TEST(Streamed_BlobMember_WithARoot_FillsTheExistingRoot)
    {
        CountingAllocator allocator;
        TestBlobOwner owner(&allocator);
        TestBlobRoot existing;
        owner.m_Root = &existing;
        ReadStreamedHex(owner, "10000000 00000000 04000000 00000000 00000000 00000000 00000000 00000000 00000000", &allocator);
        CHECK_EQUAL(&existing, owner.m_Root);
        CHECK_EQUAL(4u, existing.leaf->id);
        CHECK_EQUAL(1, allocator.allocations);
    }

    TEST(Streamed_HugeStoredBlobSize_IsNotReserved)
    {
        corvane::memory::ChainedAllocator allocator(kMemTempAlloc, 4096);
        TestBlobOwner owner(&allocator);
        ReadStreamedHex(owner, "FFFFFFFF 00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000", nullptr);
        CHECK(owner.m_Root != nullptr);
        CHECK_EQUAL(4096u, allocator.GetFirstChunk()->m_Capacity);
    }

    TEST(Streamed_CorruptCount_AllocatesNothing_AndFailsTheRead)
    {
        CountingAllocator allocator;
        QuadArrayRoot root;
        dynamic_array<uint8_t> bytes = BytesFromHex("00000040");
        bytes.resize_initialized(64, 0);
        MemoryCacheReader cache(bytes);
        StreamedBinaryRead read;
        read.Init(kNoTransferInstructionFlags).InitRead(cache, 0, bytes.size());
        read.SetUserData(&allocator);
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, kCorrupted);
        read.Transfer(root, "Base");
        read.GetCachedReader().End();
        CHECK_EQUAL(0, allocator.allocations);
        CHECK_EQUAL(0u, root.count);
        CHECK(root.items.IsNull());
    }

    TEST(Streamed_WithoutAllocator_LeavesPointersNull_AndFailsTheRead)
    {
        FloatArrayRoot root;
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, kCorrupted);
        ReadStreamedHex(root, "02000000 0000803F 00000040 00004040", nullptr);
        CHECK(root.p.IsNull());
        CHECK_EQUAL(0u, root.n);

        TestBlobRoot withLeaf;
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Blob data was transferred without an allocator for its targets: install the owner's allocator as the transfer's user data first");
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, kCorrupted);
        ReadStreamedHex(withLeaf, "00000000 05000000 0000803F 00000000 00000000 00000000 00000000", nullptr);
        CHECK(withLeaf.leaf.IsNull());
    }

    TEST(Streamed_RefusingAllocator_FailsTheRead)
    {
        CountingAllocator allocator;
        allocator.refuse = true;
        FloatArrayRoot root;
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, kCorrupted);
        ReadStreamedHex(root, "02000000 0000803F 00000040 00004040", &allocator);
        CHECK(root.p.IsNull());
        CHECK_EQUAL(0u, root.n);
    }

    TEST(TypeTree_OffsetPtr_CountedArray_AndBlobMember)
    {
        TestBlobOwner owner(nullptr);
        TypeTree tree(kMemTypeTree, false);
        GenerateTypeTreeTransfer generate(tree, kNoTransferInstructionFlags, &owner, sizeof(owner));
        generate.Transfer(owner, "Base");
        CHECK_EQUAL(
            "Base Type:TestBlobOwner ByteSize:-1 MetaFlag:0\n"
            "\tm_RootSize Type:unsigned int ByteSize:4 MetaFlag:0\n"
            "\tm_Root Type:TestBlobRoot ByteSize:-1 MetaFlag:0\n"
            "\t\tvalues Type:vector ByteSize:-1 MetaFlag:0\n"
            "\t\t\tArray Type:Array ByteSize:-1 MetaFlag:0 IsArray\n"
            "\t\t\t\tsize Type:int ByteSize:4 MetaFlag:0\n"
            "\t\t\t\tdata Type:float ByteSize:4 MetaFlag:0\n"
            "\t\tleaf Type:OffsetPtr ByteSize:8 MetaFlag:0\n"
            "\t\t\tdata Type:TestLeaf ByteSize:8 MetaFlag:0\n"
            "\t\t\t\tid Type:unsigned int ByteSize:4 MetaFlag:0\n"
            "\t\t\t\tweight Type:float ByteSize:4 MetaFlag:0\n"
            "\t\tposition Type:float3 ByteSize:12 MetaFlag:2097152\n"
            "\t\t\tx Type:float ByteSize:4 MetaFlag:2097152\n"
            "\t\t\ty Type:float ByteSize:4 MetaFlag:2097152\n"
            "\t\t\tz Type:float ByteSize:4 MetaFlag:2097152\n"
            "\t\tleaves Type:vector ByteSize:-1 MetaFlag:0\n"
            "\t\t\tArray Type:Array ByteSize:-1 MetaFlag:0 IsArray\n"
            "\t\t\t\tsize Type:int ByteSize:4 MetaFlag:0\n"
            "\t\t\t\tdata Type:OffsetPtr ByteSize:8 MetaFlag:0\n"
            "\t\t\t\t\tdata Type:TestLeaf ByteSize:8 MetaFlag:0\n"
            "\t\t\t\t\t\tid Type:unsigned int ByteSize:4 MetaFlag:0\n"
            "\t\t\t\t\t\tweight Type:float ByteSize:4 MetaFlag:0\n"
            "\tm_Tail Type:int ByteSize:4 MetaFlag:0\n",
            BlobTreeText(tree).c_str());
        // Described from defaults: the owner's graph was not touched.
        CHECK(owner.m_Root == nullptr);
    }

    TEST(ReferencePass_SkipsBlobMembers)
    {
        CountingAllocator allocator;
        TestBlobOwner owner(&allocator);
        RemapPPtrTransfer remap(kNoTransferInstructionFlags, true);
        remap.Transfer(owner, "Base");
        CHECK(owner.m_Root == nullptr);
        CHECK_EQUAL(0, allocator.allocations);
    }

    TEST(SafeRead_TreeWithoutTheArray_LeavesCountAndPointer)
    {
        using namespace SafeBinaryReadTestSupport;
        float old[1] = {7.0f};
        FloatArrayRoot root;
        root.n = 1;
        root.p.Set(old);
        CountingAllocator allocator;
        StoredObject stored("FloatArrayRoot");
        stored.Add(stored.root, "float", "f", 4);
        stored.bytes.U32(BitsOf(3.0f));
        stored.Read([&](SafeBinaryRead& reader) {
            reader.SetUserData(&allocator);
            root.Transfer(reader);
        });
        CHECK_EQUAL(1u, root.n);
        CHECK_EQUAL(old, root.p.Get());
        CHECK_EQUAL(3.0f, root.f);
        CHECK_EQUAL(0, allocator.allocations);
    }

    TEST(SafeRead_FloatArrayStoredAsInt_IsConvertedElementByElement)
    {
        using namespace SafeBinaryReadTestSupport;
        FloatArrayRoot root;
        CountingAllocator allocator;
        StoredObject stored("FloatArrayRoot");
        const TypeTreeIterator field = stored.Add(stored.root, "vector", "p", -1);
        stored.AddArray(field, "int", 4);
        stored.Add(stored.root, "float", "f", 4);
        stored.bytes.U32(2).U32(1).U32(static_cast<uint32_t>(-2)).U32(BitsOf(3.0f));
        stored.Read([&](SafeBinaryRead& reader) {
            reader.SetUserData(&allocator);
            root.Transfer(reader);
        });
        CHECK_EQUAL(2u, root.n);
        CHECK_EQUAL(1.0f, root.p[0]);
        CHECK_EQUAL(-2.0f, root.p[1]);
        CHECK_EQUAL(3.0f, root.f);
    }

    TEST(SafeRead_FloatArray_FastPath)
    {
        using namespace SafeBinaryReadTestSupport;
        FloatArrayRoot root;
        CountingAllocator allocator;
        StoredObject stored("FloatArrayRoot");
        const TypeTreeIterator field = stored.Add(stored.root, "vector", "p", -1);
        stored.AddArray(field, "float", 4);
        stored.bytes.U32(2).U32(BitsOf(1.5f)).U32(BitsOf(2.5f));
        stored.Read([&](SafeBinaryRead& reader) {
            reader.SetUserData(&allocator);
            root.Transfer(reader);
        });
        CHECK_EQUAL(2u, root.n);
        CHECK_EQUAL(1.5f, root.p[0]);
        CHECK_EQUAL(2.5f, root.p[1]);
        CHECK_EQUAL(1, allocator.allocations);
    }

    TEST(SafeRead_OffsetPtrWithoutData_GetsADefaultTarget)
    {
        using namespace SafeBinaryReadTestSupport;
        TestBlobRoot root;
        CountingAllocator allocator;
        StoredObject stored("TestBlobRoot");
        const TypeTreeIterator leaf = stored.Add(stored.root, "OffsetPtr", "leaf", 4);
        stored.Add(leaf, "int", "other", 4);
        stored.bytes.U32(5);
        stored.Read([&](SafeBinaryRead& reader) {
            reader.SetUserData(&allocator);
            root.Transfer(reader);
        });
        CHECK(!root.leaf.IsNull());
        CHECK_EQUAL(0u, root.leaf->id);
        CHECK_EQUAL(1, allocator.allocations);
    }

    TEST(SafeRead_BlobMember_ReadsSizeAndRoot)
    {
        using namespace SafeBinaryReadTestSupport;
        corvane::memory::ChainedAllocator allocator(kMemTempAlloc, 4096);
        TestBlobOwner owner(&allocator);
        StoredObject stored("TestBlobOwner");
        stored.Add(stored.root, "unsigned int", "m_RootSize", 4);
        const TypeTreeIterator root = stored.Add(stored.root, "OldRootName", "m_Root", -1);
        const TypeTreeIterator leaf = stored.Add(root, "OffsetPtr", "leaf", 8);
        const TypeTreeIterator data = stored.Add(leaf, "TestLeaf", "data", 8);
        stored.Add(data, "unsigned int", "id", 4);
        stored.Add(data, "float", "weight", 4);
        stored.bytes.U32(0x40).U32(6).U32(BitsOf(0.25f));
        stored.Read([&](SafeBinaryRead& reader) { owner.Transfer(reader); });
        CHECK_EQUAL(0x40u, owner.m_RootSize);
        CHECK(owner.m_Root != nullptr);
        CHECK_EQUAL(0x40u, allocator.GetFirstChunk()->m_Capacity);
        CHECK_EQUAL(6u, owner.m_Root->leaf->id);
        CHECK_EQUAL(0.25f, owner.m_Root->leaf->weight);
        CHECK(owner.m_Root->values.IsNull());
    }

    TEST(SafeRead_CorruptCount_AllocatesNothing)
    {
        using namespace SafeBinaryReadTestSupport;
        QuadArrayRoot root;
        CountingAllocator allocator;
        StoredObject stored("QuadArrayRoot");
        const TypeTreeIterator field = stored.Add(stored.root, "vector", "items", -1);
        const TypeTreeIterator element = stored.AddArray(field, "Quad", 16);
        stored.Add(element, "unsigned int", "a", 4);
        stored.Add(element, "unsigned int", "b", 4);
        stored.Add(element, "unsigned int", "c", 4);
        stored.Add(element, "unsigned int", "d", 4);
        stored.bytes.U32(0x40000000);
        for (int i = 0; i < 15; ++i)
            stored.bytes.U32(0);
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, kCorruptedMemoryStream);
        stored.Read([&](SafeBinaryRead& reader) {
            reader.SetUserData(&allocator);
            root.Transfer(reader);
        });
        CHECK_EQUAL(0, allocator.allocations);
        CHECK(root.items.IsNull());
    }

    TEST(ChainedAllocator_CarvesAlignedPieces_AndOpensChunksWhenFull)
    {
        corvane::memory::ChainedAllocator allocator(kMemTempAlloc, 64);
        void* first = allocator.Allocate(4, 4);
        void* second = allocator.Allocate(16, 16);
        CHECK_EQUAL(0u, reinterpret_cast<uintptr_t>(second) % 16);
        CHECK(static_cast<uint8_t*>(second) >= static_cast<uint8_t*>(first) + 4);
        void* large = allocator.Allocate(200, 8);
        CHECK(large != nullptr);
        CHECK(allocator.GetFirstChunk()->m_Next == allocator.GetCurrentChunk());
        CHECK_EQUAL(200u, allocator.GetCurrentChunk()->m_Capacity);
        allocator.Reserve(10);
        CHECK_EQUAL(64u, allocator.GetCurrentChunk()->m_Capacity);
        allocator.Reserve(0);
        CHECK_EQUAL(64u, allocator.GetCurrentChunk()->m_Capacity);
        allocator.Release();
        CHECK(allocator.GetFirstChunk() == nullptr);
        CHECK(allocator.Allocate(8, 8) != nullptr);
    }
}
