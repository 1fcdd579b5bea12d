#pragma once
// The elements of a collection of nested script objects, as the array
// transfers of the transfer functions see them: the collection's ArrayInfo,
// the element class and the element's commands (a slice of the host's
// queue). The iterator prepares one element at a time: a struct element is
// addressed inside the array, a class element is the object in the array,
// made with its default constructor when the slot is null (by writers too).
// Readers size the collection with ResizeForReading before iterating.

#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCommandRuntime.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"

#include <stddef.h>
#include <stdint.h>

class GenerateTypeTreeTransfer;
class JSONWrite;

// The type name of elements without a class.
inline constexpr const char* kGenericMonoTypeName = "Generic Mono";

class ArrayOfManagedObjectsTransferer
{
public:
    // minimumStreamedElementSize: the fewest bytes one element takes in the
    // streamed form (at least 1), which bounds a stored count.
    ArrayOfManagedObjectsTransferer(ArrayInfo& arrayInfo, ScriptingClassPtr elementClass, SerializationCommandProvider& commands,
        size_t minimumStreamedElementSize = 1);

    class iterator
    {
    public:
        iterator(const ArrayOfManagedObjectsTransferer& transferer, int32_t index);

        // Element index into element, the commands reset to their start;
        // false (nothing to run the commands over) when there is no array
        // or a missing class element could not be made.
        bool SetupManagedObjectTransferer();

        iterator& operator++()
        {
            ++index;
            return *this;
        }
        bool operator!=(const iterator& other) const { return index != other.index; }

        ArrayInfo* arrayInfo;
        bool elementIsValueType;
        int32_t elementSize; // as the runtime reports it for the array's class
        int32_t index;
        ScriptingClassPtr elementClass;
        GeneralMonoObject element;
        SerializationCommandProvider commands;
        const SerializationCommandProvider* origin;
    };

    // Over the elements that exist: the count, never past the array's end.
    iterator begin() const { return iterator(*this, 0); }
    iterator end() const { return iterator(*this, size()); }
    int32_t size() const;

    // A count that differs from the collection's gives a new array of that
    // many elements (the old elements are not copied); false, the collection
    // unchanged, when the runtime cannot allocate it.
    bool ResizeForReading(int32_t count);

    ScriptingClassPtr GetElementClass() const { return m_ElementClass; }
    const char* GetElementTypeName() const;
    size_t GetMinimumStreamedElementSize() const { return m_MinimumStreamedElementSize; }
    const SerializationCommandProvider& GetCommands() const { return *m_Commands; }
    ArrayInfo& GetArrayInfo() const { return *m_ArrayInfo; }

private:
    ArrayInfo* m_ArrayInfo;
    ScriptingClassPtr m_ElementClass;
    SerializationCommandProvider* m_Commands;
    size_t m_MinimumStreamedElementSize;
};

template<>
class SerializeTraits<ArrayOfManagedObjectsTransferer>
{
public:
    typedef ArrayOfManagedObjectsTransferer value_type;

    static bool MightContainPPtr() { return true; }
    static bool AllowTransferOptimization() { return false; }

    // The type tree of the elements: an "Array" node holding one "data" node
    // typed by the element class's name, whose children are the element's
    // field nodes.
    static void Transfer(ArrayOfManagedObjectsTransferer& data, GenerateTypeTreeTransfer& transfer);
    // The JSON writer's array of the elements, one object each.
    static void Transfer(ArrayOfManagedObjectsTransferer& data, JSONWrite& transfer);
};
