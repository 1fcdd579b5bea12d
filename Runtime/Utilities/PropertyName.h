#pragma once
// A name by its 32-bit identifier (PropertyNameFromString makes it from the
// text). Scripts hold the same four bytes, so their values are used in place.
// Stored as the identifier only, never as text, under the type name "string"
// that names were once stored with.

#include <stdint.h>

struct PropertyName
{
    int32_t id;

    static const char* GetTypeString() { return "string"; }
    static bool MightContainPPtr() { return false; }

    // The stream is padded to 4 after the identifier, as after a stored text.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(id, "id");
        transfer.Align();
    }
};
