#include "Runtime/Core/Callbacks/GlobalCallbacks.h"

namespace
{
    // Every member has a constexpr constructor, so this is built before any
    // static constructor could register to it.
    GlobalCallbacks gGlobalCallbacks;
}

GlobalCallbacks& GlobalCallbacks::Get()
{
    return gGlobalCallbacks;
}
