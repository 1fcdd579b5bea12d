// The container and value instances that animation data goes through: the
// fixed index table, keyframe lists, quaternions, the SIMD vectors and
// transforms, and strings under the animation label, read by the
// type-tree-driven reader from hand-built bytes and described by the type
// tree generator.

#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Simd/vec-transform.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTreeTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryReadTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/StaticArrayTransfer.h"
#include "Runtime/Testing/Testing.h"

#include <stdint.h>

namespace
{
    using namespace SafeBinaryReadTestSupport;

    const int kIndexCount = 200;

    // "m_IndexArray" stored as a "staticvector" of count "int" values 1000 + i
    // (count itself as the stored size), then "after".
    void StoreIndexTable(StoredObject& object, uint32_t storedSize, int count)
    {
        const TypeTreeIterator table = object.Add(object.root, "staticvector", "m_IndexArray", -1);
        object.AddArray(table, "int", 4);
        object.Add(object.root, "int", "after", 4);
        object.bytes.U32(storedSize);
        for (int i = 0; i < count; ++i)
            object.bytes.U32(static_cast<uint32_t>(1000 + i));
        object.bytes.U32(77);
    }

    // "m_Curve": keys stored with time, value, slopes and weighted mode but
    // no weights; key i is (i, 10 i, 0, 0, 0).
    void StoreKeysWithoutWeights(StoredObject& object, int count)
    {
        const TypeTreeIterator curve = object.Add(object.root, "vector", "m_Curve", -1);
        const TypeTreeIterator key = object.AddArray(curve, "Keyframe", 20);
        object.Add(key, "float", "time", 4);
        object.Add(key, "float", "value", 4);
        object.Add(key, "float", "inSlope", 4);
        object.Add(key, "float", "outSlope", 4);
        object.Add(key, "int", "weightedMode", 4);
        object.bytes.U32(static_cast<uint32_t>(count));
        for (int i = 0; i < count; ++i)
            object.bytes.U32(BitsOf(float(i))).U32(BitsOf(10.0f * i)).U32(0).U32(0).U32(0);
    }

    void AddFloats(StoredObject& object, const TypeTreeIterator& parent, const char* type, const char* name, const char* const* components, int count)
    {
        const TypeTreeIterator node = object.Add(parent, type, name, 4 * count, kVectorTransferMetaFlag);
        for (int i = 0; i < count; ++i)
            object.Add(node, "float", components[i], 4, kVectorTransferMetaFlag);
    }

    const char* const kXYZW[] = { "x", "y", "z", "w" };

    float Lane(const math::float3& v, int lane)
    {
        alignas(16) float lanes[4];
        _mm_store_ps(lanes, v.p);
        return lanes[lane];
    }

    core::string AnimationTreeText(const TypeTree& tree)
    {
        core::string text(kMemString);
        tree.Root().DebugPrint(text, 0, static_cast<DebugPrintInstructions>(63));
        return text;
    }
}

UNIT_TEST_SUITE(AnimationDataTransfer)
{
    TEST(IndexTable_TakesAtMost200StoredEntries_AndKeepsTheOthers)
    {
        struct Case
        {
            uint32_t storedSize;
            int storedCount;
            uint64_t expectedCount;
            // A negative size is corrupt: nothing after the table can be found.
            bool readAfter;
        };
        const Case cases[] = {
            { 250, 250, 200, true },
            { 10, 10, 10, true },
            { 200, 200, 200, true },
            { 0, 0, 0, true },
            // A negative stored size compares as above the limit.
            { 0xFFFFFFFFu, 200, 200, false },
        };
        for (const Case& test : cases)
        {
            StoredObject object("MuscleClipConstant");
            StoreIndexTable(object, test.storedSize, test.storedCount);
            int indices[kIndexCount];
            for (int& index : indices)
                index = -1;
            StaticArrayTransfer<int, kIndexCount> table(indices);
            int after = 0;
            object.Read([&](SafeBinaryRead& reader) {
                reader.Transfer(table, "m_IndexArray");
                if (test.readAfter)
                    reader.Transfer(after, "after");
            });
            CHECK_EQUAL(test.expectedCount, table.count);
            CHECK_EQUAL(test.readAfter ? 77 : 0, after);
            for (int i = 0; i < kIndexCount; ++i)
                CHECK_EQUAL(uint64_t(i) < test.expectedCount ? 1000 + i : -1, indices[i]);
            CHECK(!object.reader.GetCachedReader().IsOutOfBounds());
        }
    }

    TEST(IndexTable_EntriesAreByteSwappedUnderTheFlag_AndConvertedWhenStoredAsAnotherType)
    {
        StoredObject swapped("MuscleClipConstant", true);
        StoreIndexTable(swapped, 3, 3);
        int swappedIndices[kIndexCount] = {};
        StaticArrayTransfer<int, kIndexCount> swappedTable(swappedIndices);
        swapped.Read([&](SafeBinaryRead& reader) { reader.Transfer(swappedTable, "m_IndexArray"); }, kSwapEndianess);
        CHECK_EQUAL(1000, swappedIndices[0]);
        CHECK_EQUAL(1002, swappedIndices[2]);

        StoredObject retyped("MuscleClipConstant");
        const TypeTreeIterator table = retyped.Add(retyped.root, "staticvector", "m_IndexArray", -1);
        retyped.AddArray(table, "SInt16", 2);
        retyped.bytes.U32(2).U16(0xFFFF).U16(7);
        int retypedIndices[kIndexCount] = {};
        StaticArrayTransfer<int, kIndexCount> retypedTable(retypedIndices);
        retyped.Read([&](SafeBinaryRead& reader) { reader.Transfer(retypedTable, "m_IndexArray"); });
        CHECK_EQUAL(2u, retypedTable.count);
        CHECK_EQUAL(-1, retypedIndices[0]);
        CHECK_EQUAL(7, retypedIndices[1]);
    }

    TEST(IndexTable_WithMoreEntriesThanTheObjectHolds_IsRefusedAndKeepsItsEntries)
    {
        // A negative size read as 200 entries, with only 3 stored.
        StoredObject object("MuscleClipConstant");
        const TypeTreeIterator table = object.Add(object.root, "staticvector", "m_IndexArray", -1);
        object.AddArray(table, "int", 4);
        object.bytes.U32(0x80000000u).U32(1).U32(2).U32(3);
        int indices[kIndexCount];
        for (int& index : indices)
            index = -1;
        StaticArrayTransfer<int, kIndexCount> proxy(indices);
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, kCorruptedMemoryStream);
        object.Read([&](SafeBinaryRead& reader) { reader.Transfer(proxy, "m_IndexArray"); });
        CHECK_EQUAL(-1, indices[0]);
        CHECK_EQUAL(-1, indices[kIndexCount - 1]);
    }

    TEST(IndexTable_TypeTree_IsAStaticVectorOfInts)
    {
        struct Holder
        {
            int indices[4];
        } holder = {};
        StaticArrayTransfer<int, 4> proxy(holder.indices);
        TypeTree tree(kMemTypeTree, false);
        GenerateTypeTreeTransfer transfer(tree, kNoTransferInstructionFlags, nullptr, 0);
        transfer.BeginTransfer("Base", "Holder", nullptr, kNoTransferFlags);
        transfer.Transfer(proxy, "m_IndexArray");
        transfer.EndTransfer();
        const TypeTreeIterator field = tree.Root().Children();
        CHECK_EQUAL("staticvector", field.Type());
        CHECK_EQUAL("int", field.Children().Children().Next().Type());
    }

    TEST(KeyframeList_ReadIntoAShorterArray_GetsNewKeysWithThirdWeights_BeforeTheStoredValues)
    {
        StoredObject object("AnimationCurve");
        StoreKeysWithoutWeights(object, 3);
        dynamic_array<KeyframeTpl<float>> keys(kMemTempAlloc);
        KeyframeTpl<float> held(5.0f, 50.0f);
        held.inWeight = 0.9f;
        held.outWeight = 0.8f;
        keys.push_back(held);

        object.Read([&](SafeBinaryRead& reader) { reader.Transfer(keys, "m_Curve"); });
        CHECK_EQUAL(3u, keys.size());
        if (keys.size() != 3)
            return;
        // The held key's weights are not stored: they stay.
        CHECK_EQUAL(0.9f, keys[0].inWeight);
        CHECK_EQUAL(0.8f, keys[0].outWeight);
        for (int i = 0; i < 3; ++i)
        {
            CHECK_EQUAL(float(i), keys[i].time);
            CHECK_EQUAL(10.0f * i, keys[i].value);
        }
        for (int i = 1; i < 3; ++i)
        {
            CHECK_EQUAL(BitsOf(0.33333334f), BitsOf(keys[i].inWeight));
            CHECK_EQUAL(BitsOf(0.33333334f), BitsOf(keys[i].outWeight));
            CHECK_EQUAL(0, keys[i].weightedMode);
        }
    }

    TEST(KeyframeList_ReadIntoALongerArray_ShortensWithoutReleasingStorage)
    {
        StoredObject object("AnimationCurve");
        StoreKeysWithoutWeights(object, 2);
        dynamic_array<KeyframeTpl<float>> keys(kMemTempAlloc);
        keys.resize_initialized(6);
        const KeyframeTpl<float>* storage = keys.data();

        object.Read([&](SafeBinaryRead& reader) { reader.Transfer(keys, "m_Curve"); });
        CHECK_EQUAL(2u, keys.size());
        CHECK_EQUAL(6u, keys.capacity());
        CHECK(storage == keys.data());
        CHECK_EQUAL(10.0f, keys.empty() ? 0.0f : keys.back().value);
    }

    TEST(QuaternionKeyframes_NewKeysAreZero_WithEightThirdWeights)
    {
        StoredObject object("QuaternionCurve");
        const TypeTreeIterator curve = object.Add(object.root, "vector", "m_Curve", -1);
        const TypeTreeIterator key = object.AddArray(curve, "Keyframe", 4);
        object.Add(key, "float", "time", 4);
        object.bytes.U32(1).U32(BitsOf(2.5f));

        dynamic_array<KeyframeTpl<Quaternionf>> keys(kMemTempAlloc);
        object.Read([&](SafeBinaryRead& reader) { reader.Transfer(keys, "m_Curve"); });
        CHECK_EQUAL(1u, keys.size());
        if (keys.size() != 1)
            return;
        const KeyframeTpl<Quaternionf>& read = keys[0];
        CHECK_EQUAL(2.5f, read.time);
        CHECK(read.value == Quaternionf(0.0f, 0.0f, 0.0f, 0.0f));
        CHECK(read.inSlope == Quaternionf(0.0f, 0.0f, 0.0f, 0.0f));
        CHECK(read.outSlope == Quaternionf(0.0f, 0.0f, 0.0f, 0.0f));
        const Quaternionf third(0.33333334f, 0.33333334f, 0.33333334f, 0.33333334f);
        CHECK(read.inWeight == third);
        CHECK(read.outWeight == third);
    }

    TEST(Quaternion_TypeTree_HasFourFloatChildren_AndTheVectorMetaFlag)
    {
        struct Holder
        {
            Quaternionf q;
        } holder = {};
        TypeTree tree(kMemTypeTree, false);
        GenerateTypeTreeTransfer transfer(tree, kNoTransferInstructionFlags, &holder, sizeof(holder));
        transfer.BeginTransfer("Base", "Holder", reinterpret_cast<char*>(&holder), kNoTransferFlags);
        transfer.Transfer(holder.q, "q");
        transfer.EndTransfer();
        CHECK_EQUAL(
            "Base Type:Holder ByteSize:16 MetaFlag:0 (node index: 0)\n"
            "\tq Type:Quaternionf ByteSize:16 MetaFlag:2097152 (node index: 1)\n"
            "\t\tx Type:float ByteSize:4 MetaFlag:2097152 (node index: 2)\n"
            "\t\ty Type:float ByteSize:4 MetaFlag:2097152 (node index: 3)\n"
            "\t\tz Type:float ByteSize:4 MetaFlag:2097152 (node index: 4)\n"
            "\t\tw Type:float ByteSize:4 MetaFlag:2097152 (node index: 5)\n",
            AnimationTreeText(tree).c_str());
    }

    TEST(Float3_ReadsThreeLanes_AndLeavesTheFourthUnchanged)
    {
        StoredObject object("Holder");
        AddFloats(object, object.root, "float3", "v", kXYZW, 3);
        object.bytes.U32(BitsOf(1.0f)).U32(BitsOf(2.0f)).U32(BitsOf(3.0f));
        math::float3 v(math::float4(9.0f, 9.0f, 9.0f, 7.0f).p);
        object.Read([&](SafeBinaryRead& reader) { reader.Transfer(v, "v"); });
        CHECK_EQUAL(1.0f, Lane(v, 0));
        CHECK_EQUAL(2.0f, Lane(v, 1));
        CHECK_EQUAL(3.0f, Lane(v, 2));
        CHECK_EQUAL(7.0f, Lane(v, 3));
    }

    TEST(Xform_ReadsTranslationRotationAndScale)
    {
        StoredObject object("Holder");
        const TypeTreeIterator xform = object.Add(object.root, "xform", "x", 40);
        AddFloats(object, xform, "float3", "t", kXYZW, 3);
        AddFloats(object, xform, "float4", "q", kXYZW, 4);
        AddFloats(object, xform, "float3", "s", kXYZW, 3);
        for (int i = 1; i <= 10; ++i)
            object.bytes.U32(BitsOf(float(i)));

        math::trsX trs(math::float3(0.0f, 0.0f, 0.0f), math::float4(0.0f, 0.0f, 0.0f, 1.0f), math::float3(1.0f, 1.0f, 1.0f));
        object.Read([&](SafeBinaryRead& reader) { reader.Transfer(trs, "x"); });
        const float expectedT[] = { 1.0f, 2.0f, 3.0f };
        const float expectedS[] = { 8.0f, 9.0f, 10.0f };
        for (int i = 0; i < 3; ++i)
        {
            CHECK_EQUAL(expectedT[i], Lane(trs.t, i));
            CHECK_EQUAL(expectedS[i], Lane(trs.s, i));
        }
        CHECK_EQUAL(4.0f, trs.q.x);
        CHECK_EQUAL(5.0f, trs.q.y);
        CHECK_EQUAL(6.0f, trs.q.z);
        CHECK_EQUAL(7.0f, trs.q.w);
    }

    TEST(StringUnderTheAnimationLabel_ReadsItsCharacters_AndKeepsItsLabel)
    {
        StoredObject object("Holder");
        object.AddString(object.root, "m_Name");
        object.StoreString("Hips/Spine/Chest/Neck/Head/the rest of a long bone path");
        core::string_with_label<kMemAnimationId> name;
        object.Read([&](SafeBinaryRead& reader) { reader.Transfer(name, "m_Name"); });
        CHECK_EQUAL("Hips/Spine/Chest/Neck/Head/the rest of a long bone path", name.c_str());
        CHECK_EQUAL(kMemAnimationId, name.get_memory_label().identifier);
    }
}
