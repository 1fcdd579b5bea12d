#include "Modules/JSONSerialize/Public/JSONUtility.h"

#include "Generated/CoreScriptingClasses.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/TransferScriptingObject.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Scripting/ScriptingExceptionLogging.h"
#include "Runtime/Scripting/ScriptingExceptions.h"

namespace
{
    // The reader over text, or null with error set.
    JSONRead* CreateScriptObjectReader(core::string& text, core::string& error, TransferInstructionFlags flags)
    {
        // The reader parses the string's own (terminated) buffer in place.
        return CreateReaderFromString(text.begin(), error, flags);
    }

    template<class TransferFunction>
    void TransferScriptObject(TransferFunction& transfer, ScriptingObjectPtr object, ScriptingClassPtr klass)
    {
        SerializationCache::Data* cacheData = nullptr;
        TransferScriptingObject(transfer, object, klass, cacheData);
    }

    // Data may fill plain script classes and structs only: an engine object
    // needs its native side, and an abstract class, an interface or an open
    // generic has no instances at all.
    bool CanCreateFromData(ScriptingClassPtr klass)
    {
        const ScriptingClassPtr engineObject = GetCoreScriptingClasses().Object;
        if (engineObject != nullptr && (klass == engineObject || scripting_class_has_parent(klass, engineObject)))
            return false;
        return !scripting_class_is_abstract(klass) && !scripting_class_is_interface(klass) && !scripting_class_is_generic(klass);
    }
}

namespace JSONUtility
{
    void SerializeObject(ScriptingObjectPtr object, core::string& out, bool pretty, TransferInstructionFlags flags)
    {
        if (object.IsNull())
            return;
        JSONWrite writer(TransferInstructionFlags(flags | kJSONUtilityTransfer));
        TransferScriptObject(writer, object, scripting_object_get_class(object));
        writer.OutputToString(out, pretty);
    }

    ScriptingObjectPtr DeserializeObject(core::string& text, ScriptingClassPtr klass, core::string& error, TransferInstructionFlags flags)
    {
        JSONRead* reader = CreateScriptObjectReader(text, error, flags);
        if (reader == nullptr)
            return ScriptingObjectPtr();
        // No instance (the runtime could not allocate): nothing to read into.
        ScriptingObjectPtr instance = klass != nullptr ? Scripting::RuntimeCreateAndInitObjectLogException(klass) : ScriptingObjectPtr();
        if (!instance.IsNull())
            TransferScriptObject(*reader, instance, klass);
        DeleteJSONReader(reader);
        return instance;
    }

    bool DeserializeObjectOverwriting(core::string& text, ScriptingObjectPtr object, core::string& error, TransferInstructionFlags flags)
    {
        JSONRead* reader = CreateScriptObjectReader(text, error, flags);
        if (reader == nullptr)
            return false;
        if (!object.IsNull())
            TransferScriptObject(*reader, object, scripting_object_get_class(object));
        DeleteJSONReader(reader);
        return true;
    }
}

core::string ToJsonInternal(ScriptingObjectPtr object, bool pretty)
{
    core::string text(kMemTempAlloc);
    JSONUtility::SerializeObject(object, text, pretty, kNoTransferInstructionFlags);
    return text;
}

ScriptingObjectPtr FromJsonInternal(const core::string& text, ScriptingObjectPtr objectToOverwrite, ScriptingClassPtr klass,
    ScriptingExceptionPtr* exceptionOut)
{
    if (objectToOverwrite.IsNull() && (klass == nullptr || !CanCreateFromData(klass)))
    {
        *exceptionOut = Scripting::CreateArgumentException("Cannot deserialize JSON to new instances of type '%s'.",
            klass != nullptr ? scripting_class_get_name(klass) : "");
        return ScriptingObjectPtr();
    }
    // The caller's text stays as it is: the reader parses this copy in place.
    core::string copy(text.c_str(), text.size(), kMemTempAlloc);
    core::string error(kMemTempAlloc);
    ScriptingObjectPtr result;
    if (!objectToOverwrite.IsNull())
    {
        if (JSONUtility::DeserializeObjectOverwriting(copy, objectToOverwrite, error, kNoTransferInstructionFlags))
            result = objectToOverwrite;
    }
    else
    {
        result = JSONUtility::DeserializeObject(copy, klass, error, kNoTransferInstructionFlags);
    }
    if (!error.empty())
    {
        *exceptionOut = Scripting::CreateArgumentException("%s", error.c_str());
        return ScriptingObjectPtr();
    }
    return result;
}
