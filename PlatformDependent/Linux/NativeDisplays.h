#pragma once
// Display queries. Every one goes through one display source: SDL2's by
// default, replaceable (tests stand in several displays, which SDL2 does not
// report under a virtual X server).

#include "Runtime/Math/Rect.h"

struct NativeDisplaySource
{
    int (*count)();
    // 0 on success, as SDL2 answers.
    int (*bounds)(int index, int* x, int* y, int* width, int* height);
    const char* (*name)(int index);
    // 0 on success.
    int (*desktopMode)(int index, int* width, int* height, int* refreshRate);
    int (*displayForWindow)(void* window);
};

// Null puts SDL2's source back.
void SetNativeDisplaySource(const NativeDisplaySource* source);

int GetNumberOfNativeDisplays();
int GetNativeDisplayBounds(int index, RectT<int>* out);
const char* GetNativeDisplayName(int index);
int GetNativeDisplayIndexForWindow(void* window);
bool GetNativeDisplayResolution(int index, int* width, int* height, int* refreshRate);
bool GetDisplayOffset(int index, int* x, int* y);
