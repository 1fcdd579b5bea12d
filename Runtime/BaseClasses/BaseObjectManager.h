#pragma once
// Start-up and shut-down of the object registry (run-time initialisation
// order 0): the allocation root "BaseObjectManager" (area "Managers"), the
// type manager, the identifier map and the type sets, and the registration
// of Object's own type.

#include "Runtime/Allocator/MemLabelId.h"

// The label of the registry's own storage; valid between start-up and shut-down.
extern MemLabelId gBaseObjectManagerContainer;

namespace BaseObjectManager
{
    void StaticInitialize();
    void StaticDestroy();
}
