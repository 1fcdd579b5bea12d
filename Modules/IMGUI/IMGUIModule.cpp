#include "Modules/IMGUI/IMGUIModule.h"

#include "Runtime/Mono/MonoManager.h"

ScriptingClassPtr IMGUIModule::GetGUIStyleScriptingClass()
{
    MonoManager* manager = GetMonoManagerPtr();
    return manager != nullptr ? manager->GetMonoClass("GUIStyle", "OzmarEngine") : nullptr;
}
