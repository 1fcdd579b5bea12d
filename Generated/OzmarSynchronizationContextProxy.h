#pragma once
// Proxy of the managed OzmarEngine.OzmarSynchronizationContext class's
// methods native code calls.

namespace Scripting
{
namespace OzmarEngine
{
    namespace OzmarSynchronizationContextProxy
    {
        // Installs the managed synchronization context of the main thread;
        // nothing without the method. A thrown exception is logged.
        void InitializeSynchronizationContext();
        // Runs the tasks posted to the main thread's context; nothing
        // without a managed runtime. A thrown exception is logged.
        void ExecuteTasks();
    }
}
}
