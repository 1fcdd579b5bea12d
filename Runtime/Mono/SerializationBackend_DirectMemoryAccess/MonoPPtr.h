#pragma once
// A script field's reference to an engine object while it is transferred:
// the target's instance identifier (0 for none), stored like an engine
// reference as a file identifier and a path identifier. A type-name buffer,
// when given, receives the reference's type name for its class.

#include "Runtime/Scripting/ScriptingTypes.h"

struct MonoPPtr
{
    int m_InstanceID = 0;
    char* m_Buffer = nullptr;
    ScriptingClassPtr m_Class = nullptr;

    static const char* GetTypeString() { return "PPtr<$>"; }
};
