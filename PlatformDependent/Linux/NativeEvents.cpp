#include "PlatformDependent/Linux/NativeEvents.h"

#include "PlatformDependent/Linux/SDLKeyMap.h"
#include "PlatformDependent/Linux/SDLNativeEvent.h"

#include <SDL.h>

static_assert(sizeof(SDL_Event) == 56, "native event records are 56 bytes");

namespace
{
    bool HasModifier(void* event, unsigned mask)
    {
        return (SDLEventFromNative(event).key.keysym.mod & mask) != 0;
    }
}

int GetSizeOfNativeEvent()
{
    return 56;
}

bool PopNativeEvent(void* event)
{
    return SDL_PollEvent(static_cast<SDL_Event*>(event)) == 1;
}

void PumpNativeEvents()
{
    SDL_PumpEvents();
}

bool PeekNativeTextEvent(void* event)
{
    return SDL_PeepEvents(static_cast<SDL_Event*>(event), 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT) == 1;
}

void FlushNativeEvent(int type)
{
    SDL_FlushEvent(static_cast<Uint32>(type));
}

int GetTypeFromEvent(void* event) { return static_cast<int>(SDLEventFromNative(event).type); }
unsigned GetTimestampFromNativeEvent(void* event) { return SDLEventFromNative(event).common.timestamp; }
unsigned GetTimestampFromMouseEvent(void* event) { return SDLEventFromNative(event).button.timestamp; }
unsigned GetTimestampFromKeyEvent(void* event) { return SDLEventFromNative(event).key.timestamp; }
unsigned GetTimestampFromTextEvent(void* event) { return SDLEventFromNative(event).text.timestamp; }
unsigned GetTimestampFromTouchEvent(void* event) { return SDLEventFromNative(event).tfinger.timestamp; }

int GetTypeFromWindowEvent(void* event) { return SDLEventFromNative(event).window.event; }

void GetDimensionsFromResizeEvent(void* event, int* width, int* height)
{
    *width = SDLEventFromNative(event).window.data1;
    *height = SDLEventFromNative(event).window.data2;
}

int GetSDLCodeFromEvent(void* event) { return MapSDL2ToSDL1KeyCode(static_cast<unsigned>(SDLEventFromNative(event).key.keysym.sym)); }
int GetCharacterFromEvent(void* event) { return GetCharacterFromSDL2Code(static_cast<unsigned>(SDLEventFromNative(event).key.keysym.sym)); }
int GetSDLHardwareKeycodeFromEvent(void* event) { return static_cast<int>(SDLEventFromNative(event).key.keysym.scancode); }

bool EventHasControlModifier(void* event) { return HasModifier(event, 0x00C0); }
bool EventHasShiftModifier(void* event) { return HasModifier(event, 0x0003); }
bool EventHasAltModifier(void* event) { return HasModifier(event, 0x0300); }
bool EventHasSuperModifier(void* event) { return HasModifier(event, 0x0C00); }
bool EventHasCapslockModifier(void* event) { return HasModifier(event, 0x2000); }

const char* GetTextFromTextInputEvent(void* event) { return static_cast<SDL_Event*>(event)->text.text; }

int GetButtonFromMouseEvent(void* event) { return SDLEventFromNative(event).button.button; }
int GetClickCountFromMouseEvent(void* event) { return SDLEventFromNative(event).button.clicks; }
int GetXPositionFromMouseMotionEvent(void* event) { return SDLEventFromNative(event).motion.x; }
int GetYPositionFromMouseMotionEvent(void* event) { return SDLEventFromNative(event).motion.y; }
int GetXRelativeMotionFromMouseMotionEvent(void* event) { return SDLEventFromNative(event).motion.xrel; }
int GetYRelativeMotionFromMouseMotionEvent(void* event) { return SDLEventFromNative(event).motion.yrel; }
unsigned GetButtonStateFromMouseMotionEvent(void* event) { return SDLEventFromNative(event).motion.state; }
int GetXScrollValueFromMouseWheelEvent(void* event) { return SDLEventFromNative(event).wheel.x; }
int GetYScrollValueFromMouseWheelEvent(void* event) { return SDLEventFromNative(event).wheel.y; }

float GetXPositionFromTouchEvent(void* event) { return SDLEventFromNative(event).tfinger.x; }
float GetYPositionFromTouchEvent(void* event) { return SDLEventFromNative(event).tfinger.y; }
float GetXDistanceMovedFromTouchEvent(void* event) { return SDLEventFromNative(event).tfinger.dx; }
float GetYDistanceMovedFromTouchEvent(void* event) { return SDLEventFromNative(event).tfinger.dy; }
