#include "Runtime/BaseClasses/IPersistentManager.h"

namespace
{
    IPersistentManager* gPersistentManager = nullptr;
}

void SetIPersistentManager(IPersistentManager* manager)
{
    gPersistentManager = manager;
}

IPersistentManager* GetIPersistentManager()
{
    return gPersistentManager;
}
