// The script component's managed reference on the real runtime: which
// scripts a behaviour accepts, the texts of broken scripts, the missing
// script warning, the rebuild that keeps the behaviour in its managers, and
// the animation binding of the enabled flag through a recording animation
// module.
#include "Runtime/Mono/ManagedMonoBehaviourRef.h"

#include "Runtime/BaseClasses/ExecutionRestrictions.h"
#include "Modules/Animation/BoundCurve.h"
#include "Modules/Animation/GenericBinding.h"
#include "Runtime/Interfaces/IAnimation.h"
#include "Runtime/Mono/MonoBehaviourPropertyBinding.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptServicesTestFixture.h"
#include "Runtime/Scripting/LogRecordRecorder.h"
#include "Runtime/Testing/Testing.h"

#include <string>

using ScriptServicesTesting::ScriptServicesFixture;

namespace
{
    struct ScopedWorldPlaying
    {
        explicit ScopedWorldPlaying(bool playing) : saved(IsWorldPlaying()) { SetIsWorldPlaying(playing); }
        ~ScopedWorldPlaying() { SetIsWorldPlaying(saved); }
        bool saved;
    };

    size_t CountMessages(const ScopedLogRecordRecorder& log, LogType type, const std::string& message)
    {
        size_t count = 0;
        for (const RecordedLogEntry& entry : log.Records())
            count += entry.type == type && entry.message == message ? 1 : 0;
        return count;
    }

    // The module's registrations, kept for the test; installed only here.
    class RecordingAnimation : public IAnimation
    {
    public:
        void RegisterIAnimationBinding(const Ozmar::Type* t, int customType, IAnimationBinding* b) override
        {
            type = t;
            customBindingType = customType;
            binding = b;
            ++registrations;
        }

        const Ozmar::Type* type = nullptr;
        int customBindingType = -1;
        IAnimationBinding* binding = nullptr;
        int registrations = 0;
    };

    struct ScopedAnimationModule
    {
        ScopedAnimationModule() : previous(GetIAnimation()) { SetIAnimation(&module); }
        ~ScopedAnimationModule() { SetIAnimation(previous); }
        IAnimation* previous;
        RecordingAnimation module;
    };

    // Script assets for the fixture's classes, destroyed at the end.
    struct BehaviourReferenceFixture : ScriptServicesFixture
    {
        ~BehaviourReferenceFixture()
        {
            for (MonoScript* script : scripts)
                DestroySingleObject(script);
        }

        MonoScript* Script(const char* className, const char* nameSpace = "ScriptServicesFixture")
        {
            MonoScript* script = CreateMonoScriptFromScriptingType(Class(className, nameSpace));
            if (script != nullptr)
                scripts.push_back(script);
            return script;
        }

        std::vector<MonoScript*> scripts;
    };
}

INTEGRATION_TEST_SUITE(ManagedMonoBehaviourRef)
{
    TEST_FIXTURE(BehaviourReferenceFixture, CanAssignScript_RefusesScriptObjectScriptsOnComponents_AndComponentScriptsOnScriptObjects)
    {
        CHECK(classes.loaded && image != nullptr);
        ScopedWorldPlaying notPlaying(false);
        MonoScript* component = Script("Ordered");
        MonoScript* data = Script("Data");
        MonoScript* abstractClass = Script("C", "N");
        CHECK(component != nullptr && data != nullptr && abstractClass != nullptr);
        if (component == nullptr || data == nullptr || abstractClass == nullptr)
            return;
        MonoBehaviour* onGameObject = AddScript(*NewGameObject("Holder"), "Enabling");
        MonoBehaviour* scriptObject = NewScriptObject("Data");
        MonoBehaviour* fresh = NewScriptObject("NoSuchClass");
        CHECK(scriptObject->IsScriptableObject());

        struct Case
        {
            const char* what;
            MonoBehaviour* behaviour;
            MonoScript* script;
            bool expected;
        };
        const Case cases[] = {
            { "a script-object script on a component", onGameObject, data, false },
            { "a component script on a component", onGameObject, component, true },
            { "an abstract class's script on a component", onGameObject, abstractClass, true },
            { "no script on a component", onGameObject, nullptr, true },
            { "a component script on a script object", scriptObject, component, false },
            { "a script-object script on a script object", scriptObject, data, true },
            { "a component script on a behaviour with no script yet", fresh, component, true },
        };
        for (const Case& testCase : cases)
            CHECK_EQUAL(testCase.expected, testCase.behaviour->GetMonoReference().CanAssignScript(testCase.behaviour, PPtr<MonoScript>(testCase.script)));
        CHECK(onGameObject->GetMonoReference().CanAssignScript(onGameObject, PPtr<MonoScript>(987654321)));

        CHECK(CanAssignScriptTypeToMonoBehaviour(kScriptTypeClassIsAbstract));
        CHECK(!CanAssignScriptTypeToMonoBehaviour(kScriptTypeEditorScriptableObjectDerived));
        CHECK(CanAssignScriptTypeToScriptableObject(kScriptTypeEditorScriptableObjectDerived));
        CHECK(!CanAssignScriptTypeToScriptableObject(kScriptTypeMonoBehaviourDerived));
    }

    TEST_FIXTURE(BehaviourReferenceFixture, AnAbstractClass_GivesTheAbstractText_AndOnlyValidScriptTypesAreCompatible)
    {
        CHECK(classes.loaded);
        ScopedWorldPlaying notPlaying(false);
        MonoBehaviour* behaviour = AddScriptOfClass(*NewGameObject("Holder"), Class("C", "N"));
        ManagedMonoBehaviourRef& reference = behaviour->GetMonoReference();
        CHECK_EQUAL(int(kScriptTypeClassIsAbstract), int(reference.GetScriptType()));
        CHECK_EQUAL("The class named 'N.C' is abstract. The script class can't be abstract!", std::string(reference.FormatScriptTypeError().c_str()));
        CHECK(!behaviour->HasInstance());

        MonoScript* abstractClass = Script("C", "N");
        MonoScript* data = Script("Data");
        MonoScript* plain = Script("Plain");
        CHECK(abstractClass != nullptr && data != nullptr && plain != nullptr);
        if (abstractClass == nullptr || data == nullptr || plain == nullptr)
            return;
        const char kAbstract[] = "Can not create instance of abstract class 'C'.";
        const char kPlain[] = "Instance of Plain couldn't be created. The the script class needs to derive from ScriptableObject.";
        ScopedLogRecordRecorder log;
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, kAbstract);
        CHECK(!reference.IsManagedClassCompatible(abstractClass, Class("C", "N")));
        CHECK(reference.IsManagedClassCompatible(data, Class("Data")));
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, kPlain);
        CHECK(!reference.IsManagedClassCompatible(plain, Class("Plain")));
        CHECK_EQUAL(1u, CountMessages(log, LogType_Error, kAbstract));
        CHECK_EQUAL(1u, CountMessages(log, LogType_Error, kPlain));
    }

    TEST_FIXTURE(BehaviourReferenceFixture, MissingScriptWarning_NamesTheGameObject_OnlyWhilePlaying)
    {
        CHECK(classes.loaded);
        MonoBehaviour* behaviour = AddScriptOfClass(*NewGameObject("Gun"), nullptr);
        MonoBehaviour* scriptObject = NewScriptObject("NoSuchClass");
        const std::string onGun = "The referenced script on this Behaviour (Game Object 'Gun') is missing!";
        const std::string onNothing = "The referenced script on this Behaviour (Game Object '<null>') is missing!";
        ScopedLogRecordRecorder log;
        {
            ScopedWorldPlaying notPlaying(false);
            behaviour->GetMonoReference().DoScriptRebuildWarning(behaviour);
        }
        CHECK(log.Records().empty());
        ScopedWorldPlaying playing(true);
        ExpectFailureTriggeredByTest(Testing::kExpectFailureWarning, onGun.c_str());
        behaviour->GetMonoReference().DoScriptRebuildWarning(behaviour);
        ExpectFailureTriggeredByTest(Testing::kExpectFailureWarning, onNothing.c_str());
        scriptObject->GetMonoReference().DoScriptRebuildWarning(scriptObject);
        CHECK_EQUAL(1u, CountMessages(log, LogType_Warning, onGun));
        CHECK_EQUAL(1u, CountMessages(log, LogType_Warning, onNothing));
        for (const RecordedLogEntry& entry : log.Records())
        {
            if (entry.message == onGun)
                CHECK_EQUAL(behaviour->GetInstanceID(), entry.instanceID);
        }
        MonoBehaviour* withScript = AddScript(*NewGameObject("Holder"), "Enabling");
        withScript->GetMonoReference().DoScriptRebuildWarning(withScript);
        CHECK_EQUAL(2u, log.Records().size());
    }

    TEST_FIXTURE(BehaviourReferenceFixture, Rebuild_OfAnEnabledBehaviourBracketsTheNewInstance_OfADisabledOneCallsNothing)
    {
        CHECK(classes.loaded);
        MonoBehaviour* enabled = AddScript(*NewGameObject("Enabled"), "Enabling");
        CHECK_EQUAL("OnEnable", Take());
        enabled->GetMonoReference().SetClass(enabled, Class("OtherEnabling"), ScriptingObjectPtr());
        CHECK_EQUAL("OnDisable OtherOnEnable", Take());
        CHECK(enabled->IsAddedToManager());

        MonoBehaviour* disabled = AddScript(*NewGameObject("Disabled"), "Enabling", false);
        CHECK_EQUAL("", Take());
        disabled->GetMonoReference().SetClass(disabled, Class("OtherEnabling"), ScriptingObjectPtr());
        CHECK_EQUAL("", Take());
        CHECK(!disabled->IsAddedToManager());
        CHECK(disabled->HasInstance());
        disabled->SetEnabled(true);
        CHECK_EQUAL("OtherOnEnable", Take());
    }

    TEST_FIXTURE(ScriptServicesFixture, EnabledCurve_IsBoundOnlyForFloatCurvesOfmEnabled_AndSwitchesAtAThousandth)
    {
        CHECK(classes.loaded);
        ScopedAnimationModule animation;
        InitializeMonoBehaviourAnimationBindingInterface();
        CHECK_EQUAL(1, animation.module.registrations);
        CHECK(animation.module.type == TypeOf<MonoBehaviour>());
        CHECK_EQUAL(24, animation.module.customBindingType);
        IAnimationBinding* binding = animation.module.binding;
        CHECK(binding != nullptr);
        if (binding == nullptr)
            return;

        MonoBehaviour* behaviour = AddScript(*NewGameObject("Animated"), "Enabling");
        Take();
        GenericBinding record;
        record.attribute = 77;
        CHECK(binding->GenerateBinding(core::string("m_Enabled"), false, record));
        CHECK_EQUAL(77u, record.attribute);
        CHECK(!binding->GenerateBinding(core::string("m_Enabled"), true, record));
        CHECK(!binding->GenerateBinding(core::string("m_enabled"), false, record));
        BoundCurve curve;
        curve.targetObject = behaviour;
        CHECK(binding->BindValue(*behaviour, record, curve) == TypeOf<bool>());
        CHECK_EQUAL(1.0f, binding->GetFloatValue(curve));
        CHECK_EQUAL(0, binding->GetPPtrValue(curve));

        struct Case
        {
            float value;
            bool enabled;
        };
        const Case cases[] = { { 0.0005f, false }, { -0.5f, true }, { 0.0f, false }, { 0.002f, true }, { -0.0009f, false }, { 1.0f, true } };
        for (const Case& testCase : cases)
        {
            binding->SetFloatValue(curve, testCase.value);
            CHECK_EQUAL(testCase.enabled, behaviour->GetEnabled());
            CHECK_EQUAL(testCase.enabled ? 1.0f : 0.0f, binding->GetFloatValue(curve));
        }
        CHECK_EQUAL("OnDisable OnEnable OnDisable OnEnable OnDisable OnEnable", Take());
        binding->SetPPtrValue(curve, 5);
        CHECK(behaviour->GetEnabled());
        CleanupMonoBehaviourAnimationBindingInterface();
    }
}
