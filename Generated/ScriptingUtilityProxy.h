#pragma once
// Proxy of the managed OzmarEngine.ScriptingUtility class's methods native
// code calls.

namespace Scripting
{
namespace OzmarEngine
{
    namespace ScriptingUtilityProxy
    {
        // Whether a call into managed code works at all: the managed answer;
        // false without the method or when the call throws (the exception
        // is logged).
        bool IsManagedCodeWorking();
    }
}
}
