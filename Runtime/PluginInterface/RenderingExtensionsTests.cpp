#include "Runtime/PluginInterface/RenderingExtensions.h"
#include "Runtime/PluginInterface/ShaderCompilerExtensions.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Shaders/ShaderKeywordMap.h"
#include "Runtime/Testing/Testing.h"

#include <stdio.h>
#include <string>

// The plug-in lists only ever grow: each case registers in a child process.
namespace
{
    int s_Asked[2];
    int s_EventsPerPlugin[2];
    int s_LastEventType;
    void* s_LastEventData;

    bool AnswerFalse(OzmarRenderingExtQueryType) { ++s_Asked[0]; return false; }
    bool AnswerTrue(OzmarRenderingExtQueryType) { ++s_Asked[1]; return true; }
    void EventOfFirst(OzmarRenderingExtEventType type, void* data) { ++s_EventsPerPlugin[0]; s_LastEventType = type; s_LastEventData = data; }
    void EventOfSecond(OzmarRenderingExtEventType, void*) { ++s_EventsPerPlugin[1]; }

    int s_Handle;

    // One query with fresh counts: "<result> asked <false-answerer> <true-answerer>".
    void ReportQuery(const char* label, OzmarRenderingExtQueryType query, int method)
    {
        s_Asked[0] = s_Asked[1] = 0;
        const bool result = PluginsIssueRenderingExtQuery(query, method);
        printf("%s %d asked %d %d\n", label, int(result), s_Asked[0], s_Asked[1]);
    }

    void QueryCases(void*)
    {
        ReportQuery("empty", kOzmarRenderingExtQueryRenderRect, kRenderingExtQueryNoneTrue);
        OzmarRenderingExtRegisterPlugin(&s_Handle, nullptr, &AnswerFalse);
        ReportQuery("none-true one-false", kOzmarRenderingExtQueryRenderRect, kRenderingExtQueryNoneTrue);
        OzmarRenderingExtRegisterPlugin(&s_Handle, nullptr, &AnswerTrue);
        ReportQuery("any-true", kOzmarRenderingExtQueryRenderRect, kRenderingExtQueryAnyTrue);
        ReportQuery("none-true", kOzmarRenderingExtQueryRenderRect, kRenderingExtQueryNoneTrue);
        ReportQuery("ignore", kOzmarRenderingExtQueryEyeTextureCopy, kRenderingExtQueryIgnoreAnswers);
        ReportQuery("unknown", kOzmarRenderingExtQueryOcclusionMesh, 3);
        fflush(stdout);
    }

    void EventCases(void*)
    {
        OzmarRenderingExtRegisterPlugin(&s_Handle, nullptr, nullptr);
        OzmarRenderingExtRegisterPlugin(&s_Handle, nullptr, &AnswerTrue);
        OzmarRenderingExtRegisterPlugin(&s_Handle, &EventOfFirst, nullptr);
        OzmarRenderingExtRegisterPlugin(&s_Handle, &EventOfSecond, &AnswerFalse);
        int eye = 1;
        PluginsIssueRenderingExtEvent(kOzmarRenderingExtEventSetStereoEye, &eye);
        printf("plugins %d events %d %d type %d data %d\n", int(GetRenderingExtPlugins().size()), s_EventsPerPlugin[0], s_EventsPerPlugin[1], s_LastEventType,
            int(s_LastEventData == &eye));
        fflush(stdout);
    }

    // What each blit-hearing plug-in saw, in call order: "<plug-in>:<event>".
    std::string s_Blits;
    const OzmarRenderingExtCustomBlitParams* s_LastBlit;
    void RecordBlit(char plugin, OzmarRenderingExtEventType type, void* data)
    {
        s_Blits += std::string(s_Blits.empty() ? "" : " ") + plugin + ":" + std::to_string(type);
        s_LastBlit = static_cast<const OzmarRenderingExtCustomBlitParams*>(data);
    }
    void BlitOfFirst(OzmarRenderingExtEventType type, void* data) { RecordBlit('a', type, data); }
    void BlitOfSecond(OzmarRenderingExtEventType type, void* data) { RecordBlit('b', type, data); }

    void CustomBlitCases(void*)
    {
        OzmarRenderingExtRegisterPlugin(&s_Handle, nullptr, &AnswerTrue);
        OzmarRenderingExtRegisterPlugin(&s_Handle, &BlitOfFirst, nullptr);
        OzmarRenderingExtRegisterPlugin(&s_Handle, &BlitOfSecond, &AnswerFalse);
        int destination = 0;
        const OzmarRenderingExtCustomBlitParams params = { 7, &destination, 0, 2, 0 };
        SetGfxDevice(nullptr);
        PluginsIssueRenderingExtCustomBlit(params);
        printf("without a device [%s]\n", s_Blits.c_str());
        GfxDevice device(kGfxRendererNull);
        SetGfxDevice(&device);
        PluginsIssueRenderingExtCustomBlit(params);
        SetGfxDevice(nullptr);
        printf("blits [%s] record %d source %u destination %d param %u asked %d %d\n", s_Blits.c_str(), int(s_LastBlit == &params),
            s_LastBlit->source, int(s_LastBlit->destination == &destination), s_LastBlit->commandParam, s_Asked[0], s_Asked[1]);
        fflush(stdout);
    }

    struct ShaderPlugin
    {
        const char* keyword;
        uint32_t compilerMask;
        uint32_t programMask;
    };
    ShaderPlugin s_Plugins[3] = { { nullptr, 0x4, 0x4 }, { "PLUGIN_KEYWORD_A", 0x2, 0x1 }, { "PLUGIN_KEYWORD_B", 0x8, 0 } };
    int s_Configuring;

    void ConfigureShaderPlugin(OzmarShaderCompilerExtEventType eventType, void* data)
    {
        if (eventType != kOzmarShaderCompilerExtEventConfigure)
            return;
        const ShaderPlugin& plugin = s_Plugins[s_Configuring];
        IOzmarShaderCompilerExtPluginConfigure* configure = static_cast<IOzmarShaderCompilerExtPluginConfigure*>(data);
        configure->ReserveKeyword(plugin.keyword);
        configure->SetGPUProgramCompilerMask(plugin.compilerMask);
        configure->SetShaderProgramMask(plugin.programMask);
    }

    void ShaderCases(void*)
    {
        for (s_Configuring = 0; s_Configuring < 3; ++s_Configuring)
            OzmarShaderExtRegisterPlugin(&s_Plugins[s_Configuring], &ConfigureShaderPlugin);
        const ShaderKeywordSet none;
        printf("plugins %d compile %d %d %d %d\n", int(GetShaderExtPlugins().size()), int(OzmarShaderExtCanCompileGPUProgram(none, 1)),
            int(OzmarShaderExtCanCompileGPUProgram(none, 2)), int(OzmarShaderExtCanCompileGPUProgram(none, 3)),
            int(OzmarShaderExtCanCompileGPUProgram(none, 33)));
        printf("variant %d %d %d\n", int(OzmarShaderExtIsCustomPluginVariantNeeded(0, 0)), int(OzmarShaderExtIsCustomPluginVariantNeeded(2, 0)),
            int(OzmarShaderExtIsCustomPluginVariantNeeded(32, 7)));
        ShaderKeywordSet b;
        b.Enable(GetDefaultGlobalKeywordMap().Find(core::string("PLUGIN_KEYWORD_B")));
        ShaderKeywordSet other;
        other.Enable(GetDefaultGlobalKeywordMap().Create(core::string("NOT_A_PLUGIN_KEYWORD")));
        printf("keywords %d %d %d\n", int(OzmarShaderExtPluginKeywordsEnabled(b)), int(OzmarShaderExtPluginKeywordsEnabled(other)),
            int(OzmarShaderExtPluginKeywordsEnabled(none)));
        fflush(stdout);
    }
}

UNIT_TEST_SUITE(RenderingExtensions)
{
    TEST(Query_CombinesTheAnswersByMethod_AndAsksEveryPlugin)
    {
        const ChildProcessResult result = RunInChildProcess(&QueryCases, nullptr);
        CHECK(result.exited && result.exitCode == 0);
        CHECK(result.output.find("empty 0 asked 0 0\nnone-true one-false 1 asked 1 0\nany-true 1 asked 1 1\nnone-true 0 asked 1 1\n"
                                 "ignore 0 asked 1 1\nunknown 0 asked 0 0\n")
            != std::string::npos);
    }

    TEST(Events_ReachOnlyPluginsWithAnEventFunction_InRegistrationOrder)
    {
        const ChildProcessResult result = RunInChildProcess(&EventCases, nullptr);
        CHECK(result.exited && result.exitCode == 0);
        CHECK(result.output.find("plugins 3 events 1 1 type 1 data 1\n") != std::string::npos);
    }

    TEST(CustomBlits_ReachOnlyPluginsWithAnEventFunction_InOrder_AsTheCustomBlitEventWithTheCallersRecord)
    {
        const ChildProcessResult result = RunInChildProcess(&CustomBlitCases, nullptr);
        CHECK(result.exited && result.exitCode == 0);
        CHECK_EQUAL("without a device []\nblits [a:6 b:6] record 1 source 7 destination 1 param 2 asked 0 0\n", result.output);
    }

    TEST(ShaderPlugins_WithoutAKeywordAreDropped_AndMasksAnswerByTypeModulo32)
    {
        const ChildProcessResult result = RunInChildProcess(&ShaderCases, nullptr);
        CHECK(result.exited && result.exitCode == 0);
        CHECK(result.output.find("plugins 2 compile 1 0 1 1\nvariant 1 0 1\nkeywords 1 0 0\n") != std::string::npos);
    }

    TEST(KeywordMap_GivesEachNameOneIndex_AndNoneOnceFull)
    {
        ShaderKeywordMap map(kMemShader);
        int last = -2;
        for (int i = 0; i < ShaderKeywordSet::kMaxKeywords; ++i)
        {
            char name[32];
            snprintf(name, sizeof(name), "K%d", i);
            last = map.Create(core::string(name));
        }
        CHECK_EQUAL(319, last);
        CHECK_EQUAL(7, map.Create(core::string("K7")));
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError,
            "Maximum number (320) of shader global keywords exceeded, keyword ONE_TOO_MANY will be ignored.");
        CHECK_EQUAL(-1, map.Create(core::string("ONE_TOO_MANY")));
        CHECK_EQUAL(320u, map.Count());
    }
}
