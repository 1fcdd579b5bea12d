#pragma once
// OzmarGUID: the identifier of assets and objects, four 32-bit words; all
// zero is the invalid identifier. Its text is 32 lower-case hex digits, each
// word written from its least significant nibble up.

#include "Runtime/Core/Containers/StringFwd.h"

#include <stddef.h>
#include <stdint.h>

struct OzmarGUID
{
    uint32_t data[4];

    OzmarGUID() : data{ 0, 0, 0, 0 } {}
    OzmarGUID(uint32_t a, uint32_t b, uint32_t c, uint32_t d) : data{ a, b, c, d } {}

    bool IsValid() const { return (data[0] | data[1] | data[2] | data[3]) != 0; }

    bool operator==(const OzmarGUID& other) const
    {
        return data[0] == other.data[0] && data[1] == other.data[1] && data[2] == other.data[2] && data[3] == other.data[3];
    }
    bool operator!=(const OzmarGUID& other) const { return !(*this == other); }

    // Fresh random bits from the process-wide generator; safe from any thread.
    void Init();

    static const char* GetTypeString() { return "GUID"; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(data[0], "data[0]");
        transfer.Transfer(data[1], "data[1]");
        transfer.Transfer(data[2], "data[2]");
        transfer.Transfer(data[3], "data[3]");
    }
};

static_assert(sizeof(OzmarGUID) == 16, "an identifier is its four words");

OzmarGUID GenerateGUID();

// 32 digits, no terminator.
void GUIDToString(const OzmarGUID& guid, char* buffer);
core::string GUIDToString(const OzmarGUID& guid);

// Exactly 32 hex digits (either case), else the zero identifier; nothing
// partial is returned.
OzmarGUID StringToGUID(const char* text, size_t length);
OzmarGUID StringToGUID(const char* text);
OzmarGUID StringToGUID(const core::string& text);
