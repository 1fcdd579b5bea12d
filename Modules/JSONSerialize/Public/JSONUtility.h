#pragma once
// Native records to and from JSON text through their own transfer: crash
// reports are written with it, XR descriptor files are read with it.

#include "Modules/JSONSerialize/Public/JSONRead.h"
#include "Modules/JSONSerialize/Public/JSONWrite.h"
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"

namespace JSONUtility
{
    // Replaces out's text with the record's compact JSON text.
    template<class Record>
    void SerializeToJSON(const Record& record, core::string& out)
    {
        JSONWrite writer(kNoTransferInstructionFlags);
        // Writing leaves the record as it is; transfers are not const.
        SerializeTraits<Record>::Transfer(const_cast<Record&>(record), writer);
        writer.OutputToString(out, false);
    }

    // Fills the record from text, which is left unchanged. Reports nothing:
    // a text that does not parse reads as a document without members.
    template<class Record>
    void DeserializeFromJSON(const core::string& text, Record& record)
    {
        JSONRead reader(text.c_str(), kNoTransferInstructionFlags, kMemSerialization, false, nullptr, 0);
        SerializeTraits<Record>::Transfer(record, reader);
    }
}
