#pragma once
// No application module exists on this platform: the getter always answers
// null and there is nothing to install.

class IApplication
{
public:
    virtual ~IApplication() {}
};

IApplication* GetIApplication();
