#include "PlatformDependent/Linux/NativeEvents.h"

#include "PlatformDependent/Linux/SDLTestSupport.h"
#include "PlatformDependent/Linux/SDLTime.h"
#include "Runtime/Profiler/TimeHelper.h"
#include "Runtime/Testing/Testing.h"

#include <SDL.h>

#include <string.h>

namespace
{
    void PushKeyAndTextThenReadThemBack(const std::string&)
    {
        SDL_Init(SDL_INIT_EVENTS);
        SDL_Event key;
        memset(&key, 0, sizeof(key));
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = SDLK_KP_ENTER;
        key.key.keysym.scancode = SDL_SCANCODE_KP_ENTER;
        key.key.keysym.mod = KMOD_RSHIFT | KMOD_CAPS;
        SDL_PushEvent(&key);
        SDL_Event text;
        memset(&text, 0, sizeof(text));
        text.type = SDL_TEXTINPUT;
        strcpy(text.text.text, "\xC3\xA9t\xC3\xA9");
        SDL_PushEvent(&text);

        // The text event is taken out from behind the key event.
        unsigned char record[56];
        ReportLine("peek %d", PeekNativeTextEvent(record) ? 1 : 0);
        ReportLine("text %s", GetTextFromTextInputEvent(record));
        ReportLine("pop %d", PopNativeEvent(record) ? 1 : 0);
        ReportLine("type %d code %d character %d scancode %d", GetTypeFromEvent(record), GetSDLCodeFromEvent(record),
            GetCharacterFromEvent(record), GetSDLHardwareKeycodeFromEvent(record));
        ReportLine("modifiers %d%d%d%d%d", EventHasControlModifier(record), EventHasShiftModifier(record),
            EventHasAltModifier(record), EventHasSuperModifier(record), EventHasCapslockModifier(record));
        ReportLine("pop %d", PopNativeEvent(record) ? 1 : 0);

        SDL_Event motion;
        memset(&motion, 0, sizeof(motion));
        motion.type = SDL_MOUSEMOTION;
        motion.motion.x = 12;
        motion.motion.y = -3;
        motion.motion.xrel = 4;
        motion.motion.yrel = -5;
        motion.motion.state = SDL_BUTTON_LMASK | SDL_BUTTON_RMASK;
        SDL_PushEvent(&motion);
        FlushNativeEvent(SDL_MOUSEMOTION);
        ReportLine("after flush %d", PopNativeEvent(record) ? 1 : 0);
        SDL_PushEvent(&motion);
        PumpNativeEvents();
        PopNativeEvent(record);
        ReportLine("motion %d %d %d %d %u", GetXPositionFromMouseMotionEvent(record), GetYPositionFromMouseMotionEvent(record),
            GetXRelativeMotionFromMouseMotionEvent(record), GetYRelativeMotionFromMouseMotionEvent(record),
            GetButtonStateFromMouseMotionEvent(record));
        SDL_Quit();
    }
}

UNIT_TEST_SUITE(NativeEvents)
{
    TEST(GetSizeOfNativeEvent_Is56)
    {
        CHECK_EQUAL(56, GetSizeOfNativeEvent());
    }

    TEST(Accessors_ReadTheFieldsOfQueuedEvents)
    {
        const std::string output = RunSDLScenario(&PushKeyAndTextThenReadThemBack);
        CHECK_EQUAL(
            "peek 1\n"
            "text \xC3\xA9t\xC3\xA9\n"
            "pop 1\n"
            "type 768 code 271 character 10 scancode 88\n"
            "modifiers 01001\n"
            "pop 0\n"
            "after flush 0\n"
            "motion 12 -3 4 -5 5\n",
            output);
    }

    TEST(Accessors_ReadHandBuiltRecords)
    {
        SDL_Event event;
        memset(&event, 0, sizeof(event));
        event.type = SDL_WINDOWEVENT;
        event.window.timestamp = 1234;
        event.window.event = SDL_WINDOWEVENT_RESIZED;
        event.window.data1 = 640;
        event.window.data2 = 480;
        int width = 0, height = 0;
        GetDimensionsFromResizeEvent(&event, &width, &height);
        CHECK_EQUAL(640, width);
        CHECK_EQUAL(480, height);
        CHECK_EQUAL(SDL_WINDOWEVENT_RESIZED, GetTypeFromWindowEvent(&event));
        CHECK_EQUAL(1234u, GetTimestampFromNativeEvent(&event));

        memset(&event, 0, sizeof(event));
        event.button.timestamp = 77;
        event.button.button = 3;
        event.button.clicks = 2;
        CHECK_EQUAL(3, GetButtonFromMouseEvent(&event));
        CHECK_EQUAL(2, GetClickCountFromMouseEvent(&event));
        CHECK_EQUAL(77u, GetTimestampFromMouseEvent(&event));

        memset(&event, 0, sizeof(event));
        event.wheel.x = -1;
        event.wheel.y = 2;
        CHECK_EQUAL(-1, GetXScrollValueFromMouseWheelEvent(&event));
        CHECK_EQUAL(2, GetYScrollValueFromMouseWheelEvent(&event));

        memset(&event, 0, sizeof(event));
        event.tfinger.timestamp = 9;
        event.tfinger.x = 0.25f;
        event.tfinger.y = 0.75f;
        event.tfinger.dx = -0.5f;
        event.tfinger.dy = 0.125f;
        CHECK_EQUAL(0.25f, GetXPositionFromTouchEvent(&event));
        CHECK_EQUAL(0.75f, GetYPositionFromTouchEvent(&event));
        CHECK_EQUAL(-0.5f, GetXDistanceMovedFromTouchEvent(&event));
        CHECK_EQUAL(0.125f, GetYDistanceMovedFromTouchEvent(&event));
        CHECK_EQUAL(9u, GetTimestampFromTouchEvent(&event));

        memset(&event, 0, sizeof(event));
        event.key.timestamp = 5;
        event.key.keysym.mod = KMOD_LCTRL | KMOD_RALT | KMOD_LGUI;
        CHECK(EventHasControlModifier(&event));
        CHECK(!EventHasShiftModifier(&event));
        CHECK(EventHasAltModifier(&event));
        CHECK(EventHasSuperModifier(&event));
        CHECK(!EventHasCapslockModifier(&event));
        CHECK_EQUAL(5u, GetTimestampFromKeyEvent(&event));
        event.text.timestamp = 6;
        CHECK_EQUAL(6u, GetTimestampFromTextEvent(&event));
    }

    TEST(SDLTimeToOzmarTime_OfTheCurrentTicks_IsTheCurrentEngineTime)
    {
        SDL_InitSubSystem(SDL_INIT_TIMER);
        const double before = GetTimeSinceStartup();
        const double converted = SDLTimeToOzmarTime(static_cast<int>(SDL_GetTicks()));
        const double after = GetTimeSinceStartup();
        // The tick count may step by one millisecond between the two reads.
        CHECK(converted >= before - 0.001);
        CHECK(converted <= after);
        SDL_QuitSubSystem(SDL_INIT_TIMER);
    }

    TEST(SDLTimeToOzmarTime_OfAStampInTheFuture_LandsFarInThePast)
    {
        SDL_InitSubSystem(SDL_INIT_TIMER);
        const double converted = SDLTimeToOzmarTime(static_cast<int>(SDL_GetTicks() + 1000000));
        CHECK(converted < GetTimeSinceStartup() - 4000000.0);
        SDL_QuitSubSystem(SDL_INIT_TIMER);
    }
}
