// The managed reference of a host over the real runtime: instances created
// from a class (constructor run, wrapper of the host) or adopted, released,
// the failure messages, class names, method calls, the host lookup and the
// back-up before a domain reload.

#include "Runtime/Scripting/ManagedReference/SerializableManagedRef.h"

#include "Runtime/BaseClasses/ExecutionRestrictions.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationTestSupport.h"
#include "Runtime/Scripting/LogRecordRecorder.h"
#include "Runtime/Scripting/ManagedReference/ScriptHostTestObject.h"
#include "Runtime/Scripting/ManagedReference/SerializableManagedRefsUtilities.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ThreadAndSerializationSafeCheck.h"
#include "Runtime/Testing/TestFixtures.h"
#include "Runtime/Testing/Testing.h"

#include <string>

using namespace SerializationTesting;
using ManagedReferenceTestTypes::ScopedWorldPlaying;
using ManagedReferenceTestTypes::ScriptHostTestObject;

namespace
{
    const char* const kHostNamespace = "SerializationFixtures.Hosts";

    ScriptingClassPtr HostClass(const char* name)
    {
        ScriptingImagePtr image = FixtureImage();
        return image != nullptr ? scripting_class_from_name(image, kHostNamespace, name) : nullptr;
    }

    // Hosts go before the runtime manager: their caches are released first.
    struct HostFixture
    {
        ScopedSerializationScripts scripts;
        TestFixtureBase objects;

        ScriptHostTestObject* NewHost() { return objects.NewTestObject<ScriptHostTestObject>(); }

        // A registered script asset made for the class, destroyed at tear-down.
        MonoScript* NewScript(ScriptingClassPtr klass)
        {
            MonoScript* script = CreateMonoScriptFromScriptingType(klass);
            if (script != nullptr)
                objects.TrackForCleanup(script);
            return script;
        }
    };

    // Records of the level with the text, exactly.
    size_t CountRecords(const ScopedLogRecordRecorder& recorder, LogType type, const std::string& text)
    {
        size_t count = 0;
        for (const RecordedLogEntry& entry : recorder.Records())
            count += entry.type == type && entry.message == text ? 1 : 0;
        return count;
    }
}

UNIT_TEST_SUITE(SerializableManagedRef)
{
    TEST_FIXTURE(HostFixture, NewReference_HasNoScriptNoCacheNoInstance)
    {
        ScriptHostTestObject* host = NewHost();
        const SerializableManagedRef& reference = host->reference;
        CHECK_EQUAL(0, reference.GetScript().GetInstanceID());
        CHECK_NULL(reference.GetScriptCache());
        CHECK_NULL(reference.GetClass());
        CHECK_EQUAL(int(kScriptTypeNotInitialized), int(reference.GetScriptType()));
        CHECK_EQUAL(0, reference.GetExecutionOrder());
        CHECK(host->reference.IsNull(host));
        CHECK(!host->reference.GeneratedTypeTreeIsCachable(host));
        CHECK_EQUAL("", reference.GetScriptClassName());
        CHECK_EQUAL("", reference.GetScriptFullClassName());
        CHECK_EQUAL("N/A", host->reference.FormatScriptTypeError());
        CHECK(host->reference.WillBeDestroyed(host));
        CHECK(host->reference.CanAssignScript(host, PPtr<MonoScript>()));
        CHECK_EQUAL(0, host->reference.GetTransferMask(host));
    }

    TEST_FIXTURE(HostFixture, SetClass_CreatesTheInstanceWithItsConstructor_AsTheHostsWrapper)
    {
        if (!scripts.loaded)
            return;
        ScriptingClassPtr probe = HostClass("Probe");
        CHECK_NOT_NULL(probe);
        ScriptHostTestObject* host = NewHost();
        host->reference.SetClass(host, probe, ScriptingObjectPtr());

        ScriptingObjectPtr instance = host->reference.GetInstance(host);
        CHECK(!instance.IsNull());
        CHECK(host->reference.IsNotNull(host));
        CHECK(SameReference(instance, host->GetCachedScriptingObject()));
        CHECK(scripting_object_get_class(instance) == probe);
        CHECK_EQUAL(7, ReadField<int32_t>(instance, "a"));
        CHECK_EQUAL(host->GetInstanceID(), Scripting::GetInstanceIDFor(instance));
        CHECK(host->reference.GetClass() == probe);
        CHECK_EQUAL(int(kScriptTypeMonoBehaviourDerived), int(host->reference.GetScriptType()));
        CHECK(host->reference.GeneratedTypeTreeIsCachable(host));
        CHECK_EQUAL("Probe", host->reference.GetScriptClassName());
        CHECK_EQUAL("SerializationFixtures.Hosts.Probe", host->reference.GetScriptFullClassName());
        CHECK_EQUAL("SerializationFixtures.Hosts.Probe", host->reference.GetDisplayName(host));
        // No script asset: the script stays unset.
        CHECK_EQUAL(0, host->reference.GetScript().GetInstanceID());
    }

    TEST_FIXTURE(HostFixture, SetClass_WithAnInstance_AdoptsIt_WithoutRunningItsConstructor)
    {
        if (!scripts.loaded)
            return;
        ScriptingClassPtr probe = HostClass("Probe");
        ScriptingObjectPtr given = scripting_object_new(probe);
        ScopedHandle root(given, false);
        ScriptHostTestObject* host = NewHost();
        host->reference.SetClass(host, probe, given);
        CHECK(SameReference(given, host->reference.GetInstance(host)));
        CHECK_EQUAL(0, ReadField<int32_t>(given, "a"));
        CHECK_EQUAL(host->GetInstanceID(), Scripting::GetInstanceIDFor(given));
    }

    TEST_FIXTURE(HostFixture, SetClassAgain_ReleasesTheOldInstance_AndCreatesANewOne)
    {
        if (!scripts.loaded)
            return;
        ScriptHostTestObject* host = NewHost();
        host->reference.SetClass(host, HostClass("Probe"), ScriptingObjectPtr());
        ScriptingObjectPtr first = host->reference.GetInstance(host);
        ScopedHandle root(first, false);
        host->reference.SetClass(host, GlobalFixtureClass("GlobalProbe"), ScriptingObjectPtr());
        ScriptingObjectPtr second = host->reference.GetInstance(host);
        CHECK(!second.IsNull() && !SameReference(first, second));
        // The old wrapper no longer points at the host.
        CHECK_EQUAL(0, Scripting::GetInstanceIDFor(first));
        CHECK_EQUAL("GlobalProbe", host->reference.GetScriptFullClassName());
        CHECK_EQUAL("GlobalProbe", host->reference.GetScriptClassName());
    }

    TEST_FIXTURE(HostFixture, ReleaseMonoInstance_DropsTheInstanceAndTheCache)
    {
        if (!scripts.loaded)
            return;
        ScriptHostTestObject* host = NewHost();
        host->reference.SetClass(host, HostClass("Probe"), ScriptingObjectPtr());
        ScriptingObjectPtr instance = host->reference.GetInstance(host);
        ScopedHandle root(instance, false);
        host->reference.ReleaseMonoInstance(host);
        CHECK(host->reference.IsNull(host));
        CHECK_NULL(host->reference.GetScriptCache());
        CHECK_NULL(host->reference.GetClass());
        CHECK_EQUAL(0, Scripting::GetInstanceIDFor(instance));
        // Releasing again is harmless.
        host->reference.ReleaseMonoInstance(host);
        CHECK(host->reference.IsNull(host));
    }

    TEST_FIXTURE(HostFixture, SetClassNull_LogsTheMissingType_AndMakesNoInstance)
    {
        ScriptHostTestObject* host = NewHost();
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Instance couldn't be created because type was null.");
        ScopedLogRecordRecorder recorder;
        host->reference.SetClass(host, nullptr, ScriptingObjectPtr());
        CHECK(host->reference.IsNull(host));
        CHECK_NULL(host->reference.GetScriptCache());
        CHECK_EQUAL(1u, recorder.Records().size());
        if (recorder.Records().size() == 1)
        {
            CHECK_EQUAL(uint32_t(kError), recorder.Records()[0].mode);
            CHECK_EQUAL(0, recorder.Records()[0].instanceID);
        }
    }

    TEST_FIXTURE(HostFixture, InvalidScriptType_WarnsNotApplicable_WithTheHost_OnlyWhilePlaying)
    {
        if (!scripts.loaded)
            return;
        ScriptingClassPtr abstractProbe = HostClass("AbstractProbe");
        CHECK_NOT_NULL(abstractProbe);
        {
            ScopedWorldPlaying notPlaying(false);
            ScopedLogRecordRecorder recorder;
            ScriptHostTestObject* host = NewHost();
            host->reference.SetClass(host, abstractProbe, ScriptingObjectPtr());
            CHECK(host->reference.IsNull(host));
            CHECK_EQUAL(int(kScriptTypeClassIsAbstract), int(host->reference.GetScriptType()));
            CHECK_EQUAL(0u, recorder.Records().size());
        }
        ScopedWorldPlaying playing(true);
        ExpectFailureTriggeredByTest(Testing::kExpectFailureWarning, "N/A");
        ScopedLogRecordRecorder recorder;
        ScriptHostTestObject* host = NewHost();
        host->reference.SetClass(host, abstractProbe, ScriptingObjectPtr());
        CHECK(host->reference.IsNull(host));
        CHECK_EQUAL(1u, CountRecords(recorder, LogType_Warning, "N/A"));
        if (recorder.Records().size() == 1)
        {
            CHECK_EQUAL(uint32_t(kScriptingWarning), recorder.Records()[0].mode);
            CHECK_EQUAL(host->GetInstanceID(), recorder.Records()[0].instanceID);
        }
    }

    TEST_FIXTURE(HostFixture, ThrowingConstructor_IsLoggedWithTheHost_AndTheInstanceStays)
    {
        if (!scripts.loaded)
            return;
        ScriptHostTestObject* host = NewHost();
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "InvalidOperationException: probe constructor failed");
        ScopedLogRecordRecorder recorder;
        host->reference.SetClass(host, HostClass("ThrowingProbe"), ScriptingObjectPtr());
        CHECK(host->reference.IsNotNull(host));
        CHECK_EQUAL(host->GetInstanceID(), Scripting::GetInstanceIDFor(host->reference.GetInstance(host)));
        CHECK_EQUAL(1u, recorder.Records().size());
        if (recorder.Records().size() == 1)
            CHECK_EQUAL(host->GetInstanceID(), recorder.Records()[0].instanceID);
        // The constructor's mark is cleared again.
        CHECK_NULL(ThreadAndSerializationSafeCheck::GetObjectConstructorBeingCalled());
    }

    TEST_FIXTURE(HostFixture, CallMethod_ByName_IsTrueEvenWhenItThrows_ByMethod_FalseWhenItThrows)
    {
        if (!scripts.loaded)
            return;
        ScriptHostTestObject* host = NewHost();
        host->reference.SetClass(host, HostClass("Probe"), ScriptingObjectPtr());
        ScriptingObjectPtr instance = host->reference.GetInstance(host);

        CHECK(host->reference.CallMethod(*host, "Touch"));
        CHECK_EQUAL(11, ReadField<int32_t>(instance, "a"));
        CHECK(!host->reference.CallMethod(*host, "NoSuchMethod"));

        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "InvalidOperationException: probe method failed");
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "InvalidOperationException: probe method failed");
        ScopedLogRecordRecorder recorder;
        CHECK(host->reference.CallMethod(*host, "Fail"));
        ScriptingMethodPtr fail = host->reference.FindMethod(host, "Fail");
        CHECK_NOT_NULL(fail);
        CHECK(!host->reference.CallMethod(*host, fail));
        CHECK_EQUAL(2u, recorder.Records().size());
        for (const RecordedLogEntry& entry : recorder.Records())
            CHECK_EQUAL(host->GetInstanceID(), entry.instanceID);
    }

    TEST_FIXTURE(HostFixture, FindMethod_WithoutAnInstance_IsNull)
    {
        ScriptHostTestObject* host = NewHost();
        CHECK_NULL(host->reference.FindMethod(host, "Touch"));
        CHECK(!host->reference.CallMethod(*host, "Touch"));
    }

    TEST_FIXTURE(HostFixture, GetManagedReference_OfAHost_IsItsReference_OfAnyOtherObject_IsNull)
    {
        ScriptHostTestObject* host = NewHost();
        CHECK(IManagedObjectHost::GetManagedReference(host) == &host->reference);
        CHECK_NULL(IManagedObjectHost::GetManagedReference(nullptr));
        if (scripts.manager != nullptr)
            CHECK_NULL(IManagedObjectHost::GetManagedReference(scripts.manager));
    }

    TEST_FIXTURE(HostFixture, BackupAndDeflateAll_WithoutHosts_LeavesNoSavedObjects)
    {
        DomainReloadingData data;
        data.savedObjects.push_back(DomainReloadingData::SavedObject { 5, nullptr });
        SerializableManagedRefsUtilities::BackupAndDeflateAll(data);
        CHECK_EQUAL(0u, data.savedObjects.size());
    }

    TEST_FIXTURE(HostFixture, BackupAndDeflateAll_ReleasesEveryHost_AndListsThemInRegistryOrder)
    {
        if (!scripts.loaded)
            return;
        ScriptHostTestObject* first = NewHost();
        ScriptHostTestObject* second = NewHost();
        first->reference.SetClass(first, HostClass("Probe"), ScriptingObjectPtr());
        second->reference.SetClass(second, HostClass("Probe"), ScriptingObjectPtr());

        DomainReloadingData data;
        data.reloading = false;
        SerializableManagedRefsUtilities::BackupAndDeflateAll(data);

        CHECK(first->reference.IsNull(first));
        CHECK(second->reference.IsNull(second));
        CHECK_EQUAL(0, first->deflatedWith);
        CHECK_EQUAL(0, second->deflatedWith);
        dynamic_array<int> registry(kMemTempAlloc);
        Object::GetAllInstanceIDs(registry);
        std::vector<int> expected;
        for (int instanceID : registry)
        {
            if (instanceID == first->GetInstanceID() || instanceID == second->GetInstanceID())
                expected.push_back(instanceID);
        }
        CHECK_EQUAL(2u, data.savedObjects.size());
        if (data.savedObjects.size() == 2 && expected.size() == 2)
        {
            for (size_t i = 0; i < 2; ++i)
            {
                CHECK_EQUAL(expected[i], data.savedObjects[i].instanceID);
                ScriptHostTestObject* host = expected[i] == first->GetInstanceID() ? first : second;
                CHECK(data.savedObjects[i].host == static_cast<IManagedObjectHost*>(host));
            }
        }
    }

    TEST_FIXTURE(HostFixture, SetScript_OfALiveScript_CreatesItsInstance_SameScriptKeepsIt_ZeroReleasesIt)
    {
        if (!scripts.loaded)
            return;
        MonoScript* script = NewScript(HostClass("Probe"));
        CHECK_NOT_NULL(script);
        if (script == nullptr)
            return;
        ScriptHostTestObject* host = NewHost();
        host->reference.SetScript(host, PPtr<MonoScript>(script), ScriptingObjectPtr());
        ScriptingObjectPtr instance = host->reference.GetInstance(host);
        CHECK(!instance.IsNull());
        CHECK(scripting_object_get_class(instance) == HostClass("Probe"));
        CHECK_EQUAL(7, ReadField<int32_t>(instance, "a"));
        CHECK_EQUAL(script->GetInstanceID(), host->reference.GetScript().GetInstanceID());
        CHECK(host->reference.GetScriptCache() == script->GetScriptCache());
        CHECK_EQUAL("Probe", host->reference.GetScriptClassName());
        CHECK_EQUAL("SerializationFixtures.Hosts.Probe", host->reference.GetScriptFullClassName());
        CHECK_EQUAL(0, host->reference.rebuildWarnings);

        WriteField<int32_t>(instance, "a", 3);
        host->reference.SetScript(host, PPtr<MonoScript>(script), ScriptingObjectPtr());
        CHECK_EQUAL(1, host->reference.rebuildWarnings);
        CHECK(SameReference(instance, host->reference.GetInstance(host)));
        CHECK_EQUAL(3, ReadField<int32_t>(instance, "a"));

        ScopedHandle root(instance, false);
        // No script is a missing script: while playing the host warns.
        ScopedWorldPlaying playing(true);
        ExpectFailureTriggeredByTest(Testing::kExpectFailureWarning, "N/A");
        host->reference.SetScript(host, PPtr<MonoScript>(), ScriptingObjectPtr());
        CHECK(host->reference.IsNull(host));
        CHECK_EQUAL(0, host->reference.GetScript().GetInstanceID());
        CHECK_EQUAL(0, Scripting::GetInstanceIDFor(instance));
        CHECK_NULL(host->reference.GetClass());
    }

    TEST_FIXTURE(HostFixture, SetClass_OfAClassWithARuntimeScript_TakesTheScript)
    {
        if (!scripts.loaded)
            return;
        MonoScript* script = NewScript(HostClass("Probe"));
        CHECK_NOT_NULL(script);
        if (script == nullptr)
            return;
        ScriptHostTestObject* host = NewHost();
        host->reference.SetClass(host, HostClass("Probe"), ScriptingObjectPtr());
        CHECK_EQUAL(script->GetInstanceID(), host->reference.GetScript().GetInstanceID());
        CHECK(host->reference.IsNotNull(host));

        // A clone's reference takes the script, not the instance.
        ScriptHostTestObject* clone = NewHost();
        clone->reference.SetScriptingDataFrom(clone, host->reference);
        CHECK_EQUAL(script->GetInstanceID(), clone->reference.GetScript().GetInstanceID());
        CHECK(clone->reference.IsNotNull(clone));
        CHECK(!SameReference(host->reference.GetInstance(host), clone->reference.GetInstance(clone)));
    }

    TEST_FIXTURE(HostFixture, AbstractScript_ThroughSetClass_LogsTheAbstractClass_ThroughSetScript_WarnsNotApplicableWhilePlaying)
    {
        if (!scripts.loaded)
            return;
        ScriptingClassPtr abstractProbe = HostClass("AbstractProbe");
        MonoScript* script = NewScript(abstractProbe);
        CHECK_NOT_NULL(script);
        if (script == nullptr)
            return;
        {
            ScopedWorldPlaying notPlaying(false);
            ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Can not create instance of abstract class 'AbstractProbe'.");
            ScopedLogRecordRecorder recorder;
            ScriptHostTestObject* host = NewHost();
            host->reference.SetClass(host, abstractProbe, ScriptingObjectPtr());
            CHECK(host->reference.IsNull(host));
            CHECK_EQUAL(0, host->reference.GetScript().GetInstanceID());
            CHECK_EQUAL(1u, CountRecords(recorder, LogType_Error, "Can not create instance of abstract class 'AbstractProbe'."));
        }
        ScopedWorldPlaying playing(true);
        ExpectFailureTriggeredByTest(Testing::kExpectFailureWarning, "N/A");
        ScopedLogRecordRecorder recorder;
        ScriptHostTestObject* host = NewHost();
        host->reference.SetScript(host, PPtr<MonoScript>(script), ScriptingObjectPtr());
        CHECK(host->reference.IsNull(host));
        CHECK_EQUAL(script->GetInstanceID(), host->reference.GetScript().GetInstanceID());
        CHECK_EQUAL(1u, CountRecords(recorder, LogType_Warning, "N/A"));
    }

    TEST_FIXTURE(HostFixture, SetScript_OfAnObjectThatIsNoScript_GivesNoClass)
    {
        if (!scripts.loaded)
            return;
        ScriptHostTestObject* host = NewHost();
        host->reference.SetClass(host, HostClass("Probe"), ScriptingObjectPtr());
        ScriptHostTestObject* notAScript = NewHost();
        ScopedWorldPlaying notPlaying(false);
        host->reference.SetScript(host, PPtr<MonoScript>(notAScript->GetInstanceID()), ScriptingObjectPtr());
        CHECK(host->reference.IsNull(host));
        CHECK_NULL(host->reference.GetClass());
        CHECK_EQUAL("", host->reference.GetScriptClassName());
    }
}
