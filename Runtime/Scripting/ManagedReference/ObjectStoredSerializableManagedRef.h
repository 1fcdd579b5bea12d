#pragma once
// The managed reference whose instance is the host's own managed wrapper:
// no data of its own, the host's cached-object handle holds the instance.

#include "Runtime/Scripting/ManagedReference/SerializableManagedRef.h"

class ObjectStoredSerializableManagedRef : public SerializableManagedRef
{
public:
    bool IsNull(Object* host) const override;
    bool IsNotNull(Object* host) const override { return !IsNull(host); }
    ScriptingObjectPtr GetInstance(Object* host) const override;
    void SetInstance(Object* host, ScriptingObjectPtr instance) override;
    core::string FormatScriptTypeError() const override { return core::string("N/A"); }
};
