#pragma once
// Per-type rules of the transfer functions. SerializeTraits<T>::Transfer runs
// a value's transfer; for a class that is its own templated Transfer member,
// for the basic types one TransferBasicData. A class may declare, besides its
// GetTypeString(), the optional statics:
//   static bool MightContainPPtr()           false: no object reference inside
//   static bool AllowTransferOptimization()  true: streamed form == memory layout
// (the DECLARE_SERIALIZE macros of TransferMacros.h write them).

#include <stddef.h>
#include <stdint.h>
#include <type_traits>

namespace serialize_traits_detail
{
    template<class T, class = void>
    struct DeclaresMightContainPPtr : std::false_type {};
    template<class T>
    struct DeclaresMightContainPPtr<T, std::void_t<decltype(T::MightContainPPtr())>> : std::true_type {};

    template<class T, class = void>
    struct DeclaresTransferOptimization : std::false_type {};
    template<class T>
    struct DeclaresTransferOptimization<T, std::void_t<decltype(T::AllowTransferOptimization())>> : std::true_type {};
}

template<class T>
class SerializeTraitsBase
{
public:
    typedef T value_type;

    static const char* GetTypeString(const void* = nullptr) { return T::GetTypeString(); }

    static bool MightContainPPtr()
    {
        if constexpr (serialize_traits_detail::DeclaresMightContainPPtr<T>::value)
            return T::MightContainPPtr();
        else
            return true;
    }

    static bool AllowTransferOptimization()
    {
        if constexpr (serialize_traits_detail::DeclaresTransferOptimization<T>::value)
            return T::AllowTransferOptimization();
        else
            return false;
    }

    // The fewest bytes one value can take in a stream; bounds a stored element
    // count before a container is sized. A class is taken to store at least
    // one byte unless its memory layout is its stream form.
    static size_t MinimumStreamedSize() { return AllowTransferOptimization() ? sizeof(T) : 1; }
};

template<class T>
class SerializeTraits : public SerializeTraitsBase<T>
{
public:
    template<class TransferFunction>
    static void Transfer(T& data, TransferFunction& transfer)
    {
        data.Transfer(transfer);
    }
};

// Basic values: their bytes as the machine stores them.
template<class T>
class SerializeTraitsForBasicType
{
public:
    typedef T value_type;

    static bool MightContainPPtr() { return false; }
    static bool AllowTransferOptimization() { return true; }
    static size_t MinimumStreamedSize() { return sizeof(T); }

    template<class TransferFunction>
    static void Transfer(T& data, TransferFunction& transfer)
    {
        transfer.TransferBasicData(data);
    }
};

#define OZMAR_BASIC_SERIALIZE_TRAITS(TYPE, NAME)                              \
    template<>                                                                \
    class SerializeTraits<TYPE> : public SerializeTraitsForBasicType<TYPE>    \
    {                                                                         \
    public:                                                                   \
        static const char* GetTypeString(const void* = nullptr) { return NAME; } \
    };

OZMAR_BASIC_SERIALIZE_TRAITS(float, "float")
OZMAR_BASIC_SERIALIZE_TRAITS(double, "double")
OZMAR_BASIC_SERIALIZE_TRAITS(int32_t, "int")
OZMAR_BASIC_SERIALIZE_TRAITS(uint32_t, "unsigned int")
OZMAR_BASIC_SERIALIZE_TRAITS(int64_t, "SInt64")
OZMAR_BASIC_SERIALIZE_TRAITS(uint64_t, "UInt64")
OZMAR_BASIC_SERIALIZE_TRAITS(int16_t, "SInt16")
OZMAR_BASIC_SERIALIZE_TRAITS(uint16_t, "UInt16")
OZMAR_BASIC_SERIALIZE_TRAITS(int8_t, "SInt8")
OZMAR_BASIC_SERIALIZE_TRAITS(uint8_t, "UInt8")
OZMAR_BASIC_SERIALIZE_TRAITS(char, "char")
OZMAR_BASIC_SERIALIZE_TRAITS(bool, "bool")

#undef OZMAR_BASIC_SERIALIZE_TRAITS
