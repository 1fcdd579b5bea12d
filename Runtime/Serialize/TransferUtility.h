#pragma once
// An object's streamed form in a byte array and back: the in-memory passes
// that copies and the object class conformance checks run on.

#include "Runtime/Serialize/SerializationMetaFlags.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stdint.h>

class Object;

// Replaces the array's bytes (and storage) by the object's streamed form.
// An incomplete write is logged; the bytes written so far stay.
void WriteObjectToVector(const Object& object, dynamic_array<uint8_t>& data, TransferInstructionFlags flags);
// Reads the object's fields from the bytes, with the object's own label.
// A read past the bytes' end is logged.
void ReadObjectFromVector(Object& object, const dynamic_array<uint8_t>& data, TransferInstructionFlags flags);
