// Managed frames in native stack traces: what the runtime's compiled-code
// table says about an address.
#include "Runtime/Diagnostics/ManagedStackFrame.h"

#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Scripting/ScriptingManager.h"

#include <stdint.h>
#include <string.h>

namespace
{
    // The runtime's source location record: file, row, column, IL offset.
    struct SourceLocation
    {
        char* sourceFile;
        uint32_t row;
        uint32_t column;
        uint32_t ilOffset;
    };

    // The compiled-code record of the address in the current domain; null
    // before the runtime is bound, without a domain, or outside its code.
    MonoJitInfo* FindCompiledCode(void* address, MonoDomain** domainOut)
    {
        if (GetScriptingManagerPtr() == nullptr || mono_domain_get == nullptr || mono_jit_info_table_find == nullptr)
            return nullptr;
        MonoDomain* const domain = mono_domain_get();
        if (domain == nullptr)
            return nullptr;
        *domainOut = domain;
        return mono_jit_info_table_find(domain, address);
    }

    // The record begins with the method it was compiled for.
    MonoMethod* MethodOf(MonoJitInfo* info)
    {
        MonoMethod* method;
        memcpy(&method, info, sizeof(method));
        return method;
    }

    // Appends the text, cut to the buffer; the buffer stays terminated.
    void AppendCut(char* buffer, size_t size, size_t& used, const char* text)
    {
        for (; text != nullptr && *text != '\0' && used + 1 < size; ++text)
            buffer[used++] = *text;
        buffer[used] = '\0';
    }
}

bool TryGetManagedStackFrameDetails(void* address, ManagedStackFrame& frame)
{
    MonoDomain* domain = nullptr;
    MonoJitInfo* const info = FindCompiledCode(address, &domain);
    if (info == nullptr)
        return false;
    MonoMethod* const method = MethodOf(info);
    frame.methodName = mono_method_get_name(method);
    if (char* const fullName = mono_method_full_name(method, 1))
    {
        frame.fullMethodName = fullName;
        mono_ozmar_g_free(fullName);
    }
    frame.assemblyName = mono_image_get_name(mono_class_get_image(mono_method_get_class(method)));
    const uintptr_t offset = reinterpret_cast<uintptr_t>(address) - reinterpret_cast<uintptr_t>(mono_jit_info_get_code_start(info));
    if (MonoDebugSourceLocation* const location = mono_debug_lookup_source_location(method, uint32_t(offset), domain))
    {
        const SourceLocation* const fields = reinterpret_cast<const SourceLocation*>(location);
        frame.sourceFile = fields->sourceFile != nullptr ? fields->sourceFile : "";
        frame.lineNumber = int32_t(fields->row);
        mono_ozmar_g_free(location);
    }
    return true;
}

bool TryGetManagedMethodFullNameForCrash(void* address, char* buffer, size_t size)
{
    if (size == 0)
        return false;
    MonoDomain* domain = nullptr;
    MonoJitInfo* const info = FindCompiledCode(address, &domain);
    if (info == nullptr)
        return false;
    // Names only: the runtime's full-name text would allocate.
    MonoMethod* const method = MethodOf(info);
    MonoClass* const klass = mono_method_get_class(method);
    size_t used = 0;
    buffer[0] = '\0';
    const char* const nameSpace = mono_class_get_namespace(klass);
    if (nameSpace != nullptr && nameSpace[0] != '\0')
    {
        AppendCut(buffer, size, used, nameSpace);
        AppendCut(buffer, size, used, ".");
    }
    AppendCut(buffer, size, used, mono_class_get_name(klass));
    AppendCut(buffer, size, used, ":");
    AppendCut(buffer, size, used, mono_method_get_name(method));
    return true;
}
