#include "Runtime/Scripting/ScriptBindings/TextAssetBindings.h"

#include "Runtime/Scripting/ScriptingApiStrings.h"
#include "Runtime/Scripting/ScriptingInternalCalls.h"
#include "Runtime/Scripting/TextAsset.h"

void TextAsset_CUSTOM_Internal_CreateInstance(_MonoObject* self, _MonoString* text)
{
    const core::string contents = text != nullptr ? scripting_cpp_string_for(ScriptingStringPtr(text)) : core::string();
    TextAsset::Internal_CreateInstance(ScriptingObjectPtr(self), contents);
}

void RegisterTextAssetBindings()
{
    scripting_add_internal_call("OzmarEngine.TextAsset::Internal_CreateInstance", reinterpret_cast<const void*>(&TextAsset_CUSTOM_Internal_CreateInstance));
}
