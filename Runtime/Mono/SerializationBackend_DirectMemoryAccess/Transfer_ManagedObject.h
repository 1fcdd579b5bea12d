#pragma once
// The command executors of nested script objects: a field whose type is a
// serializable class or struct of the game's scripts has no stored form of
// its own; the commandCount commands after its command transfer its fields,
// run here over the nested instance and stepped over by the running queue.
// Embedded structs are addressed inside their container, never boxed; a null
// class-typed field gets a new default instance, stored into the field.
//
// isArray false: the command's field itself. isArray true: the elements of
// the collection that the running collection command hands over in
// info.arrayInfo; a reader may replace its array (and count) there.
// Instantiated for StreamedBinaryWrite, StreamedBinaryRead, SafeBinaryRead,
// GenerateTypeTreeTransfer, RemapPPtrTransfer, JSONWrite and JSONRead.

#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCommandRuntime.h"

template<class TransferFunction, bool isArray>
void Transfer_ManagedObject(const SerializationCommandArguments& arguments, RuntimeSerializationCommandInfo& info);

// The fewest bytes one element with these commands takes in the streamed
// form (at least 1): what bounds a stored element count before an array is
// made for it.
size_t MinimumStreamedSizeOfCommands(const SerializationCommandProvider& commands);
