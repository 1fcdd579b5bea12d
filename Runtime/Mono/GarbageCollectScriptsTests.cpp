// The unused-asset collection through the managed heap on the real
// runtime: what a script component's field, a static field or a running
// coroutine's local holds stays loaded, and goes once let go; a script
// object on no game object lives only while something holds it; the memory
// profiler's lists see the same references. Every object alive before a
// test is kept, so a collection only weighs what the test made.
#include "Runtime/Misc/GarbageCollectSharedAssets.h"

#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Misc/CollectionTestSupport.h"
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Mono/ScriptServicesTestFixture.h"
#include "Runtime/Scripting/ScriptingApiMethods.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/TextAsset.h"
#include "Runtime/Testing/Testing.h"

#include <algorithm>
#include <string>
#include <vector>

using ScriptServicesTesting::ScriptServicesFixture;

namespace
{
    struct ScriptCollectionFixture : ScriptServicesFixture, KeepExistingObjects
    {
        static bool Alive(int instanceID) { return Object::LookUpInstanceID(instanceID) != nullptr; }

        static void Collect()
        {
            ScopedConsoleTextRecorder quiet;
            GarbageCollectSharedAssets(true, false);
        }

        int NewAsset()
        {
            return Make<TextAsset>(false)->GetInstanceID();
        }

        static MonoObject* Wrapper(int instanceID)
        {
            return Scripting::GetScriptingWrapperForInstanceID(instanceID).GetBackendPointer();
        }

        // A static method of CollectionStatics taking engine-object references.
        void CallStatics(const char* name, MonoObject* first)
        {
            void* arguments[] = { first };
            CallStatics(name, arguments, 1);
        }

        void CallStatics(const char* name, MonoObject* first, MonoObject* second)
        {
            void* arguments[] = { first, second };
            CallStatics(name, arguments, 2);
        }

        void CallStatics(const char* name, void** arguments, int count)
        {
            ScriptingClassPtr statics = Class("CollectionStatics");
            ScriptingMethodPtr method = statics != nullptr ? scripting_class_get_method_from_name(statics, name, count) : nullptr;
            MonoObject* thrown = nullptr;
            if (method != nullptr)
                mono_runtime_invoke(method, nullptr, arguments, &thrown);
            CHECK(method != nullptr && thrown == nullptr);
        }

        MonoBehaviour* AddHolder(GameObject& gameObject)
        {
            return AddScript(gameObject, "Holder");
        }
    };
}

INTEGRATION_TEST_SUITE(GarbageCollectScripts)
{
    TEST_FIXTURE(ScriptCollectionFixture, WhatScriptsHold_InAFieldAStaticOrACoroutine_Survives_AndGoesOnceLetGo)
    {
        CHECK(classes.loaded && image != nullptr);
        const int inField = NewAsset();
        const int inStatic = NewAsset();
        const int inCoroutine = NewAsset();
        const int unheld = NewAsset();
        GameObject* gameObject = NewGameObject("Holding");
        MonoBehaviour* holder = AddHolder(*gameObject);
        CHECK(holder != nullptr && !holder->GetInstance().IsNull());
        if (holder == nullptr || holder->GetInstance().IsNull())
            return;
        MonoObject* holderObject = holder->GetInstance().GetBackendPointer();
        CallStatics("SetField", holderObject, Wrapper(inField));
        CallStatics("Hold", Wrapper(inStatic));
        CHECK_NOT_NULL(holder->StartCoroutine("HoldWhileWaiting", ScriptingObjectPtr(Wrapper(inCoroutine))));

        Collect();
        CHECK(Alive(inField));
        CHECK(Alive(inStatic));
        CHECK(Alive(inCoroutine));
        CHECK(!Alive(unheld));

        CallStatics("SetField", holderObject, static_cast<MonoObject*>(nullptr));
        CallStatics("Hold", static_cast<MonoObject*>(nullptr));
        holder->StopAllCoroutines();
        Collect();
        CHECK(!Alive(inField));
        CHECK(!Alive(inStatic));
        CHECK(!Alive(inCoroutine));
    }

    TEST_FIXTURE(ScriptCollectionFixture, AScriptObjectOnNoGameObject_LivesWhileAScriptHoldsIt_AScriptComponentIsARoot)
    {
        CHECK(classes.loaded && image != nullptr);
        MonoBehaviour* held = NewScriptObject("HeldData");
        MonoBehaviour* unheld = NewScriptObject("HeldData");
        CHECK(held != nullptr && unheld != nullptr && !held->GetInstance().IsNull());
        if (held == nullptr || unheld == nullptr || held->GetInstance().IsNull())
            return;
        const int heldID = held->GetInstanceID();
        const int unheldID = unheld->GetInstanceID();
        GameObject* gameObject = NewGameObject("Owner");
        const int componentID = AddHolder(*gameObject)->GetInstanceID();
        CallStatics("Hold", held->GetInstance().GetBackendPointer());

        Collect();
        CHECK(Alive(heldID));
        CHECK(!Alive(unheldID));
        CHECK(Alive(componentID));

        CallStatics("Hold", static_cast<MonoObject*>(nullptr));
        Collect();
        CHECK(!Alive(heldID));
        CHECK(Alive(componentID));
    }

    TEST_FIXTURE(ScriptCollectionFixture, ProfilerLists_AScriptComponentReferencesWhatItsFieldHolds_StaticsAreTheirOwnCategory)
    {
        CHECK(classes.loaded && image != nullptr);
        const int inField = NewAsset();
        const int inStatic = NewAsset();
        GameObject* gameObject = NewGameObject("Holding");
        MonoBehaviour* holder = AddHolder(*gameObject);
        CHECK(holder != nullptr && !holder->GetInstance().IsNull());
        if (holder == nullptr || holder->GetInstance().IsNull())
            return;
        CallStatics("SetField", holder->GetInstance().GetBackendPointer(), Wrapper(inField));
        CallStatics("Hold", Wrapper(inStatic));

        dynamic_array<Object*> objects(kMemTempAlloc);
        dynamic_array<const char*> names(kMemTempAlloc);
        dynamic_array<uint32_t> counts(kMemTempAlloc);
        dynamic_array<uint32_t> references(kMemTempAlloc);
        CalculateAllObjectReferences(objects, names, counts, references, true);
        CallStatics("Hold", static_cast<MonoObject*>(nullptr));

        auto indexOf = [&](int instanceID) {
            return uint32_t(std::find(objects.begin(), objects.end(), Object::LookUpInstanceID(instanceID)) - objects.begin());
        };
        const uint32_t holderIndex = indexOf(holder->GetInstanceID());
        CHECK(holderIndex < objects.size());
        CHECK_EQUAL(size_t(ObjectReferencesInfo::kCategoryCount), names.size());
        if (holderIndex >= objects.size() || names.size() != size_t(ObjectReferencesInfo::kCategoryCount))
            return;
        // Each object's list, then the categories, in one array.
        std::vector<std::vector<uint32_t> > lists;
        size_t offset = 0;
        for (uint32_t count : counts)
        {
            lists.push_back(std::vector<uint32_t>(references.begin() + offset, references.begin() + offset + count));
            offset += count;
        }
        const std::vector<uint32_t>& holderReferences = lists[holderIndex];
        CHECK(std::count(holderReferences.begin(), holderReferences.end(), indexOf(inField)) == 1);
        CHECK(std::count(holderReferences.begin(), holderReferences.end(), indexOf(inStatic)) == 0);
        CHECK_EQUAL("ManagedStaticReferences", std::string(names[0]));
        const std::vector<uint32_t>& statics = lists[objects.size()];
        CHECK(std::count(statics.begin(), statics.end(), indexOf(inStatic)) == 1);
        CHECK(std::count(statics.begin(), statics.end(), indexOf(inField)) == 0);
    }

    TEST_FIXTURE(ScriptCollectionFixture, AnUnusedScriptObject_IsToldItWillBeDestroyed_AndIsUnloaded)
    {
        CHECK(classes.loaded && image != nullptr);
        MonoBehaviour* unused = NewScriptObject("NoticedData");
        CHECK(unused != nullptr && !unused->GetInstance().IsNull());
        if (unused == nullptr || unused->GetInstance().IsNull())
            return;
        unused->AwakeFromLoad(kDidLoadFromDisk);
        Take();
        const int unusedID = unused->GetInstanceID();
        Collect();
        CHECK(!Alive(unusedID));
        // Told before it went: the disable notice came from the collection.
        CHECK_EQUAL(0u, Take().find("OnDisable"));
    }
}
