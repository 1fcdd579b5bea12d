#include "Runtime/Testing/Testing.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/Object.h"

#include <vector>

namespace
{
    struct EventCall
    {
        int callback;
        void* sender;
        int code;
    };

    struct EventFixture
    {
        EventFixture()
            : object(OZMAR_NEW(Object, kMemBaseObject)(kMemBaseObject, kObjectCreationDefault))
            , entriesBefore(GetEventManager().GetLiveEntryCount())
        {
            gFixture = this;
        }

        ~EventFixture()
        {
            object->InvokeAndRemoveAllEvents();
            CHECK_EQUAL(entriesBefore, GetEventManager().GetLiveEntryCount());
            OZMAR_DELETE(object, kMemBaseObject);
            gFixture = nullptr;
        }

        static void First(void* userData, void* sender, int code) { gFixture->Record(1, userData, sender, code); }
        static void Second(void* userData, void* sender, int code) { gFixture->Record(2, userData, sender, code); }
        static void RemovesSecond(void* userData, void* sender, int code)
        {
            gFixture->Record(3, userData, sender, code);
            gFixture->object->RemoveEvent(&Second, nullptr);
        }
        static void RemovesItself(void* userData, void* sender, int code)
        {
            gFixture->Record(4, userData, sender, code);
            gFixture->object->RemoveEvent(&RemovesItself, userData);
        }

        void Record(int callback, void* userData, void* sender, int code)
        {
            calls.push_back(EventCall{ callback, sender, code });
            userDatas.push_back(userData);
        }

        Object* object;
        size_t entriesBefore;
        std::vector<EventCall> calls;
        std::vector<void*> userDatas;
        static EventFixture* gFixture;
    };

    EventFixture* EventFixture::gFixture = nullptr;
}

UNIT_TEST_SUITE(EventManager)
{
    TEST_FIXTURE(EventFixture, InvokeEvent_CallsCallbacksInReverseOrderOfAdding)
    {
        object->AddEvent(&First, nullptr);
        object->AddEvent(&Second, nullptr);
        object->InvokeEvent(kRendererBecameVisible);
        CHECK_EQUAL(2, calls.size());
        if (calls.size() == 2)
        {
            CHECK_EQUAL(2, calls[0].callback);
            CHECK_EQUAL(1, calls[1].callback);
            CHECK_EQUAL(static_cast<void*>(object), calls[0].sender);
            CHECK_EQUAL(0, calls[0].code);
        }
    }

    TEST_FIXTURE(EventFixture, CallbackThatRemovesTheNextEntry_StopsThatEntrysCall)
    {
        object->AddEvent(&Second, nullptr);
        object->AddEvent(&RemovesSecond, nullptr);
        object->InvokeEvent(kRendererBecameInvisible);
        CHECK_EQUAL(1, calls.size());
        CHECK(!object->HasEvent(&Second, nullptr));
        CHECK(object->HasEvent(&RemovesSecond, nullptr));
    }

    TEST_FIXTURE(EventFixture, CallbackThatRemovesItself_IsCalledOnce)
    {
        object->AddEvent(&RemovesItself, nullptr);
        object->InvokeEvent(kRendererBecameVisible);
        object->InvokeEvent(kRendererBecameVisible);
        CHECK_EQUAL(1, calls.size());
        CHECK(object->GetEventListHead() == nullptr);
    }

    TEST_FIXTURE(EventFixture, RemoveEvent_OfAPairAddedTwice_RemovesOnlyTheNewer)
    {
        int older = 1;
        int newer = 2;
        object->AddEvent(&First, &older);
        object->AddEvent(&Second, &older);
        object->AddEvent(&First, &older);
        EventEntry* const newest = object->GetEventListHead();
        object->AddEvent(&First, &newer);
        object->RemoveEvent(&First, &older);
        object->RemoveEvent(&Second, &newer); // not on the list: nothing changes
        object->InvokeEvent(kAnimatorClearedBindings);
        CHECK_EQUAL(3, calls.size());
        if (calls.size() == 3)
        {
            CHECK_EQUAL(1, calls[0].callback);
            CHECK_EQUAL(static_cast<void*>(&newer), userDatas[0]);
            CHECK_EQUAL(2, calls[1].callback);
            CHECK_EQUAL(1, calls[2].callback);
            CHECK_EQUAL(static_cast<void*>(&older), userDatas[2]);
        }
        CHECK(object->GetEventListHead() != newest);
    }

    TEST_FIXTURE(EventFixture, InvokeAndRemoveAllEvents_CallsEachOnceWithCode2AndEmptiesTheList)
    {
        object->AddEvent(&First, nullptr);
        object->AddEvent(&Second, nullptr);
        object->InvokeAndRemoveAllEvents();
        CHECK_EQUAL(2, calls.size());
        for (const EventCall& call : calls)
            CHECK_EQUAL(2, call.code);
        CHECK(object->GetEventListHead() == nullptr);
        CHECK_EQUAL(entriesBefore, GetEventManager().GetLiveEntryCount());
    }

    TEST_FIXTURE(EventFixture, InvokeEvent_WithMoreEntriesThanTheWalksLocalList_CallsEveryEntry)
    {
        int userData[40];
        for (int i = 0; i < 40; ++i)
            object->AddEvent(&First, &userData[i]);
        object->InvokeEvent(kRendererBecameVisible);
        CHECK_EQUAL(40, calls.size());
        CHECK_EQUAL(static_cast<void*>(&userData[39]), userDatas[0]);
    }
}
