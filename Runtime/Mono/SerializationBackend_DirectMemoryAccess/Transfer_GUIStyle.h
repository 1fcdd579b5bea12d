#pragma once
// The command executors of GUIStyle fields and of arrays and lists of them
// (the group exists only with the immediate-mode GUI module): as the other
// engine value fields, with the style's object references visited by the
// remapping pass, and after every read that stored values the managed
// style's refresh ("InternalOnAfterDeserialize") on the field's style, or on
// each element's in index order once all of them hold their values.
//
// Instantiated for StreamedBinaryWrite, StreamedBinaryRead, SafeBinaryRead,
// GenerateTypeTreeTransfer, RemapPPtrTransfer and JSONWrite.

#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCommandRuntime.h"

template<class TransferFunction, bool isArray>
void Transfer_GUIStyle(const SerializationCommandArguments& arguments, RuntimeSerializationCommandInfo& info);
