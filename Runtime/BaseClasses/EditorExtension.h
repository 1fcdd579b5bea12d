#pragma once
// The common base of everything scenes and assets contain: game objects,
// components and assets. It adds no state and nothing to the stored form.

#include "Runtime/BaseClasses/Object.h"

class EditorExtension : public Object
{
    DECLARE_OBJECT_CLASS(EditorExtension, Object)
public:
    EditorExtension(MemLabelId label, ObjectCreationMode mode) : Object(label, mode) {}
    ~EditorExtension() override { ThreadedCleanup(); }

private:
    void ThreadedCleanup() {}
};
