#pragma once
// ShaderKeywordMap: keyword names to their indices in a ShaderKeywordSet.
// Indices are handed out in creation order and never reused. Used on the
// main thread (shader loading and plug-in registration).

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Shaders/ShaderKeywordSet.h"
#include "Runtime/Utilities/dynamic_array.h"

class ShaderKeywordMap
{
public:
    explicit ShaderKeywordMap(const MemLabelId& label);

    // The keyword's index, created when absent; -1 with an error when the
    // map already holds as many keywords as a set has bits.
    int Create(const core::string& name);
    // The keyword's index, or -1.
    int Find(const core::string& name) const;
    size_t Count() const { return m_Names.size(); }

private:
    dynamic_array<core::string> m_Names; // by index
};

// The keyword map of the global shader keywords (a run-time static).
ShaderKeywordMap& GetDefaultGlobalKeywordMap();
