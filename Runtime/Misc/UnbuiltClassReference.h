#pragma once
// A stored reference to an object whose class this build does not have yet
// (textures, sprites): held as a reference to any object, but described in
// generated type trees under the stored type name of the real class, so the
// layout matches data written by a build that has it.

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTreeTransfer.h"

template<class TransferFunction>
void TransferUnbuiltClassReference(TransferFunction& transfer, PPtr<Object>& reference, const char* name, const char*)
{
    transfer.Transfer(reference, name);
}

inline void TransferUnbuiltClassReference(GenerateTypeTreeTransfer& transfer, PPtr<Object>& reference, const char* name, const char* storedTypeName)
{
    transfer.TransferWithTypeString(reference, name, storedTypeName);
}
