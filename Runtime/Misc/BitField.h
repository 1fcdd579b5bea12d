#pragma once
// BitField: a 32-bit mask whose bit n stands for layer n, the stored form of
// every layer mask. Data stored with version 1 knew only 16 layers: a mask
// that selected bit 5 meant "everything", so it gains bits 16 to 31.

#include "Runtime/Serialize/SerializationMetaFlags.h"

#include <stdint.h>

struct BitField
{
    static constexpr int kSerializeVersion = 2;
    // Meta flags of "m_Bits", as stored files carry them.
    static constexpr uint32_t kBitsMetaFlags = 0x400001;
    static constexpr uint32_t kVersion1EverythingBit = 0x20;
    static constexpr uint32_t kVersion1AddedBits = 0xFFFF0000u;

    BitField() : m_Bits(0) {}
    explicit BitField(uint32_t bits) : m_Bits(bits) {}

    static const char* GetTypeString(const void* = nullptr) { return "BitField"; }

    // Applied to a mask read from version-1 data.
    static uint32_t ConvertFromVersion1(uint32_t bits) { return (bits & kVersion1EverythingBit) != 0 ? bits | kVersion1AddedBits : bits; }

    template<typename TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(kSerializeVersion);
        transfer.Transfer(m_Bits, "m_Bits", TransferMetaFlags(kBitsMetaFlags));
        if (transfer.IsOldVersion(1))
            m_Bits = ConvertFromVersion1(m_Bits);
    }

    uint32_t m_Bits;
};
