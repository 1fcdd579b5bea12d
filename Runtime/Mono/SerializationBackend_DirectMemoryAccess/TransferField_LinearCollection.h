#pragma once
// The collection command: every array and generic list field, whatever its
// element kind, is handed to its element kind's array executor (the
// command's elementExecutor) as an ArrayInfo of its backing array and
// count. Writers and the remapping pass see an empty array in place of a
// missing one; readers, and a remapping pass that writes back, store the
// resulting array (for a list: with its count, and the list into its field).
// Type-tree generation changes nothing. A list field whose layout the domain
// lacks is left out.
//
// Instantiated for StreamedBinaryWrite, StreamedBinaryRead, SafeBinaryRead,
// GenerateTypeTreeTransfer, RemapPPtrTransfer, JSONWrite and JSONRead.

#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCommandRuntime.h"

template<class TransferFunction>
void TransferField_LinearCollection(const SerializationCommandArguments& arguments, RuntimeSerializationCommandInfo& info);
