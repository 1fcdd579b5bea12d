// A rect transform tells scripts to reapply what drives its properties: the
// managed RectTransform's handlers get the component's own script object,
// on every call the rect transform makes, and a handler that throws is
// logged without stopping the engine.
#include "Runtime/Transform/RectTransform.h"

#include "Generated/CoreScriptingClasses.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Mono/ScriptServicesTestFixture.h"
#include "Runtime/Scripting/ScriptingApiMethods.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Testing/Testing.h"

#include <string>

using ScriptServicesTesting::ScriptServicesFixture;

namespace
{
    struct DrivenFixture : ScriptServicesFixture
    {
        DrivenFixture()
        {
            if (!classes.loaded)
                return;
            GetCoreScriptingClasses();
            handlers = Class("DrivenProperties");
            Call("Install");
            Call("Throw", false);
        }

        ~DrivenFixture() { Call("Throw", false); }

        MonoObject* Call(const char* name)
        {
            ScriptingMethodPtr method = handlers != nullptr ? scripting_class_get_method_from_name(handlers, name, 0) : nullptr;
            MonoObject* thrown = nullptr;
            MonoObject* result = method != nullptr ? mono_runtime_invoke(method, nullptr, nullptr, &thrown) : nullptr;
            CHECK(method != nullptr && thrown == nullptr);
            return result;
        }

        void Call(const char* name, bool argument)
        {
            ScriptingMethodPtr method = handlers != nullptr ? scripting_class_get_method_from_name(handlers, name, 1) : nullptr;
            void* arguments[] = { &argument };
            MonoObject* thrown = nullptr;
            if (method != nullptr)
                mono_runtime_invoke(method, nullptr, arguments, &thrown);
            CHECK(method != nullptr && thrown == nullptr);
        }

        UI::RectTransform* MakeRect(const char* name)
        {
            GameObject* gameObject = CreateGameObject(core::string(name), "RectTransform", nullptr);
            madeIDs.push_back(gameObject->GetInstanceID());
            return gameObject->QueryComponent<UI::RectTransform>();
        }

        // The native object of the script object the handler got last.
        Object* LastDriven() { return Scripting::GetCachedPtrFromScriptingWrapper(ScriptingObjectPtr(Call("Last"))); }

        ScriptingClassPtr handlers = nullptr;
    };
}

INTEGRATION_TEST_SUITE(RectTransformScripts)
{
    TEST_FIXTURE(DrivenFixture, SendReapplyDrivenProperties_ReachesTheHandlersWithTheComponentsScriptObject)
    {
        CHECK(classes.loaded && handlers != nullptr);
        UI::RectTransform* rect = MakeRect("Driven");
        CHECK_NOT_NULL(rect);
        if (rect == nullptr)
            return;
        Take();
        rect->SendReapplyDrivenProperties();
        CHECK_EQUAL("Reapply", Take());
        CHECK(LastDriven() == rect);

        // A load's awakening reapplies too.
        UI::RectTransform* other = MakeRect("Other");
        Take();
        other->AwakeFromLoad(kDefaultAwakeFromLoad);
        CHECK_EQUAL("Reapply", Take());
        CHECK(LastDriven() == other);
    }

    TEST_FIXTURE(DrivenFixture, AHandlerThatThrows_IsLogged_AndTheCallReturns)
    {
        CHECK(classes.loaded && handlers != nullptr);
        UI::RectTransform* rect = MakeRect("Driven");
        Take();
        Call("Throw", true);
        int logged = 0;
        {
            ScopedLogEntryCapture console;
            rect->SendReapplyDrivenProperties();
            logged = console.Count("thrown on reapply");
        }
        CHECK_EQUAL(1, logged);
        CHECK_EQUAL("Reapply", Take());
    }
}
