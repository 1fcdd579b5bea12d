// Calling an empty static managed method: through a ScriptingInvocation
// built on the stack each time (arguments, profiler sample query, exception
// slot) against a bare mono_runtime_invoke of the same method. The real
// runtime is started through the layer. After the runs the times are
// printed as ratios to the direct call.

#include "Benchmarks/Support/BenchmarkProgram.h"
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Mono/MonoRuntimeFixture.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiMethods.h"
#include "Runtime/Scripting/ScriptingInvocation.h"

#include <benchmark/benchmark.h>

#include <stdio.h>

namespace
{
    MonoMethod* FixtureMethod(const char* name, int parameters)
    {
        if (MonoLayerRuntime().domain == nullptr)
            return nullptr;
        LoadTestAssembly(ENGINE_CORE_MODULE_ASSEMBLY);
        MonoImage* const image = LoadTestAssembly(SCRIPTING_INVOCATION_FIXTURE_ASSEMBLY);
        MonoClass* const klass = image != nullptr ? scripting_class_from_name(image, "ScriptingInvocationFixture", "Calls") : nullptr;
        return klass != nullptr ? scripting_class_get_method_from_name(klass, name, parameters) : nullptr;
    }

    MonoMethod* EmptyMethod()
    {
        static MonoMethod* method = FixtureMethod("Empty", 0);
        return method;
    }

    MonoMethod* AddMethod()
    {
        static MonoMethod* method = FixtureMethod("Add", 2);
        return method;
    }

    void DirectRuntimeInvoke(benchmark::State& state)
    {
        if (EmptyMethod() == nullptr)
            return state.SkipWithError("no runtime");
        for (auto _ : state)
        {
            MonoObject* exception = nullptr;
            benchmark::DoNotOptimize(mono_runtime_invoke(EmptyMethod(), nullptr, nullptr, &exception));
        }
    }
    BENCHMARK(DirectRuntimeInvoke);

    void ScriptingInvocationInvoke(benchmark::State& state)
    {
        if (EmptyMethod() == nullptr)
            return state.SkipWithError("no runtime");
        for (auto _ : state)
        {
            ScriptingInvocation invocation(EmptyMethod());
            ScriptingExceptionPtr exception;
            benchmark::DoNotOptimize(invocation.Invoke(&exception).GetBackendPointer());
        }
    }
    BENCHMARK(ScriptingInvocationInvoke);

    void DirectRuntimeInvokeTwoInts(benchmark::State& state)
    {
        if (AddMethod() == nullptr)
            return state.SkipWithError("no runtime");
        for (auto _ : state)
        {
            int a = 2, b = 40;
            void* arguments[] = { &a, &b };
            MonoObject* exception = nullptr;
            benchmark::DoNotOptimize(mono_runtime_invoke(AddMethod(), nullptr, arguments, &exception));
        }
    }
    BENCHMARK(DirectRuntimeInvokeTwoInts);

    void ScriptingInvocationTwoInts(benchmark::State& state)
    {
        if (AddMethod() == nullptr)
            return state.SkipWithError("no runtime");
        for (auto _ : state)
        {
            ScriptingInvocation invocation(AddMethod());
            invocation.AddInt(2);
            invocation.AddInt(40);
            benchmark::DoNotOptimize(invocation.Invoke<int>());
        }
    }
    BENCHMARK(ScriptingInvocationTwoInts);

    // Each run's processor time over the direct call's (the machine is
    // shared, so wall time says less).
    void PrintRatios(const BenchmarkTimesReporter& reporter)
    {
        const char* const pairs[][2] = { { "ScriptingInvocationInvoke", "DirectRuntimeInvoke" },
            { "ScriptingInvocationTwoInts", "DirectRuntimeInvokeTwoInts" } };
        for (const auto& pair : pairs)
        {
            const double ratio = reporter.Ratio(pair[0], pair[1]);
            if (ratio > 0)
                printf("%-28s %6.2fx the processor time of %s\n", pair[0], ratio, pair[1]);
        }
    }
}

int main(int argc, char** argv)
{
    BenchmarkProgram program;
    program.peers = { { "ScriptingInvocationInvoke", "DirectRuntimeInvoke" },
        { "ScriptingInvocationTwoInts", "DirectRuntimeInvokeTwoInts" } };
    program.processorTime = true;
    program.printRatios = PrintRatios;
    return RunBenchmarkProgram(argc, argv, program);
}
