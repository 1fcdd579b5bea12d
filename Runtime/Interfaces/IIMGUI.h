#pragma once
// Installed by the immediate-mode GUI module.
// The module declares its operations here; the core only tests for null and
// calls through.

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Scripting/ScriptingTypes.h"

#include <stdint.h>

class Behaviour;
class MonoBehaviour;
template<typename T>
class ListNode;

// A behaviour's GUI state between OnGUI calls; the module owns its meaning.
// The two identifiers start at -1 (none yet).
struct ObjectGUIState
{
    int32_t keyboardControlID = -1;
    int32_t hotControlID = -1;
};

class IIMGUI
{
public:
    virtual ~IIMGUI() {}
    // The managed class that wraps the native GUIStyle.
    virtual ScriptingClassPtr GetGUIStyleScriptingClass() { return nullptr; }

    // Runs the behaviour's OnGUI for one GUI event; whether it was used.
    // The arguments: the event's display, the behaviour's state, the layout
    // kind (MonoBehaviour::GUILayoutType), the skin mode, OnGUI, the behaviour.
    virtual bool MonoBehaviourDoGUI(int, ObjectGUIState&, int, int, ScriptingMethodPtr, PPtr<MonoBehaviour>) { return false; }
    // Adds the behaviour's node to the GUI manager's script list.
    virtual void AddGUIScript(ListNode<Behaviour>&) {}
    // The displays the class draws its GUI on: its GUI target attribute's
    // mask, 1 when it has none.
    virtual int QueryGUIDisplayTarget(ScriptingClassPtr) { return 1; }
};

IIMGUI* GetIIMGUI();
void SetIIMGUI(IIMGUI* implementation);
