#pragma once
// Installed by the immediate-mode GUI module.
// The module declares its operations here; the core only tests for null and
// calls through.

#include "Runtime/Scripting/ScriptingTypes.h"

class IIMGUI
{
public:
    virtual ~IIMGUI() {}
    // The managed class that wraps the native GUIStyle.
    virtual ScriptingClassPtr GetGUIStyleScriptingClass() { return nullptr; }
};

IIMGUI* GetIIMGUI();
void SetIIMGUI(IIMGUI* implementation);
