#include "Runtime/Serialize/TypeTreeIO.h"

#include "Runtime/Containers/CommonString.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeTestSupport.h"
#include "Runtime/Testing/Testing.h"

#include <string>
#include <vector>

using namespace TypeTreeTestSupport;

namespace
{
    const char kHeaderInvalid[] = "Fatal error while reading file. Header is invalid!";
    const uint32_t kCommonInt = 0x800000DE;
    const uint32_t kCommonFloat = 0x800000A1;
    const uint32_t kCommonBase = 0x80000037;
    const uint32_t kCommonArray = 0x80000031;
    const uint32_t kCommonSize = 0x8000031B;
    const uint32_t kCommonData = 0x8000006A;
    const uint32_t kCommonChar = 0x80000051;
    const uint64_t kTail = 0x0102030405060708ull;

    // "MyComponent" named "Base" with "m_Value" (int) and "m_Speed" (float).
    void BuildComponent(TypeTree& tree)
    {
        const TypeTreeIterator root = SetRoot(tree, "MyComponent", "Base", 8);
        AddChild(tree, root, "int", "m_Value", 4);
        AddChild(tree, root, "float", "m_Speed", 4, kAlignBytesFlag);
        for (int32_t i = 0; i < 3; ++i)
            tree.GetData()->m_Nodes[i].m_Index = i;
        tree.GetData()->m_Nodes[2].m_RefTypeHash = kTail;
    }

    // The same tree as stored: own strings "MyComponent" at 0, "m_Value" at
    // 12, "m_Speed" at 20.
    std::vector<uint8_t> ComponentBlob(bool bigEndian)
    {
        StoredBytes bytes(bigEndian);
        bytes.U32(3).U32(28);
        bytes.Record(1, 0, 0, 0, kCommonBase, 8, 0, 0).Tail(0);
        bytes.Record(1, 1, 0, kCommonInt, 12, 4, 1, 0).Tail(0);
        bytes.Record(1, 1, 0, kCommonFloat, 20, 4, 2, 0x4000).Tail(kTail);
        bytes.Raw("MyComponent\0m_Value\0m_Speed\0", 28);
        return bytes.bytes;
    }

    void CheckSameNodes(const TypeTree& expected, const TypeTree& actual)
    {
        const dynamic_array<TypeTreeNode>& a = expected.GetData()->m_Nodes;
        const dynamic_array<TypeTreeNode>& b = actual.GetData()->m_Nodes;
        CHECK_EQUAL(a.size(), b.size());
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        {
            CHECK_EQUAL(0, memcmp(&a[i], &b[i], sizeof(TypeTreeNode)));
            CHECK_EQUAL(TypeTreeIterator(&expected, expected.GetData(), i).Type(), TypeTreeIterator(&actual, actual.GetData(), i).Type());
            CHECK_EQUAL(TypeTreeIterator(&expected, expected.GetData(), i).Name(), TypeTreeIterator(&actual, actual.GetData(), i).Name());
        }
    }

    // One node of the recursive form; versions 2 and 3 lay it out differently.
    void RecursiveNode(StoredBytes& bytes, SerializedFileFormatVersion format, const char* type, const char* name, int32_t byteSize,
        int32_t index, uint32_t isArray, uint32_t version, uint32_t metaFlags, uint32_t childCount)
    {
        bytes.Text(type).Text(name).U32(static_cast<uint32_t>(byteSize));
        if (format == 2)
            bytes.U32(0xDEADBEEF);
        if (format != 3)
            bytes.U32(static_cast<uint32_t>(index));
        bytes.U32(isArray).U32(version);
        if (format != 3)
            bytes.U32(metaFlags);
        bytes.U32(childCount);
    }

    bool ReadBytes(TypeTree& tree, const std::vector<uint8_t>& bytes, SerializedFileFormatVersion version, bool swap, size_t* consumed = nullptr)
    {
        const ExactCopy copy(bytes);
        const uint8_t* cursor = copy.Begin();
        const bool result = TypeTreeIO::ReadTypeTree(tree, cursor, copy.End(), version, swap);
        if (consumed != nullptr)
            *consumed = static_cast<size_t>(cursor - copy.Begin());
        return result;
    }

    void BothByteOrders(Testing::TestCaseEmitter<bool>& emitter)
    {
        emitter.WithName("LittleEndian").WithValues(false);
        emitter.WithName("BigEndian").WithValues(true);
    }

    struct IntegerNameCase
    {
        const char* stored;
        const char* expected;
    };

    void IntegerNameCases(Testing::TestCaseEmitter<IntegerNameCase>& emitter)
    {
        emitter.WithName("SInt32").WithValues(IntegerNameCase{ "SInt32", Ozmar::CommonString::gLiteral_int });
        emitter.WithName("UInt32").WithValues(IntegerNameCase{ "UInt32", Ozmar::CommonString::gLiteral_unsigned_int });
        emitter.WithName("SInt16").WithValues(IntegerNameCase{ "SInt16", Ozmar::CommonString::gLiteral_SInt16 });
    }

    struct EarlyVersionCase
    {
        SerializedFileFormatVersion version;
        size_t nodeSize; // two 4-byte names, then the words
        int32_t index;
        uint32_t metaFlags;
    };

    // Version 3 stores neither index nor meta flags; version 2 has 4 more
    // bytes after the byte size. Both nodes are written with index 7 and
    // meta flags 0x4000.
    void EarlyVersionCases(Testing::TestCaseEmitter<EarlyVersionCase>& emitter)
    {
        emitter.WithName("Version3").WithValues(EarlyVersionCase{ 3, 4 + 4 + 4 * 4, -1, 0 });
        emitter.WithName("Version2").WithValues(EarlyVersionCase{ 2, 4 + 4 + 7 * 4, 7, 0x4000 });
        emitter.WithName("Version9").WithValues(EarlyVersionCase{ 9, 4 + 4 + 6 * 4, 7, 0x4000 });
    }

    // Reads the bytes and checks the refusal message came exactly once
    // when the read is refused, and never otherwise.
    bool ReadExpectingRefusalOnce(TypeTree& tree, const std::vector<uint8_t>& bytes, bool accepted)
    {
        if (!accepted)
            ExpectFailureTriggeredByTest(Testing::kExpectFailureError, kHeaderInvalid);
        ScopedLogRecorder log;
        const bool read = ReadBytes(tree, bytes, 9, false);
        CHECK_EQUAL(accepted ? 0u : 1u, log.CountOf(kHeaderInvalid));
        return read;
    }

    // A root with count children of "int"; refused past 5000.
    void ChildCountCases(Testing::TestCaseEmitter<uint32_t, bool>& emitter)
    {
        emitter.WithValues(5000u, true);
        emitter.WithValues(5001u, false);
    }

    // A chain of nodes, each the only child of the one before; the root is
    // depth 1.
    void DepthCases(Testing::TestCaseEmitter<int, bool>& emitter)
    {
        emitter.WithValues(50, true);
        emitter.WithValues(51, false);
    }

    struct CorruptCase
    {
        SerializedFileFormatVersion version;
        std::vector<uint8_t> bytes;
    };

    std::vector<uint8_t> BlobOf(size_t recordSize, uint32_t nodeCount, uint32_t stringSize,
        std::initializer_list<std::vector<uint32_t> > records, const char* strings, size_t stringBytes)
    {
        StoredBytes bytes;
        bytes.U32(nodeCount).U32(stringSize);
        // Each record given as {level, type flags, type offset, name offset}.
        for (const std::vector<uint32_t>& record : records)
        {
            bytes.Record(1, static_cast<uint8_t>(record[0]), static_cast<uint8_t>(record[1]), record[2], record[3], 4, 0, 0);
            if (recordSize == 32)
                bytes.Tail(0);
        }
        bytes.Raw(strings, stringBytes);
        return bytes.bytes;
    }

    void CorruptCases(Testing::TestCaseEmitter<CorruptCase>& emitter)
    {
        const struct
        {
            SerializedFileFormatVersion version;
            size_t recordSize;
        } blobForms[] = { { 20, 32 }, { 17, 24 } };
        for (const auto& form : blobForms)
        {
            const core::string suffix = Format("_V%u", form.version);
            const size_t r = form.recordSize;
            emitter.WithName("TruncatedNodeCount" + suffix).WithValues(CorruptCase{ form.version, { 1, 0, 0 } });
            emitter.WithName("TruncatedStringSize" + suffix).WithValues(CorruptCase{ form.version, { 1, 0, 0, 0, 4, 0 } });
            emitter.WithName("HugeNodeCountNoStrings" + suffix).WithValues(CorruptCase{ form.version, BlobOf(r, 0x08000000, 0, { { 0, 0, kCommonInt, kCommonBase } }, "", 0) });
            emitter.WithName("FewerRecordsThanCounted" + suffix).WithValues(CorruptCase{ form.version, BlobOf(r, 2, 0, { { 0, 0, kCommonInt, kCommonBase } }, "", 0) });
            emitter.WithName("StringsShorterThanCounted" + suffix).WithValues(CorruptCase{ form.version, BlobOf(r, 1, 8, { { 0, 0, 0, kCommonBase } }, "abc\0", 4) });
            emitter.WithName("OwnOffsetPastBuffer" + suffix).WithValues(CorruptCase{ form.version, BlobOf(r, 1, 4, { { 0, 0, 4, kCommonBase } }, "abc\0", 4) });
            emitter.WithName("OwnOffsetWithoutBuffer" + suffix).WithValues(CorruptCase{ form.version, BlobOf(r, 1, 0, { { 0, 0, kCommonInt, 0 } }, "", 0) });
            emitter.WithName("CommonOffsetPastBuffer" + suffix).WithValues(CorruptCase{ form.version, BlobOf(r, 1, 0, { { 0, 0, 0x80000000u | 1153u, kCommonBase } }, "", 0) });
            emitter.WithName("UnterminatedBuffer" + suffix).WithValues(CorruptCase{ form.version, BlobOf(r, 1, 3, { { 0, 0, 0, kCommonBase } }, "abc", 3) });
            emitter.WithName("RootBelowLevelZero" + suffix).WithValues(CorruptCase{ form.version, BlobOf(r, 1, 0, { { 1, 0, kCommonInt, kCommonBase } }, "", 0) });
            emitter.WithName("SecondRoot" + suffix).WithValues(CorruptCase{ form.version, BlobOf(r, 2, 0, { { 0, 0, kCommonInt, kCommonBase }, { 0, 0, kCommonInt, kCommonBase } }, "", 0) });
            emitter.WithName("LevelSkipped" + suffix).WithValues(CorruptCase{ form.version, BlobOf(r, 2, 0, { { 0, 0, kCommonInt, kCommonBase }, { 2, 0, kCommonInt, kCommonBase } }, "", 0) });
            emitter.WithName("ArrayWithoutChildren" + suffix).WithValues(CorruptCase{ form.version, BlobOf(r, 1, 0, { { 0, 1, kCommonArray, kCommonBase } }, "", 0) });
            emitter.WithName("ArrayWithoutElement" + suffix).WithValues(CorruptCase{ form.version, BlobOf(r, 2, 0, { { 0, 1, kCommonArray, kCommonBase }, { 1, 0, kCommonInt, kCommonSize } }, "", 0) });
            emitter.WithName("ArrayWithoutSize" + suffix).WithValues(CorruptCase{ form.version, BlobOf(r, 3, 0, { { 0, 1, kCommonArray, kCommonBase }, { 1, 0, kCommonInt, kCommonData }, { 1, 0, kCommonChar, kCommonData } }, "", 0) });
        }

        StoredBytes leaf;
        RecursiveNode(leaf, 9, "int", "m_X", 4, 0, 0, 1, 0, 0);
        for (size_t cut : { size_t(2), size_t(4), size_t(6), size_t(10), leaf.bytes.size() - 1 })
        {
            emitter.WithName(Format("RecursiveCutAt%u", static_cast<unsigned>(cut)))
                .WithValues(CorruptCase{ 9, std::vector<uint8_t>(leaf.bytes.begin(), leaf.bytes.begin() + cut) });
        }
        StoredBytes missingChild;
        RecursiveNode(missingChild, 9, "Thing", "Base", 4, 0, 0, 1, 0, 1);
        emitter.WithName("RecursiveChildMissing").WithValues(CorruptCase{ 9, missingChild.bytes });
        StoredBytes manyMissing;
        RecursiveNode(manyMissing, 11, "Thing", "Base", 4, 0, 0, 1, 0, 5000);
        emitter.WithName("RecursiveManyChildrenMissing").WithValues(CorruptCase{ 11, manyMissing.bytes });
        StoredBytes bareArray;
        RecursiveNode(bareArray, 9, "vector", "m_List", -1, 0, 1, 1, 0, 0);
        emitter.WithName("RecursiveArrayWithoutChildren").WithValues(CorruptCase{ 9, bareArray.bytes });
        emitter.WithName("RecursiveEmpty").WithValues(CorruptCase{ 9, {} });
    }
}

UNIT_TEST_SUITE(TypeTreeIO)
{
    TEST(WriteTypeTree_ThreeNodeTree_IsTheHandBuiltBlob)
    {
        TypeTree tree;
        BuildComponent(tree);
        dynamic_array<uint8_t> out(kMemTempAlloc);
        out.push_back(0xEE); // appended, not overwritten
        TypeTreeIO::WriteTypeTree(tree, out, false);
        std::vector<uint8_t> expected = ComponentBlob(false);
        expected.insert(expected.begin(), 0xEE);
        CHECK_EQUAL(size_t(1 + 8 + 3 * 32 + 28), out.size());
        CHECK(std::vector<uint8_t>(out.begin(), out.end()) == expected);
    }

    TEST(WriteTypeTree_Swapped_IsTheHandBuiltBigEndianBlob)
    {
        TypeTree tree;
        BuildComponent(tree);
        dynamic_array<uint8_t> out(kMemTempAlloc);
        TypeTreeIO::WriteTypeTree(tree, out, true);
        CHECK(std::vector<uint8_t>(out.begin(), out.end()) == ComponentBlob(true));
    }

    PARAMETRIC_TEST(ReadTypeTree_HandBuiltBlob_GivesTheNodesAndConsumesAll, BothByteOrders, bool bigEndian)
    {
        TypeTree expected;
        BuildComponent(expected);
        TypeTree tree;
        const std::vector<uint8_t> bytes = ComponentBlob(bigEndian);
        size_t consumed = 0;
        CHECK(ReadBytes(tree, bytes, 20, bigEndian, &consumed));
        CHECK_EQUAL(bytes.size(), consumed);
        CheckSameNodes(expected, tree);
        CHECK_EQUAL(kTail, tree.GetData()->m_Nodes[2].m_RefTypeHash);
        CHECK_EQUAL("MyComponent", tree.Root().Type());
        CHECK_EQUAL("m_Speed", tree.Root().Children().Next().Name());
    }

    TEST(ReadTypeTree_NodeCountZero_ConsumesFourBytes_AndKeepsTheDefaultRoot)
    {
        TypeTree tree;
        size_t consumed = 0;
        CHECK(ReadBytes(tree, StoredBytes().U32(0).U32(0xFFFFFFFF).bytes, 20, false, &consumed));
        CHECK_EQUAL(4u, consumed);
        CHECK_EQUAL(1u, tree.GetData()->m_Nodes.size());
        CHECK(tree.Root().Type() == NULL);
        CHECK_EQUAL(-1, tree.GetData()->m_Nodes[0].m_ByteSize);
    }

    TEST(ReadTypeTree_Version17Blob_Has24ByteRecords_ArrayByteAsFlag_NoTail)
    {
        StoredBytes bytes;
        bytes.U32(3).U32(0);
        bytes.Record(2, 0, 5, kCommonArray, kCommonBase, -1, 0, 0x4001);
        bytes.Record(1, 1, 0, kCommonInt, kCommonSize, 4, 1, 0);
        bytes.Record(1, 1, 0, kCommonChar, kCommonData, 1, 2, 0);
        TypeTree tree;
        tree.GetData()->m_Nodes[0].m_RefTypeHash = kTail;
        size_t consumed = 0;
        CHECK(ReadBytes(tree, bytes.bytes, 17, false, &consumed));
        CHECK_EQUAL(size_t(8 + 3 * 24), consumed);
        CHECK_EQUAL(3u, tree.GetData()->m_Nodes.size());
        const TypeTreeNode& root = tree.GetData()->m_Nodes[0];
        CHECK_EQUAL(1, root.m_TypeFlags);
        CHECK_EQUAL(0u, root.m_RefTypeHash);
        CHECK_EQUAL(2, root.m_Version);
        CHECK_EQUAL(-1, root.m_ByteSize);
        CHECK_EQUAL(0x4001u, root.m_MetaFlag);
        CHECK(tree.Root().Children().Name() == Ozmar::CommonString::gLiteral_size);
        CHECK_EQUAL(2, tree.GetData()->m_Nodes[2].m_Index);
    }

    PARAMETRIC_TEST(WriteThenRead_SameByteOrder_GivesTheSameTree, BothByteOrders, bool swap)
    {
        TypeTree written;
        BuildComponent(written);
        dynamic_array<uint8_t> out(kMemTempAlloc);
        TypeTreeIO::WriteTypeTree(written, out, swap);
        TypeTree read;
        CHECK(ReadBytes(read, std::vector<uint8_t>(out.begin(), out.end()), 20, swap));
        CheckSameNodes(written, read);
        CHECK_EQUAL(written.GetData()->m_StringBuffer.size(), read.GetData()->m_StringBuffer.size());
    }

    PARAMETRIC_TEST(RecursiveForm_HandBuiltTree_GivesTheNodes, BothByteOrders, bool bigEndian)
    {
        StoredBytes bytes(bigEndian);
        RecursiveNode(bytes, 9, "MyComponent", "Base", 8, 0, 0, 3, 0x8000, 2);
        RecursiveNode(bytes, 9, "int", "m_Value", 4, 1, 0, 1, 0, 0);
        RecursiveNode(bytes, 9, "float", "m_Speed", 4, 2, 0, 1, 0x4000, 0);
        TypeTree tree;
        size_t consumed = 0;
        CHECK(ReadBytes(tree, bytes.bytes, 9, bigEndian, &consumed));
        CHECK_EQUAL(bytes.bytes.size(), consumed);
        const dynamic_array<TypeTreeNode>& nodes = tree.GetData()->m_Nodes;
        CHECK_EQUAL(3u, nodes.size());
        CHECK_EQUAL(3, nodes[0].m_Version);
        CHECK_EQUAL(0x8000u, nodes[0].m_MetaFlag);
        CHECK_EQUAL(1, nodes[2].m_Level);
        CHECK_EQUAL(2, nodes[2].m_Index);
        CHECK_EQUAL(0x4000u, nodes[2].m_MetaFlag);
        CHECK_EQUAL("MyComponent", tree.Root().Type());
        CHECK(Ozmar::CommonString::IsInBuffer(tree.Root().Name()));
        CHECK_EQUAL("Base", tree.Root().Name());
        CHECK_EQUAL("m_Speed", tree.Root().Children().Next().Name());
    }

    TEST(RecursiveForm_IsUsedForVersion11_AndTheBlobForVersions10And12)
    {
        StoredBytes bytes;
        RecursiveNode(bytes, 11, "int", "m_X", 4, 0, 0, 1, 0, 0);
        TypeTree recursive;
        CHECK(ReadBytes(recursive, bytes.bytes, 11, false));
        CHECK(recursive.Root().Type() == Ozmar::CommonString::gLiteral_int);
        CHECK(TypeTreeIO::UsesBlobForm(10));
        CHECK(!TypeTreeIO::UsesBlobForm(11));
        CHECK(TypeTreeIO::UsesBlobForm(12));
        CHECK(!TypeTreeIO::UsesBlobForm(9));
    }

    PARAMETRIC_TEST(RecursiveForm_EarlyIntegerTypeNames_ReadAsTodays, IntegerNameCases, IntegerNameCase testCase)
    {
        StoredBytes bytes;
        RecursiveNode(bytes, 9, testCase.stored, "m_X", 4, 0, 0, 1, 0, 0);
        TypeTree tree;
        CHECK(ReadBytes(tree, bytes.bytes, 9, false));
        CHECK(tree.Root().Type() == testCase.expected);
    }

    TEST(BlobForm_KeepsEarlyIntegerTypeNames)
    {
        const uint32_t commonSInt32 = 0x80000327;
        TypeTree tree;
        CHECK(ReadBytes(tree, BlobOf(32, 1, 0, { { 0, 0, commonSInt32, kCommonBase } }, "", 0), 20, false));
        CHECK(tree.Root().Type() == Ozmar::CommonString::gLiteral_SInt32);
    }

    PARAMETRIC_TEST(RecursiveForm_EarlyVersions_LayOutTheNodeDifferently, EarlyVersionCases, EarlyVersionCase testCase)
    {
        StoredBytes bytes;
        RecursiveNode(bytes, testCase.version, "int", "m_X", 4, 7, 0, 2, 0x4000, 0);
        CHECK_EQUAL(testCase.nodeSize, bytes.bytes.size());
        TypeTree tree;
        size_t consumed = 0;
        CHECK(ReadBytes(tree, bytes.bytes, testCase.version, false, &consumed));
        CHECK_EQUAL(bytes.bytes.size(), consumed);
        const TypeTreeNode& node = tree.GetData()->m_Nodes[0];
        CHECK_EQUAL(4, node.m_ByteSize);
        CHECK_EQUAL(2, node.m_Version);
        CHECK_EQUAL(testCase.index, node.m_Index);
        CHECK_EQUAL(testCase.metaFlags, node.m_MetaFlag);
    }

    PARAMETRIC_TEST(RecursiveForm_ChildCount_RefusedPast5000_Once, ChildCountCases, uint32_t childCount, bool accepted)
    {
        StoredBytes bytes;
        RecursiveNode(bytes, 9, "Thing", "Base", -1, 0, 0, 1, 0, childCount);
        for (uint32_t i = 0; i < childCount; ++i)
            RecursiveNode(bytes, 9, "int", "m_X", 4, 0, 0, 1, 0, 0);
        TypeTree tree;
        CHECK_EQUAL(accepted, ReadExpectingRefusalOnce(tree, bytes.bytes, accepted));
        if (accepted)
            CHECK_EQUAL(size_t(childCount) + 1, tree.GetData()->m_Nodes.size());
    }

    PARAMETRIC_TEST(RecursiveForm_Depth_RefusedPast50_Once, DepthCases, int depth, bool accepted)
    {
        StoredBytes bytes;
        for (int level = 1; level <= depth; ++level)
            RecursiveNode(bytes, 9, "Thing", "m_Inner", -1, 0, 0, 1, 0, level < depth ? 1 : 0);
        TypeTree tree;
        CHECK_EQUAL(accepted, ReadExpectingRefusalOnce(tree, bytes.bytes, accepted));
        if (accepted)
            CHECK_EQUAL(49, tree.GetData()->m_Nodes[49].m_Level);
    }

    // Each read gets exactly its bytes from the system heap, so a read past
    // the end stops the run under AddressSanitizer. Nothing is logged.
    PARAMETRIC_TEST(CorruptInput_FailsWithoutReadingPastTheEnd_AndLeavesTheDefaultRoot, CorruptCases, CorruptCase testCase)
    {
        for (bool swap : { false, true })
        {
            // Swapped recursive counts would trip the child-count limit's message.
            if (swap && !TypeTreeIO::UsesBlobForm(testCase.version))
                continue;
            TypeTree tree;
            size_t consumed = 0;
            CHECK(!ReadBytes(tree, testCase.bytes, testCase.version, swap, &consumed));
            CHECK(consumed <= testCase.bytes.size());
            // Back to the single default root: nothing half-read to walk.
            CHECK_EQUAL(1u, tree.GetData()->m_Nodes.size());
            CHECK_EQUAL(0, tree.GetData()->m_Nodes[0].m_Level);
            CHECK(tree.Root().Type() == NULL);
            CHECK(tree.GetData()->m_StringBuffer.empty());
        }
    }
}
