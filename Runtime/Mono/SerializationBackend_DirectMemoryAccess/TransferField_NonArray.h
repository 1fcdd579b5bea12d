#pragma once
// The steps the executors of engine value classes share, for any transfer
// function: a field or the elements of a collection are moved through a
// temporary native value (a native buffer for a collection) that the native
// type's own transfer serializes, so a script field has the form a native
// field of that type has.
//
// Writers copy out and never write the field: a null field is written as
// the type's default value. Readers start from the default value, and store
// only when the transfer function read the field; an existing wrapper keeps
// its identity. The remapping pass copies out, visits the value's object
// references (only for types that can hold any) and copies back, so every
// null field or element ends with a wrapper. Type trees never touch the
// managed instance.

#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/Converter_SimpleNativeClass.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTreeTransfer.h"
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"

#include <type_traits>

namespace SimpleNativeClassTransfer
{
    template<class TransferFunction>
    constexpr bool IsRemap()
    {
        return std::is_same<TransferFunction, RemapPPtrTransfer>::value;
    }

    template<class TransferFunction>
    constexpr bool IsTypeTree()
    {
        return std::is_same<TransferFunction, GenerateTypeTreeTransfer>::value;
    }

    // The values' references in order, under the field's meta flags (pushed
    // once).
    template<class T>
    void VisitObjectReferences(RemapPPtrTransfer& transfer, T* values, size_t count, TransferMetaFlags metaFlags)
    {
        if (!SerializeTraits<T>::MightContainPPtr())
            return;
        if (metaFlags != kNoTransferFlags)
            transfer.PushMetaFlag(metaFlags);
        for (size_t i = 0; i < count; ++i)
            values[i].Transfer(transfer);
        if (metaFlags != kNoTransferFlags)
            transfer.PopMetaFlag();
    }

    // Into the wrapper in the slot, or a new one stored there.
    template<class Converter>
    void StoreIntoSlot(const Converter& converter, const typename Converter::ValueType& value, char* slot)
    {
        ScriptingObjectPtr wrapper(LoadManagedReference<MonoObject>(slot));
        const bool wasNull = wrapper.IsNull();
        if (converter.NativeToScripting(value, wrapper) && wasNull)
            StoreManagedReference(slot, wrapper.GetBackendPointer());
    }
}

template<class TransferFunction, class Converter>
void TransferField_NonArray(const StaticTransferFieldInfo& field, RuntimeSerializationCommandInfo& info, const Converter& converter)
{
    using namespace SimpleNativeClassTransfer;
    typedef typename Converter::ValueType T;
    TransferFunction& transfer = info.GetTransfer<TransferFunction>();
    T value;
    if constexpr (IsTypeTree<TransferFunction>())
    {
        transfer.Transfer(value, field.name, field.metaFlags);
    }
    else if constexpr (IsRemap<TransferFunction>())
    {
        char* slot = GetFieldAddress(info.instance, field.offset);
        converter.ScriptingToNative(ScriptingObjectPtr(LoadManagedReference<MonoObject>(slot)), value);
        VisitObjectReferences(transfer, &value, 1, field.metaFlags);
        StoreIntoSlot(converter, value, slot);
    }
    else
    {
        char* slot = GetFieldAddress(info.instance, field.offset);
        if (transfer.IsWriting())
        {
            converter.ScriptingToNative(ScriptingObjectPtr(LoadManagedReference<MonoObject>(slot)), value);
            transfer.Transfer(value, field.name, field.metaFlags);
            return;
        }
        transfer.Transfer(value, field.name, field.metaFlags);
        if (transfer.DidReadLastProperty())
            StoreIntoSlot(converter, value, slot);
    }
}

// The elements of the collection the running collection command hands over
// in info.arrayInfo; a reader may replace its array (and count) there.
template<class TransferFunction, class T>
void TransferField_SimpleNativeClassArray(const StaticTransferFieldInfo& field, RuntimeSerializationCommandInfo& info)
{
    using namespace SimpleNativeClassTransfer;
    TransferFunction& transfer = info.GetTransfer<TransferFunction>();
    NativeBuffer<Converter_SimpleNativeClass<T>> buffer((Converter_SimpleNativeClass<T>(field.elementClass)));
    if constexpr (IsTypeTree<TransferFunction>())
    {
        transfer.Transfer(buffer.GetBuffer(), field.name, field.metaFlags);
    }
    else
    {
        if (info.arrayInfo == nullptr)
            return;
        ArrayInfo& arrayInfo = *info.arrayInfo;
        if constexpr (IsRemap<TransferFunction>())
        {
            buffer.SetupForWriting(arrayInfo);
            VisitObjectReferences(transfer, buffer.GetBuffer().data(), buffer.GetBuffer().size(), field.metaFlags);
            buffer.ProcessAfterReading(arrayInfo, field.elementClass);
        }
        else if (transfer.IsWriting())
        {
            buffer.SetupForWriting(arrayInfo);
            transfer.Transfer(buffer.GetBuffer(), field.name, field.metaFlags);
        }
        else
        {
            transfer.Transfer(buffer.GetBuffer(), field.name, field.metaFlags);
            if (transfer.DidReadLastProperty())
                buffer.ProcessAfterReading(arrayInfo, field.elementClass);
        }
    }
}
