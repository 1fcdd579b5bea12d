#pragma once
// Proxy of the managed OzmarEngine.Debug class's methods native code calls.

#include "Generated/ObjectProxy.h"

namespace Scripting
{
namespace OzmarEngine
{
    namespace DebugProxy
    {
        // Offers the exception to the handler a script installed: true when
        // it took it. With a null exceptionOut an exception the handler
        // throws is logged; with a slot it is handed back there, unlogged.
        // False without the managed method.
        bool CallOverridenDebugHandler(ScriptingObjectPtr exception, ObjectProxy contextObject, ScriptingExceptionPtr* exceptionOut);
    }
}
}
