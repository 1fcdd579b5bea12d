#pragma once
// The native side of the script class GUIStyle: the style its script
// object owns, made by the constructor and freed by the finalizer, and the
// members scripts reach.

class GUIStyle;

namespace GUIStyleBindings
{
    // A default style on the engine heap; lives until Internal_Destroy,
    // which ignores null.
    GUIStyle* Internal_Create();
    void Internal_Destroy(GUIStyle* style);
}

// The internal calls of "OzmarEngine.GUIStyle"; a receiver without its
// style raises a null reference exception.
void RegisterGUIStyleBindings();
