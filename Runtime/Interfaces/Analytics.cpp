#include "Runtime/Interfaces/Analytics.h"

#include "Runtime/Interfaces/IAnalytics.h"

namespace OzmarEngine
{
namespace Analytics
{
    int QueueEvent(const core::string& eventName, JSONWrite& parameters)
    {
        IAnalytics* analytics = GetIAnalytics();
        return analytics != nullptr ? analytics->QueueEvent(eventName, parameters) : 0;
    }

    int TrackAPIUsage(const core::string& apiName)
    {
        IAnalytics* analytics = GetIAnalytics();
        return analytics != nullptr ? analytics->TrackAPIUsage(apiName) : 0;
    }
}
}
