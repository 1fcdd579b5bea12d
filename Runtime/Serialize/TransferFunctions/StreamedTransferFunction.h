#pragma once
// What the streamed reader and writer share: a field request runs the
// value's serialize traits and pads after a field flagged for alignment.
// Names and type strings are not part of the stream and are ignored.

#include "Runtime/Serialize/SerializationMetaFlags.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsContainers.h"
#include "Runtime/Serialize/TransferFunctions/TransferBase.h"

template<class Derived>
class StreamedTransferFunction : public TransferBase
{
public:
    template<class T>
    void Transfer(T& data, const char* name, TransferMetaFlags metaFlags = kNoTransferFlags)
    {
        TransferWithTypeString(data, name, nullptr, metaFlags);
    }

    template<class T>
    void TransferWithTypeString(T& data, const char*, const char*, TransferMetaFlags metaFlags = kNoTransferFlags)
    {
        Derived& self = static_cast<Derived&>(*this);
        SerializeTraits<T>::Transfer(data, self);
        if (metaFlags & kAlignBytesFlag)
            self.Align();
    }
};
