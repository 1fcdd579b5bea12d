#include "Runtime/Math/GradientBindings.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Math/Gradient.h"
#include "Runtime/Scripting/ScriptingInternalCalls.h"

namespace GradientBindings
{
    Gradient* Init()
    {
        return new (kMemDefault, alignof(Gradient), __FILE__, __LINE__) Gradient();
    }

    void Cleanup(Gradient* gradient)
    {
        delete_internal(gradient, kMemDefault);
    }
}

namespace
{
    void* Gradient_CUSTOM_Init()
    {
        return GradientBindings::Init();
    }

    void Gradient_CUSTOM_Cleanup(void* gradient)
    {
        GradientBindings::Cleanup(static_cast<Gradient*>(gradient));
    }
}

void RegisterGradientBindings()
{
    scripting_add_internal_call("OzmarEngine.Gradient::Init", reinterpret_cast<const void*>(&Gradient_CUSTOM_Init));
    scripting_add_internal_call("OzmarEngine.Gradient::Cleanup", reinterpret_cast<const void*>(&Gradient_CUSTOM_Cleanup));
}
