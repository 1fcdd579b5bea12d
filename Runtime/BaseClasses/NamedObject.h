#pragma once
// The base of assets that carry their own name (textures, meshes,
// materials, clips, shaders and the like): the stored field "m_Name".

#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/Containers/ConstantString.h"
#include "Runtime/Serialize/TransferFunctions/TransferBase.h"

class NamedObject : public EditorExtension
{
    DECLARE_OBJECT_CLASS(NamedObject, EditorExtension)
    DECLARE_OBJECT_SERIALIZE()
public:
    // The name starts as the shared empty string.
    NamedObject(MemLabelId label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
    ~NamedObject() override;

    const char* GetName() const override { return m_Name.c_str(); }
    // A different text is copied with the object's own label; an equal one
    // changes nothing.
    void SetName(const char* name) override;

private:
    void ThreadedCleanup() {}

    ConstantString m_Name;
};

template<typename TransferFunction>
void NamedObject::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // A read goes through a temporary string and assigns it with kMemString.
    transfer.Transfer(m_Name, "m_Name", kHideInEditorMask | kExcludeFromJSONMask);
}

// EditorExtension, then NamedObject; module "Core", both abstract.
namespace NamedObjectClasses
{
    void RegisterClasses();
}
