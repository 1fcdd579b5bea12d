#pragma once
// The command executors of managed-reference fields ([SerializeReference]):
// a field stores only the identifier of its object in the transfer's
// registry, whose entries follow the script object's fields. Writers (and
// the remapping pass) enter the field's object and write its identifier;
// readers read the identifier and leave the field as it is until every
// entry exists, when the registry fills it.
//
// isArray false: the command's field itself. isArray true: the elements of
// the collection that the running collection command hands over in
// info.arrayInfo; a reader may replace its array (and count) there.
// Instantiated for StreamedBinaryWrite, StreamedBinaryRead, SafeBinaryRead,
// GenerateTypeTreeTransfer, RemapPPtrTransfer and JSONWrite.

#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCommandRuntime.h"

template<class TransferFunction, bool isArray>
void Transfer_ManagedObjectRef(const SerializationCommandArguments& arguments, RuntimeSerializationCommandInfo& info);

// The type tree of a reference field: its object is entered too, so the
// registry (and its node) always follows a class with such a field.
template<class TransferFunction>
void TransferManagedReference(const StaticTransferFieldInfo& field, RuntimeSerializationCommandInfo& info);
