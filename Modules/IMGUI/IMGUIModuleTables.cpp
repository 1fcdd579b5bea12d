// The immediate-mode GUI module's tables: no native classes or required
// components yet; the internal calls of its style and inset classes.
#include "Generated/ModuleTables.h"
#include "Modules/IMGUI/GUIStyleBindings.h"
#include "Modules/IMGUI/RectOffsetBindings.h"

namespace
{
    ModuleSpec g_IMGUIModuleSpec;
}

const ModuleSpec* GetIMGUIModuleSpec()
{
    g_IMGUIModuleSpec.entries = nullptr;
    g_IMGUIModuleSpec.count = 0;
    return &g_IMGUIModuleSpec;
}

void RegisterModuleClassesGenerated_IMGUI()
{
}

void RegisterModuleICalls_IMGUI()
{
    RegisterGUIStyleBindings();
    RegisterRectOffsetBindings();
}
