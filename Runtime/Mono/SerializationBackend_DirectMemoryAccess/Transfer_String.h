#pragma once
// The command executors of managed string fields and of arrays and lists of
// strings. Every transfer function sees engine strings (UTF-8, kMemString);
// a null managed string is transferred as the empty string and a read never
// stores null: empty text gives the runtime's empty string.
//
// isArray false: the command's field itself. isArray true: the elements of
// the collection the running collection command hands over in
// info.arrayInfo; a reader may replace its array (and count) there.
// Instantiated for StreamedBinaryWrite, StreamedBinaryRead, SafeBinaryRead,
// GenerateTypeTreeTransfer, RemapPPtrTransfer, JSONWrite and JSONRead.

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCommandRuntime.h"
#include "Runtime/Utilities/dynamic_array.h"

template<class Converter>
class NativeBuffer;

struct Converter_String
{
};

// What an array reader collects before it touches the managed array once.
// Temporary memory, freed with the buffer.
template<>
class NativeBuffer<Converter_String>
{
public:
    typedef dynamic_array<core::string, 16> Buffer;

    NativeBuffer() : m_Buffer(kMemTempAlloc) {}

    Buffer& GetBuffer() { return m_Buffer; }

    // Into the collection's array: the same array when the count is
    // unchanged, else a new one of elementClass stored into info.
    void ProcessAfterReading(ArrayInfo& info, ScriptingClassPtr elementClass);

private:
    Buffer m_Buffer;
};

template<class TransferFunction, bool isArray>
void Transfer_String(const SerializationCommandArguments& arguments, RuntimeSerializationCommandInfo& info);
