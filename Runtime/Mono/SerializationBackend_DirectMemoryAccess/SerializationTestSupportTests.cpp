// The serialization tests' support over the real runtime: the fixtures as a
// registered game script assembly, instances and fields by name, references
// kept through the write barrier across full collections, workers attached
// to the runtime, and the layer build a run names.
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationTestSupport.h"

#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Mono/MonoRuntimeFixture.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Testing/Testing.h"

#include <dlfcn.h>
#include <limits.h>
#include <link.h>
#include <stdlib.h>

#include <atomic>
#include <string>

using namespace SerializationTesting;

UNIT_TEST_SUITE(SerializationTestSupport)
{
    TEST(FixtureAssembly_IsAGameScriptAssembly_WithItsOwnIndex)
    {
        ScopedSerializationScripts scripts;
        CHECK(scripts.loaded);
        if (!scripts.loaded)
            return;
        ScriptingClassPtr holder = FixtureClass("PayloadHolder");
        CHECK_NOT_NULL(holder);
        CHECK_EQUAL(2, scripts.manager->GetAssemblyIndexFromImage(scripting_class_get_image(holder)));
        CHECK_EQUAL(16, scripts.manager->GetAssemblyType(2));
        CHECK_EQUAL(-1, scripts.manager->GetAssemblyIndexFromImage(scripting_get_corlib()));
        // The serializable bit only where [Serializable] is written.
        CHECK_EQUAL(0x2000u, scripting_class_get_flags(FixtureClass("Payload")) & 0x2000u);
        CHECK_EQUAL(0u, scripting_class_get_flags(holder) & 0x2000u);
        CHECK_NULL(FixtureClass("NoSuchClass"));
    }

    TEST(Fields_ByName_ReadWriteAndCompareReferences)
    {
        ScopedSerializationScripts scripts;
        if (!scripts.loaded)
            return;
        ScriptingObjectPtr payload = NewInstance(FixtureClass("Payload"));
        CHECK(!payload.IsNull());
        CHECK(WriteField<int32_t>(payload, "number", 41));
        CHECK_EQUAL(41, ReadField<int32_t>(payload, "number"));
        CHECK(!WriteField<int32_t>(payload, "missing", 1));
        CHECK_EQUAL("", ReadStringField(payload, "text"));
        CHECK(WriteStringField(payload, "text", "words"));
        CHECK_EQUAL("words", ReadStringField(payload, "text"));

        ScriptingObjectPtr holder = NewInstance(FixtureClass("PayloadHolder"));
        CHECK(ReadReferenceField(holder, "payload").IsNull());
        CHECK(WriteReferenceField(holder, "payload", payload));
        CHECK(SameReference(payload, ReadReferenceField(holder, "payload")));
        CHECK(!SameReference(NewInstance(FixtureClass("Payload")), ReadReferenceField(holder, "payload")));
        CHECK(SameReference(ScriptingObjectPtr(), ScriptingObjectPtr()));
    }

    TEST(ReferenceStoredThroughTheBarrier_WithNoContainingObject_SurvivesTwoFullCollections)
    {
        ScopedSerializationScripts scripts;
        if (!scripts.loaded)
            return;
        ScopedHandle root(NewInstance(FixtureClass("PayloadHolder")), false);
        ScriptingObjectPtr payload = NewInstance(FixtureClass("Payload"));
        WriteField<int32_t>(payload, "number", 1234);
        WriteStringField(payload, "text", "kept by the field");
        ScopedHandle watch(payload, true);
        CHECK(WriteReferenceField(root.Target(), "payload", payload));
        payload = nullptr;
        CollectAllGarbage();
        CollectAllGarbage();
        // Allocate between and after, so freed memory would be reused.
        for (int i = 0; i < 1000; ++i)
            NewInstance(FixtureClass("Payload"));
        CollectAllGarbage();

        payload = ReadReferenceField(root.Target(), "payload");
        CHECK(!payload.IsNull());
        CHECK(SameReference(payload, watch.Target()));
        CHECK_EQUAL(1234, ReadField<int32_t>(payload, "number"));
        CHECK_EQUAL("kept by the field", ReadStringField(payload, "text"));
    }

    // The second run of these suites names the layer built over the moving
    // collector; it must not quietly run over the default one.
    TEST(ARunNamingALayerBuild_StartsTheRuntimeOverThatBuild)
    {
        const char* named = getenv("OZMAR_TEST_MONO_LAYER_LIBRARY");
        if (named == nullptr || named[0] == '\0')
            return;
        void* layer = MonoLayerRuntime().layer;
        CHECK_NOT_NULL(layer);
        if (layer == nullptr)
            return;
        link_map* map = nullptr;
        CHECK_EQUAL(0, dlinfo(layer, RTLD_DI_LINKMAP, &map));
        char started[PATH_MAX];
        char expected[PATH_MAX];
        CHECK(map != nullptr && realpath(map->l_name, started) != nullptr);
        CHECK(realpath(named, expected) != nullptr);
        CHECK_EQUAL(std::string(expected), std::string(started));
    }

    TEST(Worker_AttachedToTheRuntime_MakesAndReadsInstances_AndSeesTheMainThreadsObjects)
    {
        ScopedSerializationScripts scripts;
        if (!scripts.loaded)
            return;
        ScriptingClassPtr payloadClass = FixtureClass("Payload");
        ScopedHandle shared(NewInstance(payloadClass), false);
        WriteField<int32_t>(shared.Target(), "number", 5);

        std::atomic<int> seen(0);
        std::atomic<int> made(0);
        std::atomic<bool> attached(false);
        RunOnAttachedWorker([&] {
            attached.store(mono_domain_get() != nullptr);
            seen.store(ReadField<int32_t>(shared.Target(), "number"));
            ScriptingObjectPtr own = NewInstance(payloadClass);
            WriteField<int32_t>(own, "number", 6);
            WriteStringField(own, "text", "from the worker");
            WriteReferenceField(NewInstance(FixtureClass("PayloadHolder")), "payload", own);
            made.store(ReadField<int32_t>(own, "number"));
            WriteField<int32_t>(shared.Target(), "number", 7);
        });
        CHECK(attached.load());
        CHECK_EQUAL(5, seen.load());
        CHECK_EQUAL(6, made.load());
        CHECK_EQUAL(7, ReadField<int32_t>(shared.Target(), "number"));
    }
}
