#pragma once
// The executors of fixed-size buffers in script structs ("fixed int v[4]"):
// the buffer is transferred exactly as the engine transfers a dynamic_array
// of its element type T, so its stored form is that array's. Writers wrap
// the buffer's storage without copying; readers read into a temporary array
// under kMemTempAlloc and copy the elements that fit the buffer's capacity
// (its byte size over the size of T); stored elements beyond it are read
// and dropped, elements not stored keep their values.
//
// Instantiated for StreamedBinaryWrite, StreamedBinaryRead, SafeBinaryRead,
// GenerateTypeTreeTransfer, RemapPPtrTransfer (nothing: numbers hold no
// references), JSONWrite and JSONRead over int8_t, uint8_t, int16_t, uint16_t, int32_t, uint32_t,
// int64_t, uint64_t, float and double.

#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCommand.h"

template<class TransferFunction, class T>
void Transfer_Blittable_FixedBufferField(const SerializationCommandArguments& arguments, RuntimeSerializationCommandInfo& info);
