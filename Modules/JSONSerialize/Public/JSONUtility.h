#pragma once
// Native records to and from JSON text through their own transfer (crash
// reports are written with it, XR descriptor files are read with it), and
// script objects through their command queues, for the scripts' JSON
// utility. Script objects need a thread attached to the managed runtime.

#include "Modules/JSONSerialize/Public/JSONRead.h"
#include "Modules/JSONSerialize/Public/JSONWrite.h"
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Scripting/ScriptingReferenceWrapper.h"
#include "Runtime/Scripting/ScriptingTypes.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"

namespace JSONUtility
{
    // Replaces out's text with the object's serialized fields as a JSON
    // document (compact, or pretty: members on lines of their own, indented
    // by four spaces). A null object leaves out as it is.
    void SerializeObject(ScriptingObjectPtr object, core::string& out, bool pretty, TransferInstructionFlags flags);
    // A new instance of klass (its default constructor run, an exception it
    // throws logged) filled from text, which is parsed in place. Null, with
    // error set and nothing created, when the text does not parse or its
    // root is not an object.
    ScriptingObjectPtr DeserializeObject(core::string& text, ScriptingClassPtr klass, core::string& error, TransferInstructionFlags flags);
    // Fills object from text (parsed in place); fields the text does not
    // name keep their values. False, with error set and the object
    // untouched, when the text does not parse or its root is not an object.
    bool DeserializeObjectOverwriting(core::string& text, ScriptingObjectPtr object, core::string& error, TransferInstructionFlags flags);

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

// The scripts' entries. The object's JSON text; "" for a null object.
core::string ToJsonInternal(ScriptingObjectPtr object, bool pretty);

// Fills objectToOverwrite, or without one a new instance
// of klass, from a copy of text. Null, with *exceptionOut set to the
// ArgumentException to raise, when the text does not parse, its root is not
// an object, or klass cannot have new instances made from data (engine
// objects, abstract classes, interfaces, open generics).
ScriptingObjectPtr FromJsonInternal(const core::string& text, ScriptingObjectPtr objectToOverwrite, ScriptingClassPtr klass,
    ScriptingExceptionPtr* exceptionOut);
