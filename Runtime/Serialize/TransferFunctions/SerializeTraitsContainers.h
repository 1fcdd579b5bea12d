#pragma once
// Serialize traits of the engine's containers and strings. A sequence or a
// string is its 32-bit count and its elements, then padding to 4 bytes; a
// set, vector map or hash map is its count and its elements with no padding
// of its own. The traits of a sequence also say how a reader sizes it
// (ResizeSTLStyleArray) and whether its elements lie in one block.

#include "Runtime/Containers/ConstantString.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Core/Containers/hash_map.h"
#include "Runtime/Serialize/SerializationMetaFlags.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"
#include "Runtime/Utilities/dynamic_array.h"
#include "Runtime/Utilities/vector_map.h"
#include "Runtime/Utilities/vector_set.h"
#include "Runtime/Utilities/vector_utility.h"

#include <map>
#include <set>
#include <utility>
#include <vector>

// A container's serialized bytes start with its count, whatever it holds.
template<class T>
class SerializeTraitsForContainer
{
public:
    static bool AllowTransferOptimization() { return false; }
    static size_t MinimumStreamedSize() { return 4; }
};

template<>
class SerializeTraits<core::string> : public SerializeTraitsForContainer<core::string>
{
public:
    typedef core::string value_type;
    typedef char element_type;

    static const char* GetTypeString(const void* = nullptr) { return "string"; }
    static bool MightContainPPtr() { return false; }
    static bool IsContinousMemoryArray() { return true; }
    // The string keeps its own label and a terminating zero after the last byte.
    static void ResizeSTLStyleArray(core::string& data, size_t count) { data.resize(count); }
    static char* Data(core::string& data) { return data.begin(); }

    template<class TransferFunction>
    static void Transfer(core::string& data, TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(data, kNoTransferFlags);
        transfer.Align();
    }
};

// A string of a fixed label is a string like any other in the stream.
template<MemLabelIdentifier N>
class SerializeTraits<core::string_with_label<N>> : public SerializeTraits<core::string>
{
};

// Immutable and shared: read into a temporary string and assigned, written
// from a temporary copy of its text.
template<>
class SerializeTraits<ConstantString> : public SerializeTraitsForContainer<ConstantString>
{
public:
    typedef ConstantString value_type;

    static const char* GetTypeString(const void* = nullptr) { return "string"; }
    static bool MightContainPPtr() { return false; }

    template<class TransferFunction>
    static void Transfer(ConstantString& data, TransferFunction& transfer)
    {
        core::string text(kMemString);
        if (!transfer.IsReading() && data.c_str() != nullptr)
            text.assign(data.c_str());
        transfer.TransferSTLStyleArray(text, kNoTransferFlags);
        transfer.Align();
        if (transfer.IsReading())
            data.assign(text.c_str(), kMemString);
    }
};

template<class T, size_t Align>
class SerializeTraits<dynamic_array<T, Align>> : public SerializeTraitsForContainer<dynamic_array<T, Align>>
{
public:
    typedef dynamic_array<T, Align> value_type;
    typedef T element_type;

    static const char* GetTypeString(const void* = nullptr) { return "vector"; }
    static bool MightContainPPtr() { return SerializeTraits<T>::MightContainPPtr(); }
    static bool IsContinousMemoryArray() { return true; }
    // Grows to exactly the count; shrinking keeps the capacity.
    static void ResizeSTLStyleArray(value_type& data, size_t count) { data.resize_initialized(count, kResizePolicyExact); }
    static T* Data(value_type& data) { return data.data(); }

    template<class TransferFunction>
    static void Transfer(value_type& data, TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(data, kNoTransferFlags);
        transfer.Align();
    }
};

template<class T, class A>
class SerializeTraits<std::vector<T, A>> : public SerializeTraitsForContainer<std::vector<T, A>>
{
public:
    typedef std::vector<T, A> value_type;
    typedef T element_type;

    static const char* GetTypeString(const void* = nullptr) { return "vector"; }
    static bool MightContainPPtr() { return SerializeTraits<T>::MightContainPPtr(); }
    static bool IsContinousMemoryArray() { return !std::is_same<T, bool>::value; }
    // Storage of exactly the count, so vectors read from data carry no spare room.
    static void ResizeSTLStyleArray(value_type& data, size_t count) { resize_trimmed(data, static_cast<uint32_t>(count)); }
    static T* Data(value_type& data) { return data.data(); }

    template<class TransferFunction>
    static void Transfer(value_type& data, TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(data, kNoTransferFlags);
        transfer.Align();
    }
};

// Sets and vector maps keep the stored order: nothing is sorted after a
// read, and no padding follows them.
template<class Container, class Element>
class SerializeTraitsForSortedVector : public SerializeTraitsForContainer<Container>
{
public:
    typedef Container value_type;
    typedef Element element_type;

    static bool IsContinousMemoryArray() { return true; }
    static void ResizeSTLStyleArray(Container& data, size_t count) { data.get_vector().resize(count); }
    static Element* Data(Container& data) { return data.get_vector().data(); }

    template<class TransferFunction>
    static void Transfer(Container& data, TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(data, kNoTransferFlags);
    }
};

template<class T, class C, class A>
class SerializeTraits<vector_set<T, C, A>> : public SerializeTraitsForSortedVector<vector_set<T, C, A>, T>
{
public:
    static const char* GetTypeString(const void* = nullptr) { return "vector"; }
    static bool MightContainPPtr() { return SerializeTraits<T>::MightContainPPtr(); }
};

template<class K, class V, class C, class A>
class SerializeTraits<vector_map<K, V, C, A>> : public SerializeTraitsForSortedVector<vector_map<K, V, C, A>, std::pair<K, V>>
{
public:
    static const char* GetTypeString(const void* = nullptr) { return "map"; }
    static bool MightContainPPtr() { return SerializeTraits<K>::MightContainPPtr() || SerializeTraits<V>::MightContainPPtr(); }
};

template<class K, class V, class H, class E>
class SerializeTraits<core::hash_map<K, V, H, E>> : public SerializeTraitsForContainer<core::hash_map<K, V, H, E>>
{
public:
    typedef core::hash_map<K, V, H, E> value_type;
    // Read into a pair of mutable parts, then inserted.
    typedef std::pair<K, V> element_type;

    static const char* GetTypeString(const void* = nullptr) { return "map"; }
    static bool MightContainPPtr() { return SerializeTraits<K>::MightContainPPtr() || SerializeTraits<V>::MightContainPPtr(); }

    template<class TransferFunction>
    static void Transfer(value_type& data, TransferFunction& transfer)
    {
        transfer.TransferSTLStyleMap(data, kNoTransferFlags);
    }
};

// Standard sets are sequences of their elements in order; standard maps go
// through the map transfer like the engine's hash maps.
template<class T, class C, class A>
class SerializeTraits<std::set<T, C, A>> : public SerializeTraitsForContainer<std::set<T, C, A>>
{
public:
    typedef std::set<T, C, A> value_type;
    typedef T element_type;

    static const char* GetTypeString(const void* = nullptr) { return "set"; }
    static bool MightContainPPtr() { return SerializeTraits<T>::MightContainPPtr(); }

    template<class TransferFunction>
    static void Transfer(value_type& data, TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(data, kNoTransferFlags);
    }
};

template<class K, class V, class C, class A>
class SerializeTraits<std::map<K, V, C, A>> : public SerializeTraitsForContainer<std::map<K, V, C, A>>
{
public:
    typedef std::map<K, V, C, A> value_type;
    typedef std::pair<K, V> element_type;

    static const char* GetTypeString(const void* = nullptr) { return "map"; }
    static bool MightContainPPtr() { return SerializeTraits<K>::MightContainPPtr() || SerializeTraits<V>::MightContainPPtr(); }

    template<class TransferFunction>
    static void Transfer(value_type& data, TransferFunction& transfer)
    {
        transfer.TransferSTLStyleMap(data, kNoTransferFlags);
    }
};

template<class First, class Second>
class SerializeTraits<std::pair<First, Second>> : public SerializeTraitsBase<std::pair<First, Second>>
{
public:
    typedef std::pair<First, Second> value_type;

    static const char* GetTypeString(const void* = nullptr) { return "pair"; }
    static bool MightContainPPtr() { return SerializeTraits<First>::MightContainPPtr() || SerializeTraits<Second>::MightContainPPtr(); }
    static bool AllowTransferOptimization() { return false; }
    static size_t MinimumStreamedSize() { return SerializeTraits<First>::MinimumStreamedSize() + SerializeTraits<Second>::MinimumStreamedSize(); }

    template<class TransferFunction>
    static void Transfer(value_type& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.first, "first");
        transfer.Transfer(data.second, "second");
    }
};
