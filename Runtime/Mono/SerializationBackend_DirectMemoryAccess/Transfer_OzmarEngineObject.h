#pragma once
// The command executors of fields that hold engine-object wrappers, and of
// arrays and lists of them. Every transfer function sees a reference made of
// the wrapped object's instance identifier (0 for null and for a wrapper
// whose object is gone); a read turns the identifier back into the object's
// wrapper, kept only when it is of the field's class (else null).
//
// isArray false: the command's field itself. isArray true: the elements of
// the collection the running collection command hands over in
// info.arrayInfo; a reader may replace its array (and count) there.
// Instantiated for StreamedBinaryWrite, StreamedBinaryRead, SafeBinaryRead,
// GenerateTypeTreeTransfer, RemapPPtrTransfer, JSONWrite and JSONRead.

#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/MonoPPtr.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCommandRuntime.h"
#include "Runtime/Utilities/dynamic_array.h"

template<class Converter>
class NativeBuffer;

// How the collected identifiers become wrappers: the element class, the
// pass's flags (taken when the executor starts) and no placeholder data.
struct Converter_OzmarEngineObject
{
    ScriptingClassPtr elementClass = nullptr;
    TransferInstructionFlags flags = kNoTransferInstructionFlags;
    const DataToCreateNullWrapper* nullWrapperData = nullptr;
};

template<>
class NativeBuffer<Converter_OzmarEngineObject>
{
public:
    typedef dynamic_array<MonoPPtr, 16> Buffer;

    explicit NativeBuffer(const Converter_OzmarEngineObject& converter) : m_Buffer(kMemTempAlloc), m_Converter(converter) {}

    Buffer& GetBuffer() { return m_Buffer; }
    const Converter_OzmarEngineObject& GetConverter() const { return m_Converter; }

    // Into the collection's array: the same array when the count is
    // unchanged, else a new one of elementClass stored into info; element i
    // becomes the wrapper of identifier i.
    void ProcessAfterReading(ArrayInfo& info, ScriptingClassPtr elementClass);

private:
    Buffer m_Buffer;
    Converter_OzmarEngineObject m_Converter;
};

template<class TransferFunction, bool isArray>
void Transfer_OzmarEngineObject(const SerializationCommandArguments& arguments, RuntimeSerializationCommandInfo& info);
