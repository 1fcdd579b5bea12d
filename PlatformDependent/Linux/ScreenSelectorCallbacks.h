#pragma once
// What the player and its configuration-dialog library ("ScreenSelector.so")
// hand each other. The lists are standard-library containers, so the library
// must be built against the same standard library as the player.

#include <utility>
#include <vector>

typedef std::vector<std::pair<int, int> > ScreenSelectorResolutionList; // (width, height)
typedef std::vector<char*> ScreenSelectorNameList;

typedef void (*GetAxisDescriptionFunc)(int row, char* name, char* primary, char* secondary);
typedef bool (*DoAxisConfigurationDialogFunc)(int row, bool secondary);
typedef ScreenSelectorResolutionList* (*GetResolutionsFunc)(int display);
typedef void (*GetSelectedResolutionFunc)(int* width, int* height, bool* windowed);
typedef void (*SetSelectedResolutionFunc)(int width, int height, bool windowed);
typedef ScreenSelectorNameList* (*GetQualityLevelsFunc)();
typedef int (*GetSelectedQualityLevelFunc)();
typedef void (*SetSelectedQualityLevelFunc)(int level);
typedef ScreenSelectorNameList* (*GetDisplaysFunc)();
typedef int (*GetSelectedDisplayFunc)();
typedef void (*SetSelectedDisplayFunc)(int display);

// The library's two entry points.
typedef void (*SetupOzmarCallbacksFunc)(GetAxisDescriptionFunc, DoAxisConfigurationDialogFunc, GetResolutionsFunc,
    GetSelectedResolutionFunc, SetSelectedResolutionFunc, GetQualityLevelsFunc, GetSelectedQualityLevelFunc,
    SetSelectedQualityLevelFunc, GetDisplaysFunc, GetSelectedDisplayFunc, SetSelectedDisplayFunc);
typedef void (*LoadScreenSelectorWindowFunc)(void* libraryHandle, const char* title, const char* iconPath, const char* bannerPath);

// The buffers GetAxisDescription writes are this long each.
enum { kScreenSelectorAxisTextSize = 8192 };
