#include "Runtime/Testing/Testing.h"

#include "Modules/JSONSerialize/Public/JSONRead.h"
#include "Modules/JSONSerialize/Public/JSONWrite.h"
#include "Runtime/Misc/BitField.h"
#include "Runtime/Serialize/SerializationCaching/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTreeTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryTestSupport.h"
#include "Runtime/Serialize/TypeTreeTestSupport.h"
#include "Runtime/Serialize/WriteTypeToBuffer.h"

namespace
{
    using namespace StreamedBinaryTestSupport;

    struct MaskHolder
    {
        static const char* GetTypeString(const void* = nullptr) { return "Holder"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer) { transfer.Transfer(mask, "m_Mask"); }

        BitField mask;
    };

    // The mask read from a stored "BitField" of the given version whose
    // "m_Bits" holds the 4 bytes.
    uint32_t ReadStoredMask(int16_t version, const char* bytesHex, TransferInstructionFlags flags = kNoTransferInstructionFlags)
    {
        using namespace TypeTreeTestSupport;
        TypeTree tree(kMemTypeTree);
        const TypeTreeIterator root = SetRoot(tree, "Holder", "Base", 4);
        const TypeTreeIterator field = AddChild(tree, root, "BitField", "m_Mask", 4);
        tree.GetNode(field).m_Version = version;
        AddChild(tree, field, "unsigned int", "m_Bits", 4, BitField::kBitsMetaFlags);
        dynamic_array<uint8_t> bytes = BytesFromHex(bytesHex);

        MaskHolder holder;
        holder.mask.m_Bits = 0xDEADBEEF;
        MemoryCacheReader source(bytes);
        SafeBinaryRead reader;
        reader.Init(tree.Root(), 0, int64_t(bytes.size()), flags, kMemDefault).InitRead(source, 0, bytes.size());
        ConversionFunction* converter = nullptr;
        if (reader.BeginTransfer("Base", "Holder", &converter, true) > 0)
        {
            holder.Transfer(reader);
            reader.EndTransfer();
        }
        reader.GetCachedReader().End();
        return holder.mask.m_Bits;
    }
}

UNIT_TEST_SUITE(BitField)
{
    TEST(TypeTree_IsOneUnsignedIntUnderAVersionTwoBitFieldNode)
    {
        MaskHolder holder;
        TypeTree tree(kMemTypeTree, false);
        GenerateTypeTreeTransfer transfer(tree, kNoTransferInstructionFlags, &holder, sizeof(holder));
        transfer.BeginTransfer("Base", "Holder", reinterpret_cast<char*>(&holder), kNoTransferFlags);
        holder.Transfer(transfer);
        transfer.EndTransfer();

        const TypeTreeIterator field = tree.Root().Children();
        CHECK_EQUAL("BitField", field.Type());
        CHECK_EQUAL("m_Mask", field.Name());
        CHECK_EQUAL(2, field.GetNode()->m_Version);
        const TypeTreeIterator bits = field.Children();
        CHECK_EQUAL("unsigned int", bits.Type());
        CHECK_EQUAL("m_Bits", bits.Name());
        CHECK_EQUAL(4, bits.GetNode()->m_ByteSize);
        CHECK_EQUAL(0x400001u, bits.GetNode()->m_MetaFlag);
        CHECK(bits.Next().IsNull());
    }

    TEST(Streamed_IsTheFourBytesOfTheMask_WithoutConversion)
    {
        BitField mask(0x80000021u);
        dynamic_array<uint8_t> written(kMemTempAlloc);
        WriteTypeToVector(mask, &written);
        CHECK_EQUAL("21000080", HexFromBytes(written));

        dynamic_array<uint8_t> bytes = BytesFromHex("20000000");
        BitField read;
        CHECK_EQUAL(4u, ReadTypeFromBytes(read, bytes));
        CHECK_EQUAL(0x20u, read.m_Bits);
    }

    TEST(TypeTreeRead_ConvertsVersionOneMasksWithBitFive_Only)
    {
        struct Case
        {
            int16_t version;
            const char* bytes;
            uint32_t expected;
        };
        const Case cases[] = {
            { 1, "21000000", 0xFFFF0021u }, // bits 0 and 5: everything above 15 too
            { 1, "10000000", 0x10u }, // bit 4 alone stays
            { 1, "2100FF00", 0xFFFF0021u }, // bits above 15 already set keep
            { 2, "21000000", 0x21u },
            { 2, "10000000", 0x10u },
        };
        for (const Case& c : cases)
            CHECK_EQUAL(c.expected, ReadStoredMask(c.version, c.bytes));
    }

    TEST(TypeTreeRead_SwapsTheBytesOfTheOtherByteOrder)
    {
        CHECK_EQUAL(0x21u, ReadStoredMask(2, "00000021", kSwapEndianess));
        CHECK_EQUAL(0xFFFF0020u, ReadStoredMask(1, "00000020", kSwapEndianess));
    }

    TEST(JSONWrite_StoresMBitsUnderSerializedVersionTwo)
    {
        MaskHolder holder;
        holder.mask.m_Bits = 0x21;
        JSONWrite writer;
        holder.Transfer(writer);
        core::string text(kMemString);
        writer.OutputToString(text);
        CHECK_EQUAL("{\"m_Mask\":{\"serializedVersion\":\"2\",\"m_Bits\":33}}", std::string(text.c_str()));
    }

    TEST(JSONRead_ConvertsVersionOneAndUnversionedMasksWithBitFive_Only)
    {
        struct Case
        {
            const char* text;
            uint32_t expected;
        };
        const Case cases[] = {
            { "{\"m_Mask\":{\"m_Bits\":33}}", 0xFFFF0021u }, // no version stored reads as version 1
            { "{\"m_Mask\":{\"serializedVersion\":\"1\",\"m_Bits\":33}}", 0xFFFF0021u },
            { "{\"m_Mask\":{\"m_Bits\":16}}", 0x10u },
            { "{\"m_Mask\":{\"serializedVersion\":\"2\",\"m_Bits\":33}}", 0x21u },
        };
        for (const Case& c : cases)
        {
            JSONRead reader(c.text, kNoTransferInstructionFlags, kMemTempAlloc, false, nullptr, 0);
            MaskHolder holder;
            holder.Transfer(reader);
            CHECK_EQUAL(c.expected, holder.mask.m_Bits);
        }
    }
}
