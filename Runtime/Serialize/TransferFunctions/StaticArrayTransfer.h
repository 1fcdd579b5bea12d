#pragma once
// The transfer proxy of a fixed C array of N elements: stored like a vector
// under the type name "staticvector". The owner sets the count to N before
// the transfer; a reader sets it to the number of elements it read, never
// above N, and leaves the elements beyond it as they were.

#include "Runtime/Serialize/SerializationMetaFlags.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"

#include <stddef.h>
#include <stdint.h>

template<class T, size_t N>
struct StaticArrayTransfer
{
    typedef T value_type;

    explicit StaticArrayTransfer(T* first) : count(N), data(first) {}

    size_t size() const { return static_cast<size_t>(count); }
    T* begin() { return data; }
    T* end() { return data + count; }

    uint64_t count;
    T* data;
};

template<class T, size_t N>
class SerializeTraits<StaticArrayTransfer<T, N>> : public SerializeTraitsBase<StaticArrayTransfer<T, N>>
{
public:
    typedef StaticArrayTransfer<T, N> value_type;
    typedef T element_type;

    static const char* GetTypeString(const void* = nullptr) { return "staticvector"; }
    static bool MightContainPPtr() { return SerializeTraits<T>::MightContainPPtr(); }
    static bool AllowTransferOptimization() { return false; }

    template<class TransferFunction>
    static void Transfer(value_type& data, TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(data, kNoTransferFlags);
    }
};
