#pragma once
// TextAsset: a block of text or raw bytes from the game's data or made by a
// script, read back by scripts as text or as a byte array. Zero bytes are
// kept: the contents carry their own length. The base of the script asset,
// which stores no text.

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Scripting/ScriptingTypes.h"

class TextAsset : public NamedObject
{
    DECLARE_OBJECT_CLASS(TextAsset, NamedObject)
    DECLARE_OBJECT_SERIALIZE()
public:
    // Empty contents.
    TextAsset(MemLabelId label, ObjectCreationMode mode);
    ~TextAsset() override;

    // A copy of the text; the asset's own contents given back are harmless.
    void SetText(const core::string& text);
    const core::string& GetText() const { return m_Script; }

    // A new managed System.Byte array holding every byte of the contents;
    // null when the runtime has no byte class or cannot allocate.
    ScriptingArrayPtr GetBytes() const;

    // The native side of a text asset made by a script: a new registered
    // text asset, reset and awoken, bound to the managed object and holding
    // the text.
    static TextAsset* Internal_CreateInstance(ScriptingObjectPtr managedTextAsset, const core::string& text);

protected:
    // The contents as the derived script asset keeps them (unstored there).
    core::string m_Script;

private:
    void ThreadedCleanup() {}
};

namespace TextAssetClasses
{
    // TextAsset, module "Core".
    void RegisterClasses();
}
