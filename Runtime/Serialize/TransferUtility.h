#pragma once
// An object's streamed form in a byte array and back: the in-memory passes
// that copies and the object class conformance checks run on.

#include "Runtime/Serialize/SerializationMetaFlags.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <set>
#include <stdint.h>

class Object;

// Replaces the array's bytes (and storage) by the object's streamed form.
// An incomplete write is logged; the bytes written so far stay.
void WriteObjectToVector(const Object& object, dynamic_array<uint8_t>& data, TransferInstructionFlags flags);
// Reads the object's fields from the bytes, with the object's own label.
// A read past the bytes' end is logged.
void ReadObjectFromVector(Object& object, const dynamic_array<uint8_t>& data, TransferInstructionFlags flags);

// CheckConsistency, then AwakeFromLoad with the default mode: the end of
// every read from a buffer.
void CompletedReadObjectFromVector(Object& object);

// Copies the source's serialized state into the destination, then awakens
// the destination. Objects of different types, or script objects whose
// layouts differ, are refused with an error; the destination stays as it was.
void CopySerialized(const Object& source, Object& destination);

// Adds the identifiers of the object and of every object reachable from it
// through strong references (meta flag 0x40); weak references are not
// followed. Objects are loaded as they are reached. The walk keeps its own
// work list, so chains of any length need no deeper call stack.
void CollectPPtrs(const Object& object, std::set<int>& collected);
