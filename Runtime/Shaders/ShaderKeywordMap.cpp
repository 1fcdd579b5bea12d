#include "Runtime/Shaders/ShaderKeywordMap.h"

#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/RuntimeStatic.h"

namespace
{
    RuntimeStatic<ShaderKeywordMap, true> gDefaultGlobalKeywordMap(kMemShader, "Shaders", "GlobalKeywordMap");
}

ShaderKeywordMap& GetDefaultGlobalKeywordMap()
{
    return *gDefaultGlobalKeywordMap;
}

ShaderKeywordMap::ShaderKeywordMap(const MemLabelId& label)
    : m_Names(label)
{
}

int ShaderKeywordMap::Find(const core::string& name) const
{
    for (size_t i = 0; i < m_Names.size(); ++i)
    {
        if (m_Names[i] == name)
            return int(i);
    }
    return -1;
}

int ShaderKeywordMap::Create(const core::string& name)
{
    const int existing = Find(name);
    if (existing >= 0)
        return existing;
    if (m_Names.size() >= size_t(ShaderKeywordSet::kMaxKeywords))
    {
        core::string inUse(kMemTempAlloc);
        for (const core::string& keyword : m_Names)
        {
            if (!inUse.empty())
                inUse += ' ';
            inUse += keyword;
        }
        const core::string message = Format("Maximum number (%i) of shader global keywords exceeded, keyword %s will be ignored.\n"
                                            "You will have to delete some shaders or make them use less keywords.\n"
                                            "Keywords used: %s",
            int(ShaderKeywordSet::kMaxKeywords), name.c_str(), inUse.c_str());
        DebugStringToFile(message, __FILE__, __LINE__, -1, kError);
        return -1;
    }
    m_Names.push_back(core::string(name.c_str(), name.size(), m_Names.get_memory_label()));
    return int(m_Names.size() - 1);
}
