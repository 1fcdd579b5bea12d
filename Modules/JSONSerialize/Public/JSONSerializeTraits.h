#pragma once
// How the JSON writer puts one value into the node it has made for it, and
// how the reader takes one from the node it has found. The basic types are
// numbers, booleans or strings; every other type runs its own transfer (or
// its container's), which adds or looks up members of the node or makes it
// an array or object.

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"

#include <stdint.h>

class JSONRead;
class JSONWrite;
class DateTime;
class ColorRGBA32;
template<class T>
class RectT;
struct MonoPPtr;

template<class T>
struct JSONSerializeTraits
{
    template<class TransferFunction>
    static void Transfer(const T& data, TransferFunction& transfer)
    {
        // Writing leaves the value as it is; the types' transfers are not const.
        // Reading hands in a value that is not const.
        SerializeTraits<T>::Transfer(const_cast<T&>(data), transfer);
    }
};

#define OZMAR_JSON_WRITE_TRAITS(TYPE)                                \
    template<>                                                       \
    struct JSONSerializeTraits<TYPE>                                 \
    {                                                                \
        static void Transfer(TYPE const& data, JSONWrite& transfer); \
    };

#define OZMAR_JSON_TRAITS(TYPE)                                      \
    template<>                                                       \
    struct JSONSerializeTraits<TYPE>                                 \
    {                                                                \
        static void Transfer(TYPE const& data, JSONWrite& transfer); \
        static void Transfer(TYPE& data, JSONRead& transfer);        \
    };

OZMAR_JSON_TRAITS(int8_t)
OZMAR_JSON_TRAITS(int16_t)
OZMAR_JSON_TRAITS(int32_t)
OZMAR_JSON_TRAITS(int64_t)
OZMAR_JSON_TRAITS(uint8_t)
OZMAR_JSON_TRAITS(uint16_t)
OZMAR_JSON_TRAITS(uint32_t)
OZMAR_JSON_TRAITS(uint64_t)
OZMAR_JSON_TRAITS(char)
OZMAR_JSON_TRAITS(bool)
OZMAR_JSON_TRAITS(float)
OZMAR_JSON_TRAITS(double)
OZMAR_JSON_TRAITS(core::string)
OZMAR_JSON_WRITE_TRAITS(const char*)
OZMAR_JSON_TRAITS(DateTime)
OZMAR_JSON_TRAITS(ColorRGBA32)
OZMAR_JSON_TRAITS(RectT<float>)
OZMAR_JSON_TRAITS(MonoPPtr)

#undef OZMAR_JSON_TRAITS
#undef OZMAR_JSON_WRITE_TRAITS

template<MemLabelIdentifier N>
struct JSONSerializeTraits<core::string_with_label<N>> : JSONSerializeTraits<core::string>
{
};
