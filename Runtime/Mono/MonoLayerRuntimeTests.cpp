// The real runtime through the layer (MonoRuntimeFixture.h), driven through
// the entry-point pointers.
#include "External/MonoLayer/MonoLayerAssemblyName.h"
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Mono/MonoRuntimeFixture.h"
#include "Runtime/Mono/MonoTestSupport.h"
#include "Runtime/Testing/Testing.h"

#include <dlfcn.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
    int NativeCombine(int left, int right)
    {
        return left * 10 + right;
    }

    // The shared runtime with the probe's internal call, registered before
    // its first use.
    const StartedMonoRuntime& ProbeRuntime()
    {
        const StartedMonoRuntime& runtime = MonoLayerRuntime();
        static bool registered = false;
        if (!registered && runtime.domain != nullptr)
        {
            registered = true;
            mono_add_internal_call("MonoLayerProbe.Probe::NativeCombine", reinterpret_cast<const void*>(&NativeCombine));
        }
        return runtime;
    }

    MonoMethod* ProbeMethod(const char* name, int parameterCount)
    {
        MonoClass* const probe = mono_class_from_name(ProbeRuntime().probe, "MonoLayerProbe", "Probe");
        return probe != nullptr ? mono_class_get_method_from_name(probe, name, parameterCount) : nullptr;
    }

    // Probe.CallNative(left, right); null when the method is missing or threw.
    MonoObject* CallNative(int left, int right, MonoObject** exception)
    {
        MonoMethod* const method = ProbeMethod("CallNative", 2);
        if (method == nullptr)
            return nullptr;
        void* arguments[] = { &left, &right };
        return mono_runtime_invoke(method, nullptr, arguments, exception);
    }

    // Kept out of line so no reference to the objects stays in the caller's
    // frame, which the collector scans conservatively.
    __attribute__((noinline)) void NewWeakHandles(uint32_t* handles, int count)
    {
        for (int i = 0; i < count; ++i)
            handles[i] = mono_gchandle_new_weakref(mono_object_new(ProbeRuntime().domain, mono_get_object_class()), 0);
    }

    // A runtime function the engine's table does not bind, from the layer.
    template<typename Function>
    Function LayerFunction(const char* name)
    {
        void* const symbol = ProbeRuntime().layer != nullptr ? dlsym(ProbeRuntime().layer, name) : nullptr;
        Function function = nullptr;
        memcpy(&function, &symbol, sizeof(symbol));
        return function;
    }

    MonoClass* ProbeClass(const char* name)
    {
        return ProbeRuntime().probe != nullptr ? mono_class_from_name(ProbeRuntime().probe, "MonoLayerProbe", name) : nullptr;
    }

    // A static method of a probe class called with up to one argument (an
    // object, or the address of a value); null when it is missing or threw.
    MonoObject* CallStatic(const char* className, const char* methodName, void* argument = nullptr, int argumentCount = 0)
    {
        MonoClass* const klass = ProbeClass(className);
        MonoMethod* const method = klass != nullptr ? mono_class_get_method_from_name(klass, methodName, argumentCount) : nullptr;
        if (method == nullptr)
            return nullptr;
        void* arguments[] = { argument };
        MonoObject* exception = nullptr;
        MonoObject* const result = mono_runtime_invoke(method, nullptr, argumentCount > 0 ? arguments : nullptr, &exception);
        return exception == nullptr ? result : nullptr;
    }

    bool CallOracle(const char* methodName, void* argument)
    {
        MonoObject* const result = CallStatic("Oracles", methodName, argument, 1);
        // A boxed managed bool is one byte; the bytes after it are not its.
        return result != nullptr && *static_cast<const uint8_t*>(mono_object_unbox(result)) != 0;
    }

    std::string LayerText(char* text)
    {
        const std::string result = text != nullptr ? text : "(null)";
        mono_ozmar_g_free(text);
        return result;
    }

    // The elements of a managed array of references, kept alive by a strong
    // handle until the object is destroyed.
    struct ManagedArray
    {
        explicit ManagedArray(MonoObject* array)
            : handle(array != nullptr ? mono_gchandle_new(array, 0) : 0)
        {
            using Length = uintptr_t (*)(MonoArray*);
            static const Length length = LayerFunction<Length>("mono_array_length");
            MonoArray* const elements = reinterpret_cast<MonoArray*>(array);
            for (uintptr_t i = 0; array != nullptr && length != nullptr && i < length(elements); ++i)
                items.push_back(*reinterpret_cast<MonoObject**>(mono_array_addr_with_size(elements, sizeof(void*), i)));
        }
        ~ManagedArray()
        {
            if (handle != 0)
                mono_gchandle_free(handle);
        }
        ManagedArray(const ManagedArray&) = delete;
        ManagedArray& operator=(const ManagedArray&) = delete;

        uint32_t handle;
        std::vector<MonoObject*> items;
    };

    MonoType* TypeOfReflectionObject(MonoObject* typeObject)
    {
        using GetType = MonoType* (*)(MonoReflectionType*);
        static const GetType get = LayerFunction<GetType>("mono_reflection_type_get_type");
        return get != nullptr && typeObject != nullptr ? get(reinterpret_cast<MonoReflectionType*>(typeObject)) : nullptr;
    }

    std::string ExceptionMessage(MonoObject* exception)
    {
        MonoProperty* const property = mono_class_get_property_from_name(mono_get_exception_class(), "Message");
        MonoMethod* const getter = property != nullptr ? mono_property_get_get_method(property) : nullptr;
        MonoObject* thrown = nullptr;
        MonoObject* const message = getter != nullptr ? mono_runtime_invoke(getter, exception, nullptr, &thrown) : nullptr;
        return thrown == nullptr ? ManagedText(message) : "(threw)";
    }

    // How many objects the liveness walk reported, in how many batches.
    struct CountedObjects
    {
        size_t count = 0;
        int batches = 0;

        static void Receive(MonoObject**, int count, void* userData)
        {
            CountedObjects& counted = *static_cast<CountedObjects*>(userData);
            ++counted.batches;
            counted.count += static_cast<size_t>(count);
        }
    };

    // Objects the liveness walk reported, by the Name field of Tracked.
    struct FoundObjects
    {
        std::vector<std::string> names;
        int batches = 0;

        static void Receive(MonoObject** objects, int count, void* userData)
        {
            FoundObjects& found = *static_cast<FoundObjects*>(userData);
            ++found.batches;
            MonoClassField* const name = mono_class_get_field_from_name(ProbeClass("Tracked"), "Name");
            for (int i = 0; i < count; ++i)
            {
                MonoObject* text = nullptr;
                mono_field_get_value(objects[i], name, &text);
                found.names.push_back(ManagedText(text));
            }
        }

        std::string Sorted() const
        {
            std::vector<std::string> sorted = names;
            std::sort(sorted.begin(), sorted.end());
            std::string joined;
            for (const std::string& name : sorted)
                joined += (joined.empty() ? "" : " ") + name;
            return joined;
        }
    };
}

INTEGRATION_TEST_SUITE(MonoLayerRuntime)
{
    TEST(Runtime_StartsWithTheRootDomain_AndLoadsTheProbe)
    {
        const StartedMonoRuntime& runtime = ProbeRuntime();
        CHECK_NOT_NULL(runtime.domain);
        CHECK_NOT_NULL(runtime.probe);
        CHECK_EQUAL(runtime.domain, mono_get_root_domain());
    }

    TEST(ProbeMethod_CallsTheRegisteredInternalCall_AndReturnsItsResult)
    {
        MonoObject* exception = nullptr;
        MonoObject* const result = CallNative(4, 2, &exception);
        CHECK_NULL(exception);
        CHECK_NOT_NULL(result);
        if (result != nullptr)
            CHECK_EQUAL(43, *static_cast<int*>(mono_object_unbox(result)));
    }

    TEST(ManagedThrow_ComesBackAsAnExceptionObject)
    {
        MonoMethod* const method = ProbeMethod("Throw", 0);
        CHECK_NOT_NULL(method);
        if (method == nullptr)
            return;
        MonoObject* exception = nullptr;
        mono_runtime_invoke(method, nullptr, nullptr, &exception);
        CHECK_NOT_NULL(exception);
        if (exception != nullptr)
            CHECK_EQUAL(std::string("InvalidOperationException"), mono_class_get_name(mono_object_get_class(exception)));
    }

    // The abort this guards against needs a managed call before the
    // collection on the host's main thread.
    TEST(Collection_OnTheMainThread_AfterAManagedCall_ClearsWeakHandlesToUnreferencedObjects)
    {
        MonoObject* exception = nullptr;
        CHECK_NOT_NULL(CallNative(1, 1, &exception));
        CHECK_NULL(exception);

        const int kCount = 1000;
        static uint32_t handles[kCount];
        NewWeakHandles(handles, kCount);
        mono_gc_collect(0);
        mono_gc_collect(0);
        int cleared = 0;
        for (uint32_t handle : handles)
        {
            if (mono_gchandle_get_target(handle) == nullptr)
                ++cleared;
            mono_gchandle_free(handle);
        }
        CHECK(cleared >= 990);
    }

    // Every answer of the layer next to the managed answer it stands for,
    // and both next to the value the fixture was written to have.
    TEST(ClassAnswers_MatchTheManagedTypeOracles)
    {
        struct Case
        {
            const char* name;
            bool genericDefinition;
            bool constructedGeneric;
            bool blittable;
        };
        const Case cases[] = {
            { "List<>", true, false, false },
            { "List<int>", false, true, false },
            { "Outer<>.Inner", true, false, false },
            { "int", false, false, true },
            { "bool", false, false, false },
            { "char", false, false, false },
            { "struct { int, float }", false, false, true },
            { "struct { string }", false, false, false },
            { "struct { struct { int, float }, long }", false, false, true },
            { "enum", false, false, true },
            { "class, automatic layout", false, false, false },
            { "class, sequential layout", false, false, true },
            { "class, sequential layout, a string", false, false, false },
            { "string", false, false, false },
        };
        ManagedArray types(CallStatic("Oracles", "Types"));
        CHECK_EQUAL(sizeof(cases) / sizeof(cases[0]), types.items.size());
        for (size_t i = 0; i < types.items.size() && i < sizeof(cases) / sizeof(cases[0]); ++i)
        {
            const Case& test = cases[i];
            MonoObject* const typeObject = types.items[i];
            MonoType* const type = TypeOfReflectionObject(typeObject);
            MonoClass* const klass = type != nullptr ? mono_class_from_mono_type(type) : nullptr;
            CHECK_NOT_NULL(klass);
            if (klass == nullptr)
                continue;
            const std::string row = std::string(test.name) + ": ";
            CHECK_EQUAL(row + (test.genericDefinition ? "1" : "0"), row + (CallOracle("IsGenericTypeDefinition", typeObject) ? "1" : "0"));
            CHECK_EQUAL(row + (test.genericDefinition ? "1" : "0"), row + (mono_class_is_generic(klass) ? "1" : "0"));
            CHECK_EQUAL(row + (test.constructedGeneric ? "1" : "0"), row + (CallOracle("IsConstructedGenericType", typeObject) ? "1" : "0"));
            CHECK_EQUAL(row + (test.constructedGeneric ? "1" : "0"), row + (mono_class_is_inflated(klass) ? "1" : "0"));
            CHECK_EQUAL(row + (test.blittable ? "1" : "0"), row + (CallOracle("ReachesNativeCodeInPlace", typeObject) ? "1" : "0"));
            CHECK_EQUAL(row + (test.blittable ? "1" : "0"), row + (mono_class_is_blittable(klass) ? "1" : "0"));
            CHECK_EQUAL(row + ManagedText(CallStatic("Oracles", "AssemblyQualifiedName", typeObject, 1)), row + LayerText(mono_type_get_name_full(type, 3)));
        }
        MonoType* const intType = mono_class_get_type(mono_get_int32_class());
        CHECK_EQUAL("System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089", LayerText(mono_type_get_name_full(intType, 3)));
        CHECK_EQUAL(LayerText(mono_type_get_name(intType)), LayerText(mono_type_get_name_full(intType, 0)));
    }

    TEST(MethodAnswers_MatchTheManagedMethodOracles_AndReflectionObjectsLeadBackToTheirMethods)
    {
        struct Case
        {
            const char* name;
            const char* methodName;
            bool genericDefinition;
            bool constructedGeneric;
        };
        const Case cases[] = {
            { "Identity<T>", "Identity", true, false },
            { "Identity<int>", "Identity", false, true },
            { "Parameters", "Parameters", false, false },
            { "Outer<>.Plain", "Plain", false, false },
            { "Outer<int>.Plain", "Plain", false, false },
            { "Outer<int>.Generic<U>", "Generic", true, false },
            { "Outer<int>.Generic<string>", "Generic", false, true },
            { "constructor", ".ctor", false, false },
        };
        ManagedArray methods(CallStatic("Oracles", "MethodCases"));
        CHECK_EQUAL(sizeof(cases) / sizeof(cases[0]), methods.items.size());
        for (size_t i = 0; i < methods.items.size() && i < sizeof(cases) / sizeof(cases[0]); ++i)
        {
            const Case& test = cases[i];
            MonoObject* const methodObject = methods.items[i];
            MonoMethod* const method = ozmar_mono_reflection_method_get_method(reinterpret_cast<MonoReflectionMethod*>(methodObject));
            CHECK_NOT_NULL(method);
            if (method == nullptr)
                continue;
            const std::string row = std::string(test.name) + ": ";
            CHECK_EQUAL(row + test.methodName, row + mono_method_get_name(method));
            CHECK_EQUAL(methodObject, reinterpret_cast<MonoObject*>(mono_method_get_object(ProbeRuntime().domain, method, mono_method_get_class(method))));
            CHECK_EQUAL(row + (test.genericDefinition ? "1" : "0"), row + (CallOracle("IsGenericMethodDefinition", methodObject) ? "1" : "0"));
            CHECK_EQUAL(row + (test.genericDefinition ? "1" : "0"), row + (ozmar_mono_method_is_generic(method) ? "1" : "0"));
            CHECK_EQUAL(row + (test.constructedGeneric ? "1" : "0"), row + (CallOracle("IsConstructedGenericMethod", methodObject) ? "1" : "0"));
            CHECK_EQUAL(row + (test.constructedGeneric ? "1" : "0"), row + (ozmar_mono_method_is_inflated(method) ? "1" : "0"));
        }
        // Not a method object: a type object and a string.
        ManagedArray types(CallStatic("Oracles", "Types"));
        CHECK(!types.items.empty());
        if (!types.items.empty())
            CHECK_NULL(ozmar_mono_reflection_method_get_method(reinterpret_cast<MonoReflectionMethod*>(types.items[0])));
        CHECK_NULL(ozmar_mono_reflection_method_get_method(reinterpret_cast<MonoReflectionMethod*>(mono_ozmar_string_empty_wrapper())));
    }

    TEST(ParameterAttributes_MarkOutParametersOnly)
    {
        MonoClass* const klass = ProbeClass("Methods");
        MonoMethod* const method = klass != nullptr ? mono_class_get_method_from_name(klass, "Parameters", 3) : nullptr;
        MonoMethodSignature* const signature = method != nullptr ? mono_method_signature(method) : nullptr;
        CHECK_NOT_NULL(signature);
        if (signature == nullptr)
            return;
        // out int, ref int, int
        const bool expectedOut[] = { true, false, false };
        const bool expectedByReference[] = { true, true, false };
        void* iterator = nullptr;
        int index = 0;
        for (MonoType* type; (type = mono_signature_get_params(signature, &iterator)) != nullptr && index < 3; ++index)
        {
            int32_t parameter = index;
            CHECK_EQUAL(expectedOut[index], CallOracle("IsOut", &parameter));
            CHECK_EQUAL(expectedOut[index], (mono_type_get_attrs(type) & 0x2) != 0);
            CHECK_EQUAL(expectedByReference[index], mono_type_is_byref(type) != 0);
        }
        CHECK_EQUAL(3, index);
    }

    TEST(SignatureThatCannotLoad_LeavesOneTypeLoadException_AndEverySignatureIsTheStockOne)
    {
        MonoClass* const klass = ProbeClass("BrokenSignature");
        MonoMethod* const broken = klass != nullptr ? mono_class_get_method_from_name(klass, "TakesMissing", -1) : nullptr;
        MonoMethod* const fine = klass != nullptr ? mono_class_get_method_from_name(klass, "Fine", 0) : nullptr;
        CHECK_NOT_NULL(broken);
        CHECK_NOT_NULL(fine);
        if (broken == nullptr || fine == nullptr)
            return;
        mono_ozmar_loader_get_last_error_and_error_prepare_exception();

        CHECK_NULL(mono_method_signature(broken));
        MonoException* const exception = mono_ozmar_loader_get_last_error_and_error_prepare_exception();
        CHECK_NOT_NULL(exception);
        if (exception != nullptr)
        {
            MonoObject* const object = reinterpret_cast<MonoObject*>(exception);
            CHECK_EQUAL(std::string("TypeLoadException"), mono_class_get_name(mono_object_get_class(object)));
            CHECK_EQUAL("Could not load signature of MonoLayerProbe.BrokenSignature:TakesMissing", ExceptionMessage(object));
        }
        // Once only; a signature that loads leaves none.
        CHECK_NULL(mono_ozmar_loader_get_last_error_and_error_prepare_exception());
        MonoMethodSignature* const signature = mono_method_signature(fine);
        CHECK_NOT_NULL(signature);
        CHECK_NULL(mono_ozmar_loader_get_last_error_and_error_prepare_exception());

        // The layer answers what the runtime's own function answers.
        void* const runtime = dlopen("libmonoboehm-2.0.so.1", RTLD_NOW | RTLD_LOCAL);
        CHECK_NOT_NULL(runtime);
        if (runtime == nullptr)
            return;
        using Signature = MonoMethodSignature* (*)(MonoMethod*);
        void* const symbol = dlsym(runtime, "mono_method_signature");
        Signature stock = nullptr;
        memcpy(&stock, &symbol, sizeof(symbol));
        CHECK(stock != nullptr && reinterpret_cast<void*>(stock) != reinterpret_cast<void*>(mono_method_signature));
        if (stock != nullptr)
        {
            CHECK_EQUAL(stock(fine), signature);
            CHECK_NULL(stock(broken));
        }
        CHECK_EQUAL(signature, mono_method_signature_checked(fine, nullptr));
        mono_ozmar_loader_get_last_error_and_error_prepare_exception();
        dlclose(runtime);
    }

    TEST(AssemblyNameParse_FillsTheCallersRecord_ForTheRuntimesAssemblyLookup)
    {
        MonoLayerAssemblyNameRecord record;
        MonoAssemblyName* const name = reinterpret_cast<MonoAssemblyName*>(&record);
        CHECK(mono_assembly_name_parse("MonoLayerProbe", name));
        MonoAssembly* const probe = mono_assembly_loaded(name);
        CHECK_NOT_NULL(probe);
        if (probe != nullptr)
            CHECK_EQUAL(ProbeRuntime().probe, mono_assembly_get_image(probe));
        mono_assembly_name_free(name);

        CHECK(mono_assembly_name_parse("MonoLayerNotLoaded, Version=1.0.0.0", name));
        CHECK_NULL(mono_assembly_loaded(name));
        mono_assembly_name_free(name);

        CHECK(!mono_assembly_name_parse("MonoLayerProbe, Version=not a version", name));
        CHECK(!mono_assembly_name_parse(nullptr, name));
    }

    TEST(Liveness_FromARootAndTheStatics_FindsExactlyTheReachableTrackedObjects_WithoutRunningStaticConstructors)
    {
        ManagedArray graph(CallStatic("LivenessGraph", "Build"));
        CHECK_EQUAL(5u, graph.items.size());
        MonoClass* const tracked = ProbeClass("Tracked");
        MonoClass* const neverInitialized = ProbeClass("NeverInitialized");
        CHECK_NOT_NULL(tracked);
        CHECK_NOT_NULL(neverInitialized);
        if (graph.items.size() != 5 || tracked == nullptr || neverInitialized == nullptr)
            return;
        // Its vtable and static storage exist; its static constructor has
        // not run.
        CHECK_NOT_NULL(mono_class_vtable(ProbeRuntime().domain, neverInitialized));
        MonoObject* const root = graph.items[0];

        FoundObjects fromRoot;
        void* state = mono_ozmar_liveness_calculation_begin(tracked, 5, &FoundObjects::Receive, &fromRoot, nullptr, nullptr);
        CHECK_NOT_NULL(state);
        CHECK(mono_ozmar_gc_is_disabled());
        mono_ozmar_liveness_calculation_from_root(root, state);
        mono_ozmar_liveness_calculation_end(state);
        CHECK(!mono_ozmar_gc_is_disabled());
        CHECK_EQUAL("A B C", fromRoot.Sorted());

        FoundObjects fromBoth;
        state = mono_ozmar_liveness_calculation_begin(tracked, 5, &FoundObjects::Receive, &fromBoth, nullptr, nullptr);
        mono_ozmar_liveness_calculation_from_root(root, state);
        mono_ozmar_liveness_calculation_from_statics(state);
        mono_ozmar_liveness_finalize(state);
        CHECK_EQUAL(1, fromBoth.batches);
        mono_ozmar_liveness_calculation_end(state);
        CHECK_EQUAL(1, fromBoth.batches);
        CHECK_EQUAL("A B C D", fromBoth.Sorted());

        MonoObject* const runs = CallStatic("LivenessGraph", "ConstructorRuns");
        CHECK_NOT_NULL(runs);
        if (runs != nullptr)
            CHECK_EQUAL(0, *static_cast<int*>(mono_object_unbox(runs)));
    }

    // Without a filter every reachable object is reported.
    TEST(Liveness_WithoutAFilter_ReportsEveryReachableObject_InBatches)
    {
        CallStatic("LivenessGraph", "BuildMany");
        CountedObjects counted;
        void* const state = mono_ozmar_liveness_calculation_begin(nullptr, 1, &CountedObjects::Receive, &counted, nullptr, nullptr);
        CHECK_NOT_NULL(state);
        mono_ozmar_liveness_calculation_from_statics(state);
        mono_ozmar_liveness_calculation_end(state);
        CHECK(counted.batches >= 5);
        CHECK(counted.count >= 301);
    }

    TEST(MemorySnapshot_DescribesAnEmptyHeap)
    {
        void* const snapshot = mono_ozmar_capture_memory_snapshot();
        CHECK_NOT_NULL(snapshot);
        if (snapshot != nullptr)
            CHECK_EQUAL(0u, *static_cast<const uint32_t*>(snapshot));
        mono_ozmar_free_captured_memory_snapshot(snapshot);
    }

    // The engine's own assemblies load beside the probe: the initialiser and
    // the managed-code check run, the classes keep their family, and the
    // engine object's address is the first word after the object header.
    TEST(EngineAssemblies_Load_RunTheirStartUpMethods_AndPutTheNativeAddressFirst)
    {
        const StartedMonoRuntime& runtime = ProbeRuntime();
        MonoAssembly* const coreAssembly = mono_domain_assembly_open(runtime.domain, ENGINE_MANAGED_FOLDER "/OzmarEngine.CoreModule.dll");
        MonoAssembly* const engineAssembly = mono_domain_assembly_open(runtime.domain, ENGINE_MANAGED_FOLDER "/OzmarEngine.dll");
        CHECK_NOT_NULL(coreAssembly);
        CHECK_NOT_NULL(engineAssembly);
        if (coreAssembly == nullptr || engineAssembly == nullptr)
            return;
        MonoImage* const core = mono_assembly_get_image(coreAssembly);
        MonoImage* const engine = mono_assembly_get_image(engineAssembly);

        auto callStatic = [](MonoImage* image, const char* className, const char* methodName, MonoObject** exception) -> MonoObject* {
            MonoClass* const klass = mono_class_from_name(image, "OzmarEngine", className);
            MonoMethod* const method = klass != nullptr ? mono_class_get_method_from_name(klass, methodName, 0) : nullptr;
            return method != nullptr ? mono_runtime_invoke(method, nullptr, nullptr, exception) : nullptr;
        };
        MonoObject* exception = nullptr;
        MonoClass* const initializer = mono_class_from_name(engine, "OzmarEngine", "ClassLibraryInitializer");
        CHECK_NOT_NULL(initializer != nullptr ? mono_class_get_method_from_name(initializer, "Init", 0) : nullptr);
        callStatic(engine, "ClassLibraryInitializer", "Init", &exception);
        CHECK_NULL(exception);
        MonoObject* const working = callStatic(core, "ScriptingUtility", "IsManagedCodeWorking", &exception);
        CHECK_NULL(exception);
        CHECK(working != nullptr && *static_cast<const uint8_t*>(mono_object_unbox(working)) != 0);

        struct Family
        {
            const char* name;
            const char* parent;
        };
        const Family families[] = {
            { "Object", "Object" }, // System.Object
            { "Component", "Object" },
            { "Behaviour", "Component" },
            { "MonoBehaviour", "Behaviour" },
            { "ScriptableObject", "Object" },
            { "GameObject", "Object" },
            { "Transform", "Component" },
            { "Camera", "Behaviour" },
            { "Coroutine", "YieldInstruction" },
            { "WaitForSeconds", "YieldInstruction" },
            { "WaitForEndOfFrame", "YieldInstruction" },
            { "WaitForFixedUpdate", "YieldInstruction" },
            { "AsyncOperation", "YieldInstruction" },
            { "StackTraceUtility", "Object" },
            { "SetupCoroutine", "Object" },
            { "UnhandledExceptionHandler", "Object" },
            { "OzmarSynchronizationContext", "SynchronizationContext" },
        };
        for (const Family& family : families)
        {
            MonoClass* const klass = mono_class_from_name(core, "OzmarEngine", family.name);
            MonoClass* const parent = klass != nullptr ? mono_class_get_parent(klass) : nullptr;
            CHECK_EQUAL(std::string(family.name) + " < " + family.parent, std::string(family.name) + " < " + (parent != nullptr ? mono_class_get_name(parent) : "(none)"));
        }

        MonoClass* const object = mono_class_from_name(core, "OzmarEngine", "Object");
        void* iterator = nullptr;
        MonoClassField* const first = object != nullptr ? mono_class_get_fields(object, &iterator) : nullptr;
        CHECK_NOT_NULL(first);
        if (first != nullptr)
        {
            CHECK_EQUAL(std::string("m_CachedPtr"), mono_field_get_name(first));
            CHECK_EQUAL(2 * sizeof(void*), static_cast<size_t>(mono_field_get_offset(first)));
        }
    }
}
