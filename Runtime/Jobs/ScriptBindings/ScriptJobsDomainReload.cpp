#include "Runtime/Jobs/ScriptBindings/ScriptJobsDomainReload.h"

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Logging/LogAssert.h"

void RegisterScriptJobsReloadCleanup(ScriptJobsReloadCleanup cleanup)
{
    CallbackArray& callbacks = GlobalCallbacks::Get().beforeDomainUnload;
    if (callbacks.IsRegistered(cleanup))
        return;
    // The array's own registration stops the process when it is full.
    if (callbacks.GetNumRegistered() >= kMaxCallback)
    {
        DebugStringToFile("Callback registration failed. Increase kMaxCallback.", __FILE__, __LINE__, -1, kError);
        return;
    }
    callbacks.Register(cleanup);
}
