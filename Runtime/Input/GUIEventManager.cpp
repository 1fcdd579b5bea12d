#include "Runtime/Input/GUIEventManager.h"

namespace
{
    GUIEventManager gGUIEventManager;
}

GUIEventManager& GetGUIEventManager()
{
    return gGUIEventManager;
}
