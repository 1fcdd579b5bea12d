#include "Runtime/Scripting/TextAsset.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/CreateObjectFromCode.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Serialize/TransferFunctions/VirtualRedirectTransfer.h"

#include <string.h>

OZMAR_CLASS_TRAITS(TextAsset, "", "TextAsset", 49, kTypeFlagNone)

namespace
{
    // The stored tree's flags of the contents: hidden, plus 0x4000000, which
    // stored trees carry on this field and this build reads nowhere.
    const TransferMetaFlags kScriptContentsFlags = TransferMetaFlags(kHideInEditorMask | 0x4000000u);
}

// The remap transfer sees only the name: the contents hold no references.
template<typename TransferFunction>
void TextAsset::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Script, "m_Script", kScriptContentsFlags);
}

IMPLEMENT_OBJECT_SERIALIZE(TextAsset)

TextAsset::TextAsset(MemLabelId label, ObjectCreationMode mode)
    : NamedObject(label, mode)
    , m_Script(kMemString)
{
}

TextAsset::~TextAsset()
{
}

void TextAsset::SetText(const core::string& text)
{
    if (&text == &m_Script)
        return;
    m_Script.assign(text.data(), text.size());
}

ScriptingArrayPtr TextAsset::GetBytes() const
{
    ScriptingManager* const manager = GetScriptingManagerPtr();
    ScriptingClassPtr const byteClass = manager != nullptr ? manager->GetCommonScriptingClassesTable().byte : nullptr;
    if (byteClass == nullptr)
        return ScriptingArrayPtr();
    ScriptingArrayPtr array = scripting_array_new(byteClass, sizeof(uint8_t), uint32_t(m_Script.size()));
    if (array == nullptr || m_Script.empty())
        return array;
    memcpy(scripting_array_element_ptr(array, 0, sizeof(uint8_t)), m_Script.data(), m_Script.size());
    return array;
}

TextAsset* TextAsset::Internal_CreateInstance(ScriptingObjectPtr managedTextAsset, const core::string& text)
{
    TextAsset* const asset = CreateObjectFromCode<TextAsset>(kDefaultAwakeFromLoad, kMemBaseObject);
    if (asset == nullptr)
        return nullptr;
    Scripting::ConnectScriptingWrapperToObject(managedTextAsset, asset);
    asset->SetText(text);
    return asset;
}

void TextAssetClasses::RegisterClasses()
{
    RegisterOzmarClass<TextAsset>("Core");
}

namespace
{
    StaticClassRegistration gTextAssetRegistration(&TextAssetClasses::RegisterClasses);
}
