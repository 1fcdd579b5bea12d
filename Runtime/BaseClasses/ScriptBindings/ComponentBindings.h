#pragma once
// Script-callable Component operations: "OzmarEngine.Component::get_transform"
// gives the wrapper of the first component of the receiver's game object,
// which is always its transform. Main thread only.

struct _MonoObject;

_MonoObject* Component_Get_Custom_PropTransform(_MonoObject* self);

void RegisterComponentBindings();
