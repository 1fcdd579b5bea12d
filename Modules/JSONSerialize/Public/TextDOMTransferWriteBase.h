#pragma once
// What a writer into a text document tree keeps besides the tree: the meta
// flags in force for each open value (the top entry or-ed over every
// enclosing level) and the groups opened by hand.

#include "Modules/JSONSerialize/Public/JSONDocument.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Serialize/SerializationMetaFlags.h"
#include "Runtime/Serialize/TransferFunctions/TransferBase.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stdint.h>

template<class TransferFunction>
class TextDOMTransferWriteBase : public TransferBase
{
public:
    // One open group. Its node is allocated on its own, so that values being
    // written into it keep their parent when the stack of groups grows.
    struct MetaParent
    {
        JSONValue* node = nullptr;
        core::string name = core::string(kMemString);
    };

    TextDOMTransferWriteBase() : m_GroupStack(kMemTempAlloc), m_MetaFlagStack(kMemTempAlloc)
    {
        m_GroupStack.reserve(kInitialStackDepth);
        m_MetaFlagStack.reserve(kInitialStackDepth);
        m_MetaFlagStack.push_back(0);
    }

    void PushMetaFlag(TransferMetaFlags flags) { m_MetaFlagStack.push_back(m_MetaFlagStack.back() | flags); }
    void PopMetaFlag() { m_MetaFlagStack.resize_uninitialized(m_MetaFlagStack.size() - 1); }
    TransferMetaFlags GetMetaFlags() const { return static_cast<TransferMetaFlags>(m_MetaFlagStack.back()); }
    // A type's own transfer marks its level; the text does not depend on it.
    void AddMetaFlag(uint32_t flags) { m_MetaFlagStack.back() |= flags; }

    // Fields marked as not for text are left out when the write asks for it.
    bool IsExcluded(TransferMetaFlags flags) const
    {
        return (m_Flags & kSkipExcludedFromJSONFields) != 0 && (flags & kExcludeFromJSONMask) != 0;
    }

protected:
    static const size_t kInitialStackDepth = 64;

    dynamic_array<MetaParent> m_GroupStack;
    dynamic_array<uint32_t> m_MetaFlagStack;
};
