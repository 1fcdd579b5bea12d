#pragma once
// The immediate-mode GUI module's interface to the core. It is what
// SetIIMGUI installs; until then the core treats the module as absent.

#include "Runtime/Interfaces/IIMGUI.h"

class IMGUIModule : public IIMGUI
{
public:
    // "OzmarEngine"."GUIStyle" of the loaded assemblies; null while no
    // scripting manager or no assembly with it is loaded.
    ScriptingClassPtr GetGUIStyleScriptingClass() override;
};
