#pragma once
// What a reader of a text document tree keeps besides the tree: for each
// open value the meta flags in force (its own or-ed over every enclosing
// level) and its data version, looked up once when first asked for.

#include "Runtime/Serialize/SerializationMetaFlags.h"
#include "Runtime/Serialize/TransferFunctions/TransferBase.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stdint.h>

struct MetaFlagAndVersion
{
    // -1 until the level's data version has been looked up.
    int32_t version;
    uint32_t metaFlags;
};

template<class TransferFunction>
class TextDOMTransferReadBase : public TransferBase
{
public:
    TextDOMTransferReadBase() : m_MetaFlagStack(kMemTempAlloc)
    {
        m_MetaFlagStack.reserve(kInitialStackDepth);
        m_MetaFlagStack.push_back(MetaFlagAndVersion{ -1, 0 });
    }

    void PushMetaFlag(TransferMetaFlags flags)
    {
        const uint32_t inherited = m_MetaFlagStack.back().metaFlags;
        m_MetaFlagStack.push_back(MetaFlagAndVersion{ -1, inherited | static_cast<uint32_t>(flags) });
    }
    void PopMetaFlag() { m_MetaFlagStack.resize_uninitialized(m_MetaFlagStack.size() - 1); }
    TransferMetaFlags GetMetaFlags() const { return static_cast<TransferMetaFlags>(m_MetaFlagStack.back().metaFlags); }
    // The vector types mark their own level; reading does not depend on it.
    void AddMetaFlag(uint32_t flags) { m_MetaFlagStack.back().metaFlags |= flags; }

protected:
    static const size_t kInitialStackDepth = 64;

    dynamic_array<MetaFlagAndVersion> m_MetaFlagStack;
};
