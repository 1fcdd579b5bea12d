#include "Runtime/Mono/MonoFunctions.h"

#define MONO_FUNCTION(name, requirement, returnType, parameters, arguments, family) returnType(*name) parameters = nullptr;
#include "Runtime/Mono/MonoFunctions.def"
#undef MONO_FUNCTION

namespace
{
    // A symbol's address becomes a typed function pointer here, in one place.
    template<typename Pointer>
    void Assign(Pointer& pointer, void* symbol)
    {
        pointer = reinterpret_cast<Pointer>(symbol);
    }

    const MonoFunctionEntry kMonoFunctions[] = {
#define MONO_FUNCTION(name, requirement, returnType, parameters, arguments, family) \
    { #name, requirement, kMonoFamily##family, [](void* symbol) { Assign(name, symbol); }, []() { return reinterpret_cast<void*>(name); } },
#include "Runtime/Mono/MonoFunctions.def"
#undef MONO_FUNCTION
    };
}

const MonoFunctionEntry* GetMonoFunctionTable()
{
    return kMonoFunctions;
}

size_t GetMonoFunctionCount()
{
    return sizeof(kMonoFunctions) / sizeof(kMonoFunctions[0]);
}

void ClearMonoFunctions()
{
    for (const MonoFunctionEntry& entry : kMonoFunctions)
        entry.bind(nullptr);
}
