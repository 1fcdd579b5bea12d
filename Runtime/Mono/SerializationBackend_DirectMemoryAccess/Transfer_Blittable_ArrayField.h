#pragma once
// The elements of an array or list of a blittable type, moved as one block
// between the managed array and a native array of T that the transfer
// function transfers as it transfers any array of T: a count and the
// elements in a stream, an "Array" node in a type tree.
//
// Writers hand the transfer function a view over the managed elements
// (nothing copied). Readers read into a temporary array under
// kMemTempAlloc, every new element zero, then copy it into the managed
// array once: the same array when the count is unchanged (a list's backing
// array keeps the elements past its size), else a new array of the element
// class stored into the ArrayInfo. A stored count that cannot fit the data
// reads nothing and leaves the collection as it was.
//
// Instantiated for StreamedBinaryWrite, StreamedBinaryRead, SafeBinaryRead,
// GenerateTypeTreeTransfer, JSONWrite and JSONRead over the 26 element types of
// Transfer_Blittable.h.

#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCommandRuntime.h"

template<class TransferFunction, class T>
void Transfer_Blittable_ArrayField(TransferFunction& transfer, ArrayInfo& arrayInfo, const StaticTransferFieldInfo& field);
