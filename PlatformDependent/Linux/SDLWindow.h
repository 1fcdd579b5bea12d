#pragma once
// Windows for the player through SDL2, handed out as opaque pointers.

// Centred when x and y are both 0; null when SDL2 fails (no message).
void* CreateMainPlayerWindow(const char* title, const char* iconPath, int x, int y, int w, int h, bool fullscreen, bool resizable);
void* CreateNativeWindow(const char* title, int w, int h);
void* CreateNativeWindow(const char* title, int w, int h, int display, bool fullscreen);
void DestroyWindow(void* window);
void RaiseWindow(void* window);
// The index of the display the window is on; -1 without a window.
int GetWindowDisplayIndex(void* window);
void RestoreWindow(void* window);
void SetWindowSize(void* window, int w, int h);
void GetWindowSize(void* window, int* w, int* h);
bool IsWindowMaximized(void* window);
void SetWindowFullscreen(void* window, bool fullscreen);
void EnableScreenSaver(bool enable);
void WarpPointer(void* window, int x, int y);
const char* GetNativeKeyName(int key);
