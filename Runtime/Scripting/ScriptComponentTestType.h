#pragma once
// Test support only: a native script component type named "MonoBehaviour"
// for the tests of wrappers and script caches, registered only while the
// engine registers none of its own. Its objects are script objects (their
// managed instance is not a wrapper).

#include "Runtime/GameCode/Behaviour.h"

namespace ScriptComponentTesting
{
    class ScriptComponentStandIn : public Behaviour
    {
        DECLARE_OBJECT_CLASS(ScriptComponentStandIn, Behaviour)
    public:
        ScriptComponentStandIn(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode) {}

        bool IsAScriptedObject() override { return true; }
        void AddToManager() override {}
        void RemoveFromManager() override {}
    };

    // The registered script component type: the engine's or the stand-in.
    const Ozmar::Type* ScriptComponentType();
}
