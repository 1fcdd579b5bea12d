#pragma once
// A runtime type stored as its 32-bit persistent type identifier, -1 for
// none. A stored identifier that names no registered type reads as that
// identifier's deserialization stub, so its entry keeps a non-null key.

#include "Runtime/BaseClasses/RTTI.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"

template<>
class SerializeTraits<const Ozmar::Type*> : public SerializeTraitsForBasicType<int32_t>
{
public:
    typedef const Ozmar::Type* value_type;

    // Stored as an int, named as the pointer it becomes.
    static const char* GetTypeString(const void* = nullptr) { return "Type*"; }
    static bool AllowTransferOptimization() { return false; }

    template<class TransferFunction>
    static void Transfer(const Ozmar::Type*& data, TransferFunction& transfer)
    {
        int32_t persistentTypeID = data != nullptr ? data->GetPersistentTypeID() : -1;
        transfer.TransferBasicData(persistentTypeID);
        if (!transfer.IsReading())
            return;
        data = Ozmar::Type::FindTypeByPersistentTypeID(persistentTypeID);
        if (data == nullptr && persistentTypeID != -1)
            data = Ozmar::Type::GetDeserializationStubForPersistentTypeID(persistentTypeID);
    }
};
