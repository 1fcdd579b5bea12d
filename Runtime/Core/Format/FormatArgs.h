#pragma once
// The argument list of brace formatting. A call site gets one read-only
// descriptor per list of argument types (FormatArgTypeInfos<...>::info:
// count, named-argument mask and, per argument, its formatter and type
// record), constant-initialised so it is complete before any code runs; the
// values themselves go into 8-byte slots on the caller's stack, by value for
// numbers and pointers (a character array as its first character's address)
// and by address for everything else. Nothing is copied or allocated.

#include "Runtime/Core/Containers/String.h"
#include "Runtime/BaseClasses/TypeContainer.h"

#include <stddef.h>
#include <stdint.h>
#include <string.h>
#include <type_traits>

struct FormatArgSlot
{
    alignas(8) unsigned char bytes[8];
};

// Appends the text of the value in slot; never clears the output.
typedef void (*FormatArgFormatter)(core::string& output, core::string_ref valueFormat, const void* slot);

template<typename T, bool kByValue>
struct FormatArgMapTypeHelperBase;

// The value itself is in the slot. FormatValueTo is found by argument-
// dependent lookup, so an overload in the value type's own namespace works.
template<typename T>
struct FormatArgMapTypeHelperBase<T, true>
{
    static_assert(sizeof(T) <= sizeof(FormatArgSlot), "A value kept in a slot must fit 8 bytes");

    static void FormatArgFormatter(core::string& output, core::string_ref valueFormat, const void* slot)
    {
        T value;
        memcpy(static_cast<void*>(&value), slot, sizeof(T));
        FormatValueTo(output, value, valueFormat);
    }

    static void Store(FormatArgSlot& slot, const T& value) { memcpy(slot.bytes, static_cast<const void*>(&value), sizeof(T)); }

    static T Load(const FormatArgSlot& slot)
    {
        T value;
        memcpy(static_cast<void*>(&value), slot.bytes, sizeof(T));
        return value;
    }
};

// The slot holds the argument's address; the argument outlives the call.
template<typename T>
struct FormatArgMapTypeHelperBase<T, false>
{
    static void FormatArgFormatter(core::string& output, core::string_ref valueFormat, const void* slot)
    {
        FormatValueTo(output, *LoadAddress(slot), valueFormat);
    }

    static void Store(FormatArgSlot& slot, const T& value)
    {
        const T* const address = &value;
        memcpy(slot.bytes, &address, sizeof(address));
    }

    static const T& Load(const FormatArgSlot& slot) { return *LoadAddress(slot.bytes); }

private:
    static const T* LoadAddress(const void* slot)
    {
        const T* address;
        memcpy(&address, slot, sizeof(address));
        return address;
    }
};

// How an argument of declared type T is kept: character arrays and char*
// become const char*, cv-qualifiers go.
template<typename T>
struct FormatArgMapTypeHelper
{
private:
    typedef typename std::decay<T>::type Decayed;

public:
    typedef typename std::conditional<std::is_same<Decayed, char*>::value, const char*, Decayed>::type Type;
    static constexpr bool kByValue = (std::is_arithmetic<Type>::value || std::is_pointer<Type>::value) && sizeof(Type) <= sizeof(FormatArgSlot);
    typedef FormatArgMapTypeHelperBase<Type, kByValue> Base;

    static void Store(FormatArgSlot& slot, const T& value) { Base::Store(slot, value); }
};

// An argument that a placeholder may name. Neither the name nor a value kept
// by address is copied: both must outlive the formatting call.
struct NamedFormatArg
{
    template<typename T>
    NamedFormatArg(const char* argumentName, const T& argumentValue)
        : formatter(&FormatArgMapTypeHelper<T>::Base::FormatArgFormatter)
        , type(TypeOf<typename std::remove_cv<T>::type>())
        , name(argumentName)
    {
        FormatArgMapTypeHelper<T>::Store(value, argumentValue);
    }

    FormatArgSlot value;
    FormatArgFormatter formatter;
    // The declared type: a character array keeps its extent ("char [17]").
    const Ozmar::Type* type;
    // Compared byte for byte, case-sensitive.
    const char* name;
};

struct FormatArgTypeInfo
{
    FormatArgFormatter formatter;
    const RTTI* type;
};

struct FormatArgTypeInfosData
{
    int32_t count;
    // Bit i set when argument i is a NamedFormatArg; only the first 32
    // arguments can be named.
    uint32_t namedArgumentsMask;
    const FormatArgTypeInfo* entries;
};

// Ts are the kept types (FormatArgMapTypeHelper<T>::Type).
template<typename... Ts>
struct FormatArgTypeInfos
{
private:
    // A local table: clang cannot read a static member array of the class
    // while the class is still being defined.
    static constexpr uint32_t ComputeNamedArgumentsMask()
    {
        constexpr bool isNamed[] = { std::is_same<Ts, NamedFormatArg>::value... };
        uint32_t mask = 0;
        for (size_t i = 0; i < sizeof...(Ts) && i < 32; ++i)
        {
            if (isNamed[i])
                mask |= 1u << i;
        }
        return mask;
    }

public:
    static constexpr FormatArgTypeInfo entries[] = { { &FormatArgMapTypeHelper<Ts>::Base::FormatArgFormatter, &TypeContainer<Ts>::rtti }... };
    static constexpr FormatArgTypeInfosData info = { int32_t(sizeof...(Ts)), ComputeNamedArgumentsMask(), entries };
};

template<>
struct FormatArgTypeInfos<>
{
    static constexpr FormatArgTypeInfosData info = { 0, 0, nullptr };
};

template<typename... Ts>
inline void UnpackToFormatArgMapTypeHelper(FormatArgSlot* slots, const Ts&... args)
{
    size_t index = 0;
    (FormatArgMapTypeHelper<Ts>::Store(slots[index++], args), ...);
    (void)slots;
    (void)index;
}

// A view of a descriptor and its slots. Indices run from 0 to Count() - 1
// and are not checked.
class FormatArgs
{
public:
    FormatArgs(const FormatArgTypeInfosData& info, const FormatArgSlot* slots)
        : m_Info(&info)
        , m_Slots(slots)
    {
    }

    int Count() const { return m_Info->count; }
    bool ContainsNamedArguments() const { return m_Info->namedArgumentsMask != 0; }

    const NamedFormatArg* GetAsNamedArgument(int index) const
    {
        if (index < 0 || index >= 32 || (m_Info->namedArgumentsMask & (1u << index)) == 0)
            return nullptr;
        const NamedFormatArg* named;
        memcpy(&named, m_Slots[index].bytes, sizeof(named));
        return named;
    }

    // A named argument reports the type of the value it wraps.
    const Ozmar::Type* GetType(int index) const
    {
        if (const NamedFormatArg* named = GetAsNamedArgument(index))
            return named->type;
        return reinterpret_cast<const Ozmar::Type*>(m_Info->entries[index].type);
    }

    // T is the kept type; values kept by address come back by reference.
    // A named argument is looked through.
    template<typename T>
    auto GetValue(int index) const -> decltype(FormatArgMapTypeHelperBase<T, FormatArgMapTypeHelper<T>::kByValue>::Load(FormatArgSlot()))
    {
        typedef FormatArgMapTypeHelperBase<T, FormatArgMapTypeHelper<T>::kByValue> Helper;
        if (const NamedFormatArg* named = GetAsNamedArgument(index))
            return Helper::Load(named->value);
        return Helper::Load(m_Slots[index]);
    }

    void FormatArgTo(core::string& output, int index, core::string_ref valueFormat) const
    {
        m_Info->entries[index].formatter(output, valueFormat, m_Slots[index].bytes);
    }

private:
    const FormatArgTypeInfosData* m_Info;
    const FormatArgSlot* m_Slots;
};

// A FormatArgs with its slots, filled from the arguments; lives on the
// caller's stack for the length of one call.
template<typename... Ts>
class FormatArgList : public FormatArgs
{
public:
    explicit FormatArgList(const Ts&... args)
        : FormatArgs(FormatArgTypeInfos<typename FormatArgMapTypeHelper<Ts>::Type...>::info, m_SlotStorage)
    {
        UnpackToFormatArgMapTypeHelper(m_SlotStorage, args...);
    }

    FormatArgList(const FormatArgList&) = delete;
    FormatArgList& operator=(const FormatArgList&) = delete;

private:
    FormatArgSlot m_SlotStorage[sizeof...(Ts) > 0 ? sizeof...(Ts) : 1];
};
