// The blob writer's bytes for both pointer widths against hand-built hex,
// the sizing pass, reduce-copy, and a written blob used in place.

#include "Runtime/Serialize/Blobification/BlobWrite.h"

#include "Runtime/Math/Simd/vec-transform.h"
#include "Runtime/Serialize/Blobification/BlobTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryTestSupport.h"
#include "Runtime/Testing/Testing.h"

#include <stdint.h>
#include <string.h>
#include <string>

using namespace BlobTestSupport;

namespace
{
    // Not a 64-bit blob target.
    const BuildTargetPlatform k32BitTarget = static_cast<BuildTargetPlatform>(13);

    template<class T>
    std::string WriteBlobHex(T& root, BuildTargetPlatform target, bool reduceCopy = false)
    {
        dynamic_array<uint8_t, 16> blob(kMemTempAlloc);
        BlobWrite write(blob, kNoTransferInstructionFlags, target);
        write.SetReduceCopy(reduceCopy);
        write.Transfer(root, "Base");
        CHECK_EQUAL(0u, write.GetContextDepth());
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        bytes.assign(blob.begin(), blob.end());
        return StreamedBinaryTestSupport::HexFromBytes(bytes);
    }

    std::string Hex(const char* spaced)
    {
        return StreamedBinaryTestSupport::HexFromBytes(StreamedBinaryTestSupport::BytesFromHex(spaced));
    }

    template<class T>
    size_t BlobSizeOf(T& value, bool use64BitPointers)
    {
        BlobSize size(use64BitPointers, false);
        size.Transfer(value);
        return size.GetSize();
    }

    struct TwoArrays
    {
        DECLARE_SERIALIZE(TwoArrays)

        uint32_t n1 = 0;
        OffsetPtr<float> a;
        uint32_t n2 = 0;
        OffsetPtr<float> b;
    };

    template<class TransferFunction>
    void TwoArrays::Transfer(TransferFunction& transfer)
    {
        TRANSFER_BLOB_ONLY(n1);
        MANUAL_ARRAY_TRANSFER2(float, a, n1);
        TRANSFER_BLOB_ONLY(n2);
        MANUAL_ARRAY_TRANSFER2(float, b, n2);
    }

    // An array written before the fields after it: they are still zero in
    // the reserved block while the array's elements are compared.
    struct ArrayBeforeFields
    {
        DECLARE_SERIALIZE(ArrayBeforeFields)

        uint32_t n = 0;
        OffsetPtr<float> p;
        float a = 0.0f;
        float b = 0.0f;
    };

    template<class TransferFunction>
    void ArrayBeforeFields::Transfer(TransferFunction& transfer)
    {
        TRANSFER_BLOB_ONLY(n);
        MANUAL_ARRAY_TRANSFER2(float, p, n);
        TRANSFER(a);
        TRANSFER(b);
    }

    struct FixedFloats
    {
        DECLARE_SERIALIZE(FixedFloats)

        float values[55];
    };

    template<class TransferFunction>
    void FixedFloats::Transfer(TransferFunction& transfer)
    {
        TransferArray(values, "values", transfer);
    }

    struct TwoLeaves
    {
        DECLARE_SERIALIZE(TwoLeaves)

        OffsetPtr<TestLeaf> first;
        OffsetPtr<TestLeaf> second;
    };

    template<class TransferFunction>
    void TwoLeaves::Transfer(TransferFunction& transfer)
    {
        TRANSFER(first);
        TRANSFER(second);
    }
}

UNIT_TEST_SUITE(BlobWrite)
{
    TEST(IsBuildTarget64BitBlob_TrueForThePlayerAndTwoDesktopTargets)
    {
        for (int target = -3; target < 40; ++target)
        {
            const bool expected = target == -2 || target == 19 || target == 24;
            CHECK_EQUAL(expected, IsBuildTarget64BitBlob(static_cast<BuildTargetPlatform>(target)));
        }
    }

    TEST(CountedArrayRoot_IsExactBytes_ForBothPointerWidths)
    {
        float values[2] = {1.0f, 2.0f};
        FloatArrayRoot root = MakeFloatArrayRoot(values);
        CHECK_EQUAL(Hex("02000000 00000000 10000000 00000000 00004040 00000000 0000803F 00000040"), WriteBlobHex(root, kBuildNoTargetPlatform));
        // On a 32-bit target f follows the 4-byte slot.
        CHECK_EQUAL(Hex("02000000 00000000 10000000 00004040 00000000 00000000 0000803F 00000040"), WriteBlobHex(root, k32BitTarget));
    }

    TEST(EmptyCountedArray_StoresZeroAndAppendsNothing)
    {
        FloatArrayRoot root;
        root.f = 3.0f;
        CHECK_EQUAL(Hex("00000000 00000000 00000000 00000000 00004040 00000000"), WriteBlobHex(root, kBuildNoTargetPlatform));
    }

    TEST(NullOffsetPtr_StoresZeroAndAppendsNothing)
    {
        TestLeaf leaf;
        leaf.id = 7;
        leaf.weight = 1.0f;
        TwoLeaves root;
        root.second.Set(&leaf);
        CHECK_EQUAL(Hex("00000000 00000000 08000000 00000000 07000000 0000803F"), WriteBlobHex(root, kBuildNoTargetPlatform));
    }

    TEST(RootThatIsAnOffsetPtr_TakesAnEightByteRegion_ForBothWidths)
    {
        float value = 2.0f;
        OffsetPtr<float> root;
        root.Set(&value);
        CHECK_EQUAL(Hex("08000000 00000000 00000040"), WriteBlobHex(root, kBuildNoTargetPlatform));
        CHECK_EQUAL(Hex("08000000 00000000 00000040"), WriteBlobHex(root, k32BitTarget));
        OffsetPtr<float> nullRoot;
        CHECK_EQUAL(Hex("00000000 00000000"), WriteBlobHex(nullRoot, kBuildNoTargetPlatform));
    }

    TEST(Float3_TakesSixteenBytes_WithItsFourthLaneCopied)
    {
        math::float4 lanes(1.0f, 2.0f, 3.0f, 4.0f);
        math::_float3 value(lanes.p);
        CHECK_EQUAL(Hex("0000803F 00000040 00004040 00008040"), WriteBlobHex(value, kBuildNoTargetPlatform));
    }

    TEST(NestedGraph_64Bit_IsTheStructureInMemory)
    {
        float values[3] = {1.0f, 2.0f, 3.0f};
        TestLeaf leaf;
        leaf.id = 9;
        leaf.weight = 0.5f;
        TestLeaf second;
        second.id = 10;
        OffsetPtr<TestLeaf> leafPointers[2];
        leafPointers[0].Set(&leaf);
        leafPointers[1].Set(&second);
        TestBlobRoot root;
        root.valueCount = 3;
        root.values.Set(values);
        root.leaf.Set(&leaf);
        root.position = math::_float3(4.0f, 5.0f, 6.0f);
        root.leafCount = 2;
        root.leaves.Set(leafPointers);

        dynamic_array<uint8_t, 16> blob(kMemTempAlloc);
        BlobWrite write(blob, kNoTransferInstructionFlags, kBuildNoTargetPlatform);
        write.Transfer(root, "Base");

        CHECK_EQUAL(sizeof(TestBlobRoot), BlobSizeOf(root, true));
        const TestBlobRoot& copy = *reinterpret_cast<const TestBlobRoot*>(blob.data());
        CHECK_EQUAL(3u, copy.valueCount);
        CHECK_EQUAL(2.0f, copy.values[1]);
        CHECK_EQUAL(3.0f, copy.values[2]);
        CHECK_EQUAL(9u, copy.leaf->id);
        CHECK_EQUAL(0.5f, copy.leaf->weight);
        CHECK_EQUAL(5.0f, math::extract(copy.position, 1));
        CHECK_EQUAL(2u, copy.leafCount);
        CHECK_EQUAL(9u, copy.leaves[0]->id);
        CHECK_EQUAL(10u, copy.leaves[1]->id);
        // Depth first: every target lies inside the blob, after the root.
        const uint8_t* start = blob.data();
        const uint8_t* end = blob.data() + blob.size();
        CHECK(reinterpret_cast<const uint8_t*>(copy.leaves[1].Get()) + sizeof(TestLeaf) <= end);
        CHECK(reinterpret_cast<const uint8_t*>(copy.values.Get()) >= start + sizeof(TestBlobRoot));
    }

    TEST(ReduceCopyOff_IdenticalPointeesAreWrittenTwice)
    {
        float values[2] = {1.0f, 2.0f};
        TwoArrays root;
        root.n1 = root.n2 = 2;
        root.a.Set(values);
        root.b.Set(values);
        CHECK_EQUAL(Hex("02000000 00000000 18000000 00000000 02000000 00000000 10000000 00000000"
                        "0000803F 00000040 0000803F 00000040"),
            WriteBlobHex(root, kBuildNoTargetPlatform));
    }

    TEST(ReduceCopyOn_SecondIdenticalArrayPointsAtTheFirst)
    {
        float values[2] = {1.0f, 2.0f};
        TwoArrays root;
        root.n1 = root.n2 = 2;
        root.a.Set(values);
        root.b.Set(values);
        // b's slot at 24 points at a's elements at 32.
        CHECK_EQUAL(Hex("02000000 00000000 18000000 00000000 02000000 00000000 08000000 00000000"
                        "0000803F 00000040"),
            WriteBlobHex(root, kBuildNoTargetPlatform, true));
    }

    TEST(ReduceCopyOn_ZeroArray_DoesNotFoldOntoUnwrittenFieldsOfItsParent)
    {
        float zeros[2] = {0.0f, 0.0f};
        ArrayBeforeFields root;
        root.n = 2;
        root.p.Set(zeros);
        root.a = 5.0f;
        root.b = 6.0f;
        const std::string hex = WriteBlobHex(root, kBuildNoTargetPlatform, true);
        CHECK_EQUAL(Hex("02000000 00000000 10000000 00000000 0000A040 0000C040 00000000 00000000"), hex);

        dynamic_array<uint8_t, 16> blob(kMemTempAlloc);
        BlobWrite write(blob, kNoTransferInstructionFlags, kBuildNoTargetPlatform);
        write.SetReduceCopy(true);
        write.Transfer(root);
        const ArrayBeforeFields& copy = *reinterpret_cast<const ArrayBeforeFields*>(blob.data());
        CHECK_EQUAL(0.0f, copy.p[0]);
        CHECK_EQUAL(0.0f, copy.p[1]);
        CHECK_EQUAL(5.0f, copy.a);
    }

    TEST(Sizes_CountedArraySlot_Trs_FixedArray)
    {
        float element = 0.0f;
        OffsetPtr<float> pointer;
        uint32_t count = 0;
        OffsetPtrArrayTransfer<float> array(pointer, count, nullptr);
        CHECK_EQUAL(8u, BlobSizeOf(array, true));
        CHECK_EQUAL(8u, BlobSizeOf(array, false));
        CHECK_EQUAL(4u, BlobSizeOf(element, true));

        math::trsX trs;
        CHECK_EQUAL(48u, BlobSizeOf(trs, true));
        CHECK_EQUAL(16u, alignof(math::trsX));
        math::_float3 vector(math::ZeroTag {});
        CHECK_EQUAL(16u, BlobSizeOf(vector, false));

        FixedFloats fixed;
        CHECK_EQUAL(220u, BlobSizeOf(fixed, true));
        // Written as one block of 55 floats.
        for (int i = 0; i < 55; ++i)
            fixed.values[i] = static_cast<float>(i);
        dynamic_array<uint8_t, 16> blob(kMemTempAlloc);
        BlobWrite write(blob, kNoTransferInstructionFlags, kBuildNoTargetPlatform);
        write.Transfer(fixed);
        CHECK_EQUAL(220u, blob.size());
        CHECK_EQUAL(0, memcmp(blob.data(), fixed.values, 220));
    }

    TEST(BlobSize_32BitSlot_IsCountedAsEightBytes)
    {
        FloatArrayRoot root;
        CHECK_EQUAL(24u, BlobSizeOf(root, true));
        CHECK_EQUAL(24u, BlobSizeOf(root, false));
    }
}
