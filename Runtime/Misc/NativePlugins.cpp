#include "Runtime/Misc/NativePlugins.h"

const char* FindAndLoadOzmarPlugin(const char* name, void** handle)
{
    if (handle != nullptr)
        *handle = nullptr;
    // A name no plug-in folder holds stays unloaded.
    return name;
}
