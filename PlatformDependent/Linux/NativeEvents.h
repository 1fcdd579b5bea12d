#pragma once
// Native window-system events as opaque records: callers allocate
// GetSizeOfNativeEvent() bytes and read fields only through these accessors,
// so nothing outside this folder depends on SDL2's headers.

int GetSizeOfNativeEvent(); // 56

bool PopNativeEvent(void* event);
void PumpNativeEvents();
// Takes one queued text-input event; other events stay queued.
bool PeekNativeTextEvent(void* event);
void FlushNativeEvent(int type);

int GetTypeFromEvent(void* event);
unsigned GetTimestampFromNativeEvent(void* event);
unsigned GetTimestampFromMouseEvent(void* event);
unsigned GetTimestampFromKeyEvent(void* event);
unsigned GetTimestampFromTextEvent(void* event);
unsigned GetTimestampFromTouchEvent(void* event);

int GetTypeFromWindowEvent(void* event);
void GetDimensionsFromResizeEvent(void* event, int* width, int* height);

int GetSDLCodeFromEvent(void* event);
int GetCharacterFromEvent(void* event);
int GetSDLHardwareKeycodeFromEvent(void* event);
bool EventHasControlModifier(void* event);
bool EventHasShiftModifier(void* event);
bool EventHasAltModifier(void* event);
bool EventHasSuperModifier(void* event);
bool EventHasCapslockModifier(void* event);

const char* GetTextFromTextInputEvent(void* event);

int GetButtonFromMouseEvent(void* event);
int GetClickCountFromMouseEvent(void* event);
int GetXPositionFromMouseMotionEvent(void* event);
int GetYPositionFromMouseMotionEvent(void* event);
int GetXRelativeMotionFromMouseMotionEvent(void* event);
int GetYRelativeMotionFromMouseMotionEvent(void* event);
unsigned GetButtonStateFromMouseMotionEvent(void* event);
int GetXScrollValueFromMouseWheelEvent(void* event);
int GetYScrollValueFromMouseWheelEvent(void* event);

float GetXPositionFromTouchEvent(void* event);
float GetYPositionFromTouchEvent(void* event);
float GetXDistanceMovedFromTouchEvent(void* event);
float GetYDistanceMovedFromTouchEvent(void* event);
