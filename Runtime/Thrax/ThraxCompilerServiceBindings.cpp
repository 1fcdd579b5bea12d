#include "Runtime/Thrax/ThraxCompilerServiceBindings.h"

#include "Runtime/Scripting/ScriptingApiStrings.h"
#include "Runtime/Scripting/ScriptingInternalCalls.h"
#include "Runtime/Scripting/ThreadAndSerializationSafeCheck.h"
#include "Runtime/Thrax/ThraxCompilerService.h"

namespace
{
    bool IsCompilerServiceCallAllowedHere(const char* name)
    {
        if (g_ThreadAndSerializationSafeCheckBitField == kThreadSafeCheckMainThread)
            return true;
        ThreadAndSerializationSafeCheck::ReportError(name);
        return false;
    }

    core::string TextOf(_MonoString* text)
    {
        return text != nullptr ? scripting_cpp_string_for(ScriptingStringPtr(text)) : core::string();
    }

    _MonoString* InitializeInternal(_MonoString* path, _MonoObject* callback)
    {
        if (!IsCompilerServiceCallAllowedHere("InitializeInternal"))
            return nullptr;
        const core::string error = ThraxCompilerService::Get().Initialize(TextOf(path), ScriptingObjectPtr(callback));
        return scripting_string_new(error.c_str()).GetBackendPointer();
    }

    _MonoString* GetDisassembly(_MonoObject* delegate, _MonoString* options)
    {
        if (!IsCompilerServiceCallAllowedHere("GetDisassembly"))
            return nullptr;
        const core::string text = ThraxCompilerService::Get().GetDisassembly(ScriptingObjectPtr(delegate), TextOf(options).c_str());
        return scripting_string_new(text.c_str()).GetBackendPointer();
    }

    int CompileAsyncDelegateMethod(_MonoObject* delegate, _MonoString* options)
    {
        if (!IsCompilerServiceCallAllowedHere("CompileAsyncDelegateMethod"))
            return 0;
        const core::string text = TextOf(options);
        return ThraxCompilerService::Get().CompileAsyncDelegateMethod(
            ScriptingObjectPtr(delegate), options != nullptr ? text.c_str() : nullptr);
    }

    void* GetAsyncCompiledAsyncDelegateMethod(int id)
    {
        if (!IsCompilerServiceCallAllowedHere("GetAsyncCompiledAsyncDelegateMethod"))
            return nullptr;
        return ThraxCompilerService::Get().GetAsyncCompiledAsyncDelegateMethod(id);
    }

    _MonoString* GetMethodSignature(_MonoObject* method)
    {
        if (!IsCompilerServiceCallAllowedHere("GetMethodSignature"))
            return nullptr;
        const core::string signature = ThraxCompilerService::GetMethodSignature(ScriptingObjectPtr(method));
        return scripting_string_new(signature.c_str()).GetBackendPointer();
    }

    bool get_IsInitialized()
    {
        if (!IsCompilerServiceCallAllowedHere("get_IsInitialized"))
            return false;
        return ThraxCompilerService::Get().GetIsInitialized();
    }

    template <typename Function> void AddCompilerServiceInternalCall(const char* name, Function function)
    {
        scripting_add_internal_call(name, reinterpret_cast<const void*>(function));
    }
}

void RegisterThraxCompilerServiceBindings()
{
    AddCompilerServiceInternalCall("Ozmar.Thrax.LowLevel.ThraxCompilerService::InitializeInternal", &InitializeInternal);
    AddCompilerServiceInternalCall("Ozmar.Thrax.LowLevel.ThraxCompilerService::GetDisassembly", &GetDisassembly);
    AddCompilerServiceInternalCall("Ozmar.Thrax.LowLevel.ThraxCompilerService::CompileAsyncDelegateMethod", &CompileAsyncDelegateMethod);
    AddCompilerServiceInternalCall("Ozmar.Thrax.LowLevel.ThraxCompilerService::"
        "GetAsyncCompiledAsyncDelegateMethod",
        &GetAsyncCompiledAsyncDelegateMethod);
    AddCompilerServiceInternalCall("Ozmar.Thrax.LowLevel.ThraxCompilerService::GetMethodSignature", &GetMethodSignature);
    AddCompilerServiceInternalCall("Ozmar.Thrax.LowLevel.ThraxCompilerService::get_IsInitialized", &get_IsInitialized);
}
