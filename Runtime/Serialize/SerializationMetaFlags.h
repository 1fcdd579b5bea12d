#pragma once
// Flag words of serialization: how a transfer runs (instruction flags) and
// what a field says about itself in its type tree (meta flags). Only the bits
// the loaders and type trees act on are named.

#include <stdint.h>

enum TransferInstructionFlags : uint32_t
{
    kNoTransferInstructionFlags = 0,
    kReadWriteFromSerializedFile = 0x1, // references are file-local identifiers
    kSkipExcludedFromJSONFields = 0x2, // the text transfers leave out fields marked kExcludeFromJSONMask
    kDontInvokeSerializationCallbacks = 0x80, // the object-cloning remap pass: script objects' callbacks stay silent
    kSerializedFileOptionsBit = 0x100, // always set on a serialized file's options
    kSwapEndianess = 0x200,
    kIgnoreDebugPropertiesForIndex = 0x2000, // set when generating the tree a stored one is compared with
    kIsCloningObject = 0x4000, // cloning rebuilds component lists itself: they and components' game-object references are left out
    kThreadedSerialization = 0x800000, // the object is created off the main thread
    kIsBuiltinResourcesFile = 0x1000000,
};

enum TransferMetaFlags : uint32_t
{
    kNoTransferFlags = 0,
    kHideInEditorMask = 0x1,
    kTreatIntegerValueAsBoolean = 0x100, // an 8-bit integer that is a boolean in text forms
    kStrongPPtrMask = 0x40,
    kAlignBytesFlag = 0x4000, // the stream is padded to 4 bytes after this field
    kAnyChildUsesAlignBytesFlag = 0x8000, // some node below carries kAlignBytesFlag
    kExcludeFromJSONMask = 0x80000, // left out by the text transfers
    kTransferAsHexStringInJSON = 0x1000000, // a 64-bit integer as 16 hexadecimal digits of its bytes in text forms
};
