#pragma once
// Core-side front of analytics: forwards to the installed implementation and
// answers 0, doing nothing, while none is installed.

#include "Runtime/Core/Containers/StringFwd.h"

class JSONWrite;

namespace OzmarEngine
{
namespace Analytics
{
    int QueueEvent(const core::string& eventName, JSONWrite& parameters);
    int TrackAPIUsage(const core::string& apiName);
}
}
