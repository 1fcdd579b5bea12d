#pragma once
// What a running command queue hands every executor: the instance whose
// fields it transfers, the queue itself (nested-object executors advance it),
// the transfer function and, while a collection runs its element executor,
// the collection's array. Executors find their field's bytes through
// GetFieldAddress, the one place that knows how embedded values are laid out.

#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ManagedObjectLayout.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCommand.h"
#include "Runtime/Scripting/ScriptingReferenceWrapper.h"

#include <stdint.h>

// A collection's managed array and its element count: the array's length,
// or a list's size (its backing array may be longer); -1 when there is no array.
struct ArrayInfo
{
    ScriptingArrayPtr array;
    int32_t count = -1;
};

// The thing commands operate on: a managed object, or a value embedded in
// one (a struct field, or a struct element of an array) at dataOffset from
// the object's start.
struct GeneralMonoObject
{
    bool isManagedObject = true;
    ScriptingObjectPtr object;
    ScriptingClassPtr klass = nullptr;
    int32_t dataOffset = -1; // -1 for a managed object
};

// A running queue: its range, the next command and how many follow the one running.
struct SerializationCommandProvider
{
    const SerializationCommand* begin = nullptr;
    const SerializationCommand* current = nullptr;
    const SerializationCommand* end = nullptr;
    int32_t remaining = 0;
    int32_t total = 0;
};

struct RuntimeSerializationCommandInfo
{
    GeneralMonoObject instance;
    SerializationCommandProvider* commandProvider = nullptr;
    void* transfer = nullptr; // the transfer function object of the running queue
    ArrayInfo* arrayInfo = nullptr;

    template<class TransferFunction>
    TransferFunction& GetTransfer() const { return *static_cast<TransferFunction*>(transfer); }
};

// Field offsets of a value type count the object header, which an embedded
// value does not have. Without an object (a type tree describes an element
// class without an instance) the address is a placeholder nothing reads; it
// is formed as an integer, since an offset from a null pointer is undefined.
inline char* GetFieldAddress(const GeneralMonoObject& instance, int32_t offset)
{
    char* base = reinterpret_cast<char*>(static_cast<_MonoObject*>(instance.object));
    const intptr_t displacement = instance.isManagedObject ? intptr_t(offset) : intptr_t(instance.dataOffset) + offset - kManagedObjectHeaderSize;
    if (base == nullptr)
        return reinterpret_cast<char*>(displacement);
    return base + displacement;
}

inline char* GetFieldAddress(const SerializationCommandArguments& arguments, const RuntimeSerializationCommandInfo& info)
{
    return GetFieldAddress(info.instance, arguments.staticTransferFieldInfo.offset);
}
