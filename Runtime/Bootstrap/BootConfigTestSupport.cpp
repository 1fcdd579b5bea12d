#include "Runtime/Bootstrap/BootConfigTestSupport.h"

#include "Runtime/Bootstrap/BootConfig.h"

namespace
{
    void AppendBootConfig(BootConfig::Data& destination, const BootConfig::Data& source)
    {
        for (size_t i = 0; i < source.GetKeyCount(); ++i)
        {
            const char* const key = source.GetKey(i);
            destination.Append(key, nullptr);
            for (size_t j = 0; j < source.GetValueCount(key); ++j)
                destination.Append(key, source.GetValue(key, j));
        }
    }
}

ScopedGlobalBootConfig::ScopedGlobalBootConfig(const char* text, const char** arguments, size_t argumentCount)
{
    AppendBootConfig(m_Saved, BootConfig::GetGlobalConfig());
    BootConfig::GetGlobalConfig().InitFromString(arguments, argumentCount, text);
}

ScopedGlobalBootConfig::~ScopedGlobalBootConfig()
{
    BootConfig::GetGlobalConfig().RemoveAll();
    AppendBootConfig(BootConfig::GetGlobalConfig(), m_Saved);
}
