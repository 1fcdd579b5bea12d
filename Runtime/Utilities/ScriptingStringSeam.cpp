// Native stand-in for the managed runtime's strings: each string is one block
// linked into a lock-free list, freed together at run-time clean-up.
#include "Runtime/Utilities/ScriptingStringSeam.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

#include <atomic>
#include <stddef.h>
#include <string.h>

struct ScriptingString
{
    // Where a managed object keeps its header; here the stand-in heap's link.
    ScriptingString* next;
    void* reserved;
    int32_t length;
    UTF16 chars[1];
};

namespace
{
    std::atomic<ScriptingString*> gStandInStrings(nullptr);

    void FreeStandInStrings(void*)
    {
        ScriptingString* string = gStandInStrings.exchange(nullptr);
        while (string != nullptr)
        {
            ScriptingString* const next = string->next;
            free_alloc_internal(string, kMemScriptingNativeRuntime);
            string = next;
        }
    }

    RegisterRuntimeInitializeAndCleanup gStandInStringsCleanup(nullptr, &FreeStandInStrings);
}

int32_t scripting_string_length(ScriptingStringPtr string)
{
    return string->length;
}

const UTF16* scripting_string_chars(ScriptingStringPtr string)
{
    return string->chars;
}

ScriptingStringPtr scripting_string_new(const char* utf8)
{
    const int byteLength = (int)strlen(utf8);
    // One unit per byte is the most UTF-8 can need.
    const size_t size = offsetof(ScriptingString, chars) + sizeof(UTF16) * (size_t)(byteLength + 1);
    ScriptingString* const string = static_cast<ScriptingString*>(malloc_internal(size, 16, kMemScriptingNativeRuntime, kAllocateOptionNone, __FILE__, __LINE__));
    string->reserved = nullptr;
    int unitCount = 0;
    ConvertUTF8toUTF16(utf8, byteLength, string->chars, unitCount);
    string->length = unitCount;

    ScriptingString* head = gStandInStrings.load();
    do
    {
        string->next = head;
    } while (!gStandInStrings.compare_exchange_weak(head, string));
    return string;
}
