#include "Runtime/PluginInterface/ShaderCompilerExtensions.h"

#include "Runtime/Shaders/ShaderKeywordMap.h"
#include "Runtime/Utilities/RuntimeStatic.h"

namespace
{
    typedef dynamic_array<ShaderExtPluginDesc> ShaderExtPluginList;
    RuntimeStatic<ShaderExtPluginList, true> gShaderExtPlugins(kMemShader, "Plugins", "ShaderExtPlugins");
    RuntimeStatic<OzmarShaderCompilerExtPluginConfigure> gShaderExtPluginConfig(kMemShader, "Plugins", "ShaderExtPluginConfig");

    // Bit (type mod 32) of the unsigned type: never a shift by 32 or more.
    bool HasTypeBit(uint32_t mask, uint32_t type)
    {
        return (mask & (uint32_t(1) << (type % 32))) != 0;
    }
}

void OzmarShaderCompilerExtPluginConfigure::ReserveKeyword(const char* keyword)
{
    if (keyword == nullptr)
        return;
    const int index = GetDefaultGlobalKeywordMap().Create(core::string(keyword, kMemTempAlloc));
    if (index >= 0)
        m_ReservedKeywords.Enable(index);
}

const dynamic_array<ShaderExtPluginDesc>& GetShaderExtPlugins()
{
    return *gShaderExtPlugins;
}

const OzmarShaderCompilerExtPluginConfigure& GetShaderExtPluginConfig()
{
    return *gShaderExtPluginConfig;
}

void OzmarShaderExtRegisterPlugin(void* pluginHandle, OzmarShaderCompilerExtEventFunction eventFunction)
{
    if (eventFunction == nullptr)
        return;
    OzmarShaderCompilerExtPluginConfigure configure;
    eventFunction(kOzmarShaderCompilerExtEventConfigure, static_cast<IOzmarShaderCompilerExtPluginConfigure*>(&configure));
    if (configure.GetReservedKeywords().IsEmpty())
        return;
    gShaderExtPlugins->push_back(
        ShaderExtPluginDesc{ pluginHandle, eventFunction, configure.GetGPUProgramCompilerMask(), configure.GetShaderProgramMask() });
    OzmarShaderCompilerExtPluginConfigure& global = *gShaderExtPluginConfig;
    global.AddKeywords(configure.GetReservedKeywords());
    global.SetGPUProgramCompilerMask(configure.GetGPUProgramCompilerMask());
    global.SetShaderProgramMask(configure.GetShaderProgramMask());
}

bool OzmarShaderExtPluginKeywordsEnabled(const ShaderKeywordSet& keywords)
{
    return keywords.CountCommon(GetShaderExtPluginConfig().GetReservedKeywords()) != 0;
}

bool OzmarShaderExtIsCustomPluginVariantNeeded(uint32_t programType, uint32_t)
{
    for (const ShaderExtPluginDesc& plugin : GetShaderExtPlugins())
    {
        if (HasTypeBit(plugin.shaderProgramMask, programType))
            return true;
    }
    return false;
}

bool OzmarShaderExtCanCompileGPUProgram(const ShaderKeywordSet&, uint32_t gpuProgramType)
{
    for (const ShaderExtPluginDesc& plugin : GetShaderExtPlugins())
    {
        if (HasTypeBit(plugin.gpuProgramCompilerMask, gpuProgramType))
            return true;
    }
    return false;
}
