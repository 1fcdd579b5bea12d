// Script code coverage on the real runtime: the decision at start-up, the
// method filter and the collection of the runtime's counts. Coverage must
// be switched on before the runtime starts, so the tests that need it on
// run alone in a fresh process that starts the runtime with the option.
#include "Runtime/Scripting/ScriptingCoverage.h"

#include "Generated/CoreScriptingClasses.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/ObjectFactory.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoRuntimeFixture.h"
#include "Runtime/Mono/MonoTestSupport.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptBindings/CoverageBindings.h"
#include "Runtime/Scripting/ScriptingApiMethods.h"
#include "Runtime/Scripting/ScriptingApiStrings.h"
#include "Runtime/Scripting/ScriptingManagerTestFixture.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/ArgvTestSupport.h"

#include <dlfcn.h>

#include <string>
#include <vector>

using namespace ScriptingManagerTesting;

namespace
{
    std::string Describe(const CoveredMethodStats& stats)
    {
        return std::to_string(stats.totalSequencePoints) + " " + std::to_string(stats.uncoveredSequencePoints);
    }

    bool Listed(const dynamic_array<CoveredMethodStats>& all, MonoMethod* method)
    {
        for (const CoveredMethodStats& stats : all)
        {
            if (stats.method == method)
                return true;
        }
        return false;
    }

    // The engine's assemblies with the core table built, the two fixtures,
    // and the runtime manager in its slot while methods are compiled.
    struct CoverageFixture
    {
        CoverageFixture()
            : classes(*scope.manager)
            , image(LoadTestAssembly(SCRIPTING_COVERAGE_FIXTURE_ASSEMBLY))
            , excludedImage(LoadTestAssembly(SCRIPTING_COVERAGE_EXCLUDED_FIXTURE_ASSEMBLY))
            , runtimeManager(*static_cast<MonoManager*>(BaseObjectInternal::NewObject<MonoManager>(kMemBaseObject, kObjectCreationDefault)))
        {
            if (classes.loaded)
                GetCoreScriptingClasses();
            Object::AllocateAndAssignInstanceID(&runtimeManager);
            runtimeManager.Reset();
        }

        ~CoverageFixture() { DestroySingleObject(&runtimeManager); }

        MonoMethod* Method(MonoImage* from, const char* nameSpace, const char* className, const char* name) const
        {
            MonoClass* const klass = from != nullptr ? scripting_class_from_name(from, nameSpace, className) : nullptr;
            return klass != nullptr ? scripting_class_get_method_from_name(klass, name, -1) : nullptr;
        }

        MonoMethod* Covered(const char* name) const { return Method(image, "ScriptingCoverageFixture", "Covered", name); }

        // Runs the method with the runtime manager in the slot the filter asks.
        void Run(MonoMethod* method, void** arguments = nullptr)
        {
            Object* const previous = GetManagerPtrFromContext(ManagerContext::kMonoManager);
            SetManagerPtrInContext(ManagerContext::kMonoManager, &runtimeManager);
            MonoObject* exception = nullptr;
            mono_runtime_invoke(method, nullptr, arguments, &exception);
            SetManagerPtrInContext(ManagerContext::kMonoManager, previous);
        }

        // A call of the coverage API from script, as its text.
        std::string Api(const char* name)
        {
            MonoMethod* const method = Method(image, "ScriptingCoverageFixture", "CoverageApi", name);
            if (method == nullptr)
                return std::string("no method ") + name;
            Object* const previous = GetManagerPtrFromContext(ManagerContext::kMonoManager);
            SetManagerPtrInContext(ManagerContext::kMonoManager, &runtimeManager);
            MonoObject* exception = nullptr;
            MonoObject* const result = mono_runtime_invoke(method, nullptr, nullptr, &exception);
            SetManagerPtrInContext(ManagerContext::kMonoManager, previous);
            if (exception != nullptr || result == nullptr)
                return std::string("uncaught in ") + name;
            return scripting_cpp_string_for(ScriptingStringPtr(reinterpret_cast<MonoString*>(result))).c_str();
        }

        // Compiles the method without running it.
        void Compile(MonoMethod* method)
        {
            typedef void* (*CompileFunction)(MonoMethod*);
            void* const symbol = dlsym(MonoLayerRuntime().layer, "mono_compile_method");
            CompileFunction compile;
            memcpy(&compile, &symbol, sizeof(symbol));
            Object* const previous = GetManagerPtrFromContext(ManagerContext::kMonoManager);
            SetManagerPtrInContext(ManagerContext::kMonoManager, &runtimeManager);
            if (compile != nullptr)
                compile(method);
            SetManagerPtrInContext(ManagerContext::kMonoManager, previous);
        }

        ScopedMonoHandles handles;
        ScopedScriptingManager scope;
        ScopedEngineScriptingClasses classes;
        MonoImage* image;
        MonoImage* excludedImage;
        MonoManager& runtimeManager;
    };
}

INTEGRATION_TEST_SUITE(ScriptingCoverage)
{
    TEST(WithoutTheKeyOrTheOption_CoverageIsOff_AndStaysOffOnceDecided)
    {
        CHECK(MonoLayerRuntime().domain != nullptr);
        CHECK(!ScriptingCoverage::GetEnabled());
        // Decided at start-up: the option given later changes nothing.
        ScopedExtraArguments option({ "-enableCodeCoverage" });
        CHECK(!ScriptingCoverage::GetEnabled());
        MonoMethod* const method = mono_class_get_method_from_name(mono_get_object_class(), "ToString", 0);
        CHECK_EQUAL(std::string("0 0"), Describe(ScriptingCoverage::GetStatsFor(method)));
        dynamic_array<CoveredSequencePoint> points(kMemTest);
        ScriptingCoverage::GetSequencePointsFor(method, points);
        CHECK(points.empty());
    }

    TEST(TheOptionAlone_BeforeStartUpAnswersEachTime_AndSwitchesCoverageOnAtStartUp)
    {
        if (!IsFreshTestProcess())
        {
            RunAloneInFreshTestProcessAndCheck("ScriptingCoverage.TheOptionAlone_BeforeStartUpAnswersEachTime_AndSwitchesCoverageOnAtStartUp");
            return;
        }
        CHECK(!ScriptingCoverage::GetEnabled());
        {
            ScopedExtraArguments option({ "-enableCodeCoverage" });
            CHECK(ScriptingCoverage::GetEnabled());
        }
        CHECK(!ScriptingCoverage::GetEnabled());
        ScopedExtraArguments option({ "-enableCodeCoverage" });
        CHECK(MonoLayerRuntime().domain != nullptr);
        CHECK(ScriptingCoverage::GetEnabled());
    }

    TEST(RecordedMethods_CountTheirPoints_OnlyRunMethodsAreListed_CoreLibraryAndExcludedCodeNeverRecorded)
    {
        if (!IsFreshTestProcess())
        {
            RunAloneInFreshTestProcessAndCheck(
                "ScriptingCoverage.RecordedMethods_CountTheirPoints_OnlyRunMethodsAreListed_CoreLibraryAndExcludedCodeNeverRecorded");
            return;
        }
        ScopedExtraArguments option({ "-enableCodeCoverage" });
        CHECK(MonoLayerRuntime().domain != nullptr);
        CoverageFixture fixture;
        CHECK(fixture.classes.loaded && fixture.image != nullptr && fixture.excludedImage != nullptr);
        CHECK(GetCoreScriptingClasses().ExcludeFromCoverageAttribute != nullptr);

        MonoMethod* const partlyRun = fixture.Covered("PartlyRun");
        MonoMethod* const neverRun = fixture.Covered("NeverRun");
        MonoMethod* const callsCoreLibrary = fixture.Covered("CallsTheCoreLibrary");
        MonoMethod* const excludedMethod = fixture.Covered("ExcludedMethod");
        MonoMethod* const excludedClass = fixture.Method(fixture.image, "ScriptingCoverageFixture", "ExcludedClass", "Run");
        MonoMethod* const excludedAssembly =
            fixture.Method(fixture.excludedImage, "ScriptingCoverageExcludedFixture", "InExcludedAssembly", "Run");
        int divisor = 0;
        void* arguments[] = { &divisor };
        fixture.Run(partlyRun, arguments);
        fixture.Compile(neverRun);
        fixture.Run(callsCoreLibrary);
        fixture.Run(excludedMethod);
        fixture.Run(excludedClass);
        fixture.Run(excludedAssembly);

        dynamic_array<CoveredSequencePoint> points(kMemTest);
        ScriptingCoverage::GetSequencePointsFor(partlyRun, points);
        CHECK_EQUAL(std::string("5 3"), Describe(ScriptingCoverage::GetStatsFor(partlyRun)));
        CHECK_EQUAL(5u, points.size());
        // In source order, the two that ran first, each with its file.
        for (size_t i = 0; i < points.size(); ++i)
        {
            CHECK(points[i].method == partlyRun);
            CHECK_EQUAL(i < 2 ? 1u : 0u, points[i].hitCount);
            CHECK(points[i].fileName.find("ScriptingCoverageFixture.cs") != core::string::npos);
            CHECK(i == 0 || points[i].line >= points[i - 1].line);
        }
        CHECK_EQUAL(std::string("3 3"), Describe(ScriptingCoverage::GetStatsFor(neverRun)));
        // Excluded methods ran, but the runtime counted none of their points.
        for (MonoMethod* excluded : { excludedMethod, excludedClass, excludedAssembly })
        {
            const CoveredMethodStats stats = ScriptingCoverage::GetStatsFor(excluded);
            CHECK(stats.totalSequencePoints > 0);
            CHECK_EQUAL(stats.totalSequencePoints, stats.uncoveredSequencePoints);
        }

        dynamic_array<CoveredMethodStats> all(kMemTest);
        ScriptingCoverage::GetStatsForAllCoveredMethodsInCurrentDomain(all);
        CHECK(Listed(all, partlyRun));
        CHECK(Listed(all, callsCoreLibrary));
        CHECK(!Listed(all, neverRun));
        CHECK(!Listed(all, excludedMethod) && !Listed(all, excludedClass) && !Listed(all, excludedAssembly));
        for (const CoveredMethodStats& stats : all)
        {
            CHECK(mono_class_get_image(mono_method_get_class(stats.method)) != mono_get_corlib());
            CHECK(stats.uncoveredSequencePoints < stats.totalSequencePoints);
        }

        // The runtime cannot reset its counters: said, and nothing breaks.
        ExpectFailureTriggeredByTest(Testing::kExpectFailureWarning, "Resetting code coverage is not supported by the scripting runtime.");
        CHECK(!ScriptingCoverage::ResetFor(partlyRun));
        ExpectFailureTriggeredByTest(Testing::kExpectFailureWarning, "Resetting code coverage is not supported by the scripting runtime.");
        CHECK(!ScriptingCoverage::ResetAll());
        CHECK_EQUAL(std::string("5 3"), Describe(ScriptingCoverage::GetStatsFor(partlyRun)));
    }

    // The script API with coverage off: a method object that does not
    // resolve is refused before the off state is.
    TEST(TheScriptApi_WithCoverageOff_RaisesNotEnabled_ButAnUnresolvedMethodObjectFirst)
    {
        CoverageFixture fixture;
        CHECK(fixture.classes.loaded && fixture.image != nullptr);
        ExportCoverageBindingsNew();
        const std::string notEnabled = "System.InvalidOperationException: Coverage is not enabled.";
        const std::string invalidMethod = "System.ArgumentException: Invalid MethodInfo object.";
        struct Case
        {
            const char* call;
            std::string outcome;
        };
        const Case cases[] = {
            { "Enabled", "off" },
            { "ResetAll", notEnabled },
            { "AllCovered", notEnabled },
            { "StatsOfPartlyRun", notEnabled },
            { "PointsOfPartlyRun", notEnabled },
            { "ResetPartlyRun", notEnabled },
            { "ResetNull", invalidMethod },
            { "ResetUnresolved", invalidMethod },
            { "StatsOfNull", invalidMethod },
            { "StatsOfUnresolved", invalidMethod },
            { "PointsOfNull", invalidMethod },
        };
        for (const Case& entry : cases)
            CHECK_EQUAL(std::string(entry.call) + " " + entry.outcome, std::string(entry.call) + " " + fixture.Api(entry.call));
    }

    TEST(TheScriptApi_WithCoverageOn_GivesAFixtureMethodsPointsAndStats)
    {
        if (!IsFreshTestProcess())
        {
            RunAloneInFreshTestProcessAndCheck("ScriptingCoverage.TheScriptApi_WithCoverageOn_GivesAFixtureMethodsPointsAndStats");
            return;
        }
        ScopedExtraArguments option({ "-enableCodeCoverage" });
        CHECK(MonoLayerRuntime().domain != nullptr);
        CoverageFixture fixture;
        CHECK(fixture.classes.loaded && fixture.image != nullptr);
        ExportCoverageBindingsNew();
        int divisor = 0;
        void* arguments[] = { &divisor };
        fixture.Run(fixture.Covered("PartlyRun"), arguments);

        struct Case
        {
            const char* call;
            std::string outcome;
        };
        const Case cases[] = {
            { "Enabled", "on" },
            { "StatsOfPartlyRun", "PartlyRun 5 3 same" },
            // Never run: its points, none hit.
            { "StatsOfNeverRun", "NeverRun 3 3 same" },
            { "PointsOfPartlyRun", "PartlyRun:1:fixture PartlyRun:1:fixture PartlyRun:0:fixture PartlyRun:0:fixture PartlyRun:0:fixture " },
            { "AllCovered", "PartlyRun 5 3" },
            { "StatsOfNull", "System.ArgumentException: Invalid MethodInfo object." },
            { "ResetUnresolved", "System.ArgumentException: Invalid MethodInfo object." },
        };
        for (const Case& entry : cases)
            CHECK_EQUAL(std::string(entry.call) + " " + entry.outcome, std::string(entry.call) + " " + fixture.Api(entry.call));
        // The runtime cannot reset: said, and the call returns.
        ExpectFailureTriggeredByTest(Testing::kExpectFailureWarning, "Resetting code coverage is not supported by the scripting runtime.");
        CHECK_EQUAL(std::string("done"), fixture.Api("ResetAll"));
        CHECK_EQUAL(std::string("PartlyRun 5 3 same"), fixture.Api("StatsOfPartlyRun"));
    }
}
