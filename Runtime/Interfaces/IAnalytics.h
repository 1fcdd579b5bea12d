#pragma once
// Installed by the analytics service object's constructor, removed by its
// destructor. No virtual destructor: the service owns and deletes itself as
// its own type. Reach it through OzmarEngine::Analytics (Analytics.h).

#include "Runtime/Core/Containers/StringFwd.h"

class JSONWrite;

class IAnalytics
{
public:
    virtual int TrackAPIUsage(const core::string& apiName) = 0;
    // The writer holds the event's parameters and is passed on unchanged.
    virtual int QueueEvent(const core::string& eventName, JSONWrite& parameters) = 0;
};

IAnalytics* GetIAnalytics();
void SetIAnalytics(IAnalytics* implementation);
