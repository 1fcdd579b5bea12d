#pragma once
// Which kind of transfer a cached command queue serves: the transfer
// function's number and, for the reference-remapping pass, whether only the
// fields that can reach engine object references are wanted.

#include "Runtime/Serialize/SerializationMetaFlags.h"

#include <stdint.h>

class GenerateTypeTreeTransfer;
class JSONRead;
class JSONWrite;
class RemapPPtrTransfer;
class SafeBinaryRead;
class StreamedBinaryRead;
class StreamedBinaryWrite;

enum TransferType : uint8_t
{
    kTransferTypeNone = 0,
    kStreamedBinaryRead = 1,
    kStreamedBinaryWrite = 3,
    kSafeBinaryRead = 5,
    kGenerateTypeTreeTransfer = 6,
    kRemapPPtrTransfer = 7,
    kJSONWrite = 8,
    kJSONRead = 9,
    kConfigSettingsRead = 13,
};

struct TransferRequestSignature
{
    TransferType transferType;
    bool referencesOnly;

    bool operator==(const TransferRequestSignature& other) const
    {
        return transferType == other.transferType && referencesOnly == other.referencesOnly;
    }
    bool operator!=(const TransferRequestSignature& other) const { return !(*this == other); }

    // The remapping pass's signature for its flags.
    template<typename TransferFunction>
    static TransferRequestSignature For(TransferInstructionFlags flags);
};

// A remapping pass without file-local identifiers only needs the fields
// that can hold references; with them it gets the full queue.
template<>
inline TransferRequestSignature TransferRequestSignature::For<RemapPPtrTransfer>(TransferInstructionFlags flags)
{
    return TransferRequestSignature { kRemapPPtrTransfer, (uint32_t(flags) & 1u) == 0 };
}

// The other built-in transfer functions always want the full queue.
template<>
inline TransferRequestSignature TransferRequestSignature::For<StreamedBinaryRead>(TransferInstructionFlags)
{
    return TransferRequestSignature { kStreamedBinaryRead, false };
}

template<>
inline TransferRequestSignature TransferRequestSignature::For<StreamedBinaryWrite>(TransferInstructionFlags)
{
    return TransferRequestSignature { kStreamedBinaryWrite, false };
}

template<>
inline TransferRequestSignature TransferRequestSignature::For<SafeBinaryRead>(TransferInstructionFlags)
{
    return TransferRequestSignature { kSafeBinaryRead, false };
}

template<>
inline TransferRequestSignature TransferRequestSignature::For<GenerateTypeTreeTransfer>(TransferInstructionFlags)
{
    return TransferRequestSignature { kGenerateTypeTreeTransfer, false };
}

template<>
inline TransferRequestSignature TransferRequestSignature::For<JSONRead>(TransferInstructionFlags)
{
    return TransferRequestSignature { kJSONRead, false };
}

template<>
inline TransferRequestSignature TransferRequestSignature::For<JSONWrite>(TransferInstructionFlags)
{
    return TransferRequestSignature { kJSONWrite, false };
}
