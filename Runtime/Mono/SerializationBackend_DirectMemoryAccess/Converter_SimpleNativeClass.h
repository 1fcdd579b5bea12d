#pragma once
// How the executors of engine value classes (curves, gradients, insets,
// styles) move a value between a managed wrapper and native memory. A
// wrapper keeps its native value behind its first field; only that value is
// touched, by the native type's copy assignment, and never replaced or freed.
//
// A wrapper without a native value (its constructor threw) counts as absent:
// it gives the type's default value and receives nothing, so no executor
// reads through a null pointer.

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ManagedObjectStoredInField.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ManagedReferenceAccess.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCommandRuntime.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Scripting/ScriptingNativeValueWrapper.h"

#include <stdint.h>

#include <vector>

template<class Converter>
class NativeBuffer;

template<class T>
struct Converter_SimpleNativeClass
{
    typedef T ValueType;

    explicit Converter_SimpleNativeClass(ScriptingClassPtr wrapperClass) : klass(wrapperClass) {}

    // Copies value into the wrapper held in object; a null object first gets
    // a new wrapper of the class, whose constructor has run. False when the
    // wrapper has no native value: nothing is copied, and a new wrapper
    // without one is not kept (object stays null).
    bool NativeToScripting(const T& value, ScriptingObjectPtr& object) const
    {
        if (object.IsNull())
        {
            ScriptingObjectPtr created = NewManagedObjectWithDefaultConstructor(klass);
            if (GetNativeValueOfWrapper<T>(created) == nullptr)
                return false;
            object = created;
        }
        T* native = GetNativeValueOfWrapper<T>(object);
        if (native == nullptr)
            return false;
        *native = value;
        return true;
    }

    // Copies the wrapper's value into value; a null object gives the value a
    // new temporary wrapper of the class starts with (held only here). A
    // wrapper without a native value leaves value as it is.
    void ScriptingToNative(const ScriptingObjectPtr& object, T& value) const
    {
        ScriptingObjectPtr wrapper = object;
        if (wrapper.IsNull())
            wrapper = NewManagedObjectWithDefaultConstructor(klass);
        if (const T* native = GetNativeValueOfWrapper<T>(wrapper))
            value = *native;
    }

    ScriptingClassPtr klass;
};

// The native side of an array or list field: one value per element in
// short-lived memory under the allocation root current when the buffer is
// made, freed with the buffer.
template<class T>
class NativeBuffer<Converter_SimpleNativeClass<T>>
{
public:
    typedef std::vector<T, stl_allocator<T, kMemTempAllocId, 16>> Buffer;

    explicit NativeBuffer(const Converter_SimpleNativeClass<T>& converter) : m_Converter(converter) {}

    Buffer& GetBuffer() { return m_Buffer; }

    // One value per element of the collection, in order: a copy of the
    // element's value, the default for a null element or one without a
    // value. The collection is not modified.
    void SetupForWriting(const ArrayInfo& info)
    {
        const int32_t count = CollectionElementCount(info);
        m_Buffer.clear();
        m_Buffer.resize(size_t(count));
        for (int32_t i = 0; i < count; ++i)
        {
            ScriptingObjectPtr element(*Scripting::GetScriptingArrayObjectElementImpl(info.array, i));
            if (const T* native = GetNativeValueOfWrapper<T>(element))
                m_Buffer[size_t(i)] = *native;
        }
    }

    // Into the collection's array: the same array when the count is
    // unchanged (its wrappers keep their identity), else a new one of
    // elementClass stored into info. A null element gets a new wrapper of
    // the converter's class; an element whose wrapper has no value is
    // skipped.
    void ProcessAfterReading(ArrayInfo& info, ScriptingClassPtr elementClass)
    {
        const int32_t count = int32_t(m_Buffer.size());
        if (!PrepareManagedArrayForReading(info, elementClass, count))
            return;
        for (int32_t i = 0; i < count; ++i)
        {
            ScriptingObjectPtr element(*Scripting::GetScriptingArrayObjectElementImpl(info.array, i));
            const bool wasNull = element.IsNull();
            if (m_Converter.NativeToScripting(m_Buffer[size_t(i)], element) && wasNull)
                Scripting::SetScriptingArrayObjectElementImpl(info.array, i, element);
        }
    }

private:
    Buffer m_Buffer;
    Converter_SimpleNativeClass<T> m_Converter;
};
