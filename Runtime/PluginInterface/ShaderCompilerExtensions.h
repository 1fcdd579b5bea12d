#pragma once
// Shader-compiler extension plug-ins: their registration through the
// configuration event, and the shader system's questions about the keywords
// and program types they claim. Changes only while plug-ins load.

#include "Runtime/PluginInterface/Headers/IOzmarRenderingExtensions.h"
#include "Runtime/Shaders/ShaderKeywordSet.h"
#include "Runtime/Utilities/dynamic_array.h"

struct ShaderExtPluginDesc
{
    void* pluginHandle;
    OzmarShaderCompilerExtEventFunction eventFunction;
    uint32_t gpuProgramCompilerMask;
    uint32_t shaderProgramMask;
};

// What a plug-in claims; the global one holds the union of all of them.
class OzmarShaderCompilerExtPluginConfigure : public IOzmarShaderCompilerExtPluginConfigure
{
public:
    OzmarShaderCompilerExtPluginConfigure() : m_GPUProgramCompilerMask(0), m_ShaderProgramMask(0) {}

    // Creates (or finds) the keyword in the default global keyword map; a
    // null name, or a full map, reserves nothing.
    void ReserveKeyword(const char* keyword) override;
    // Both add bits; nothing ever clears one.
    void SetGPUProgramCompilerMask(uint32_t mask) override { m_GPUProgramCompilerMask |= mask; }
    void SetShaderProgramMask(uint32_t mask) override { m_ShaderProgramMask |= mask; }

    void AddKeywords(const ShaderKeywordSet& keywords) { m_ReservedKeywords.Add(keywords); }

    const ShaderKeywordSet& GetReservedKeywords() const { return m_ReservedKeywords; }
    uint32_t GetGPUProgramCompilerMask() const { return m_GPUProgramCompilerMask; }
    uint32_t GetShaderProgramMask() const { return m_ShaderProgramMask; }

private:
    ShaderKeywordSet m_ReservedKeywords;
    uint32_t m_GPUProgramCompilerMask;
    uint32_t m_ShaderProgramMask;
};

const dynamic_array<ShaderExtPluginDesc>& GetShaderExtPlugins();
const OzmarShaderCompilerExtPluginConfigure& GetShaderExtPluginConfig();

// Sends the plug-in its configuration event; registers it only when it
// reserved at least one keyword.
void OzmarShaderExtRegisterPlugin(void* pluginHandle, OzmarShaderCompilerExtEventFunction eventFunction);

// Whether the set shares a keyword with those the plug-ins reserved.
bool OzmarShaderExtPluginKeywordsEnabled(const ShaderKeywordSet& keywords);
// Whether a plug-in's shader-program mask has bit (programType mod 32).
bool OzmarShaderExtIsCustomPluginVariantNeeded(uint32_t programType, uint32_t second);
// Whether a plug-in's compiler mask has bit (gpuProgramType mod 32).
bool OzmarShaderExtCanCompileGPUProgram(const ShaderKeywordSet& keywords, uint32_t gpuProgramType);
