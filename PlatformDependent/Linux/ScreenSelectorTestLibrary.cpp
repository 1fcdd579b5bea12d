// A stand-in configuration dialog for the player's tests: it prints what it
// is handed and calls the callbacks in the order SCREEN_SELECTOR_TEST_STEPS
// lists them (steps separated by ';', arguments by blanks).

#include "PlatformDependent/Linux/ScreenSelectorCallbacks.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <sstream>
#include <string>

namespace
{
    GetAxisDescriptionFunc s_GetAxisDescription;
    DoAxisConfigurationDialogFunc s_DoAxisConfigurationDialog;
    GetResolutionsFunc s_GetResolutions;
    GetSelectedResolutionFunc s_GetSelectedResolution;
    SetSelectedResolutionFunc s_SetSelectedResolution;
    GetQualityLevelsFunc s_GetQualityLevels;
    GetSelectedQualityLevelFunc s_GetSelectedQualityLevel;
    SetSelectedQualityLevelFunc s_SetSelectedQualityLevel;
    GetDisplaysFunc s_GetDisplays;
    GetSelectedDisplayFunc s_GetSelectedDisplay;
    SetSelectedDisplayFunc s_SetSelectedDisplay;

    void PrintNames(const char* what, const ScreenSelectorNameList* names)
    {
        printf("%s", what);
        if (names != nullptr)
        {
            for (const char* name : *names)
                printf(" [%s]", name);
        }
        printf("\n");
    }

    void RunStep(const std::string& step)
    {
        std::istringstream in(step);
        std::string name;
        int a = 0, b = 0, c = 0;
        in >> name >> a >> b >> c;
        if (name == "resolutions")
        {
            const ScreenSelectorResolutionList* list = s_GetResolutions(a);
            printf("resolutions %d:", a);
            if (list == nullptr)
                printf(" none");
            else
                for (const auto& size : *list)
                    printf(" %dx%d", size.first, size.second);
            printf("\n");
        }
        else if (name == "selected")
        {
            int width = -1, height = -1;
            bool windowed = false;
            s_GetSelectedResolution(&width, &height, &windowed);
            printf("selected %dx%d windowed %d\n", width, height, windowed ? 1 : 0);
        }
        else if (name == "set")
            s_SetSelectedResolution(a, b, c != 0);
        else if (name == "qualities")
            PrintNames("qualities", s_GetQualityLevels());
        else if (name == "quality")
            printf("quality %d\n", s_GetSelectedQualityLevel());
        else if (name == "setquality")
            s_SetSelectedQualityLevel(a);
        else if (name == "displays")
            PrintNames("displays", s_GetDisplays());
        else if (name == "display")
            printf("display %d\n", s_GetSelectedDisplay());
        else if (name == "setdisplay")
            s_SetSelectedDisplay(a);
        else if (name == "axis")
        {
            static char texts[3][kScreenSelectorAxisTextSize];
            s_GetAxisDescription(a, texts[0], texts[1], texts[2]);
            printf("axis %d [%s] [%s] [%s]\n", a, texts[0], texts[1], texts[2]);
        }
        else if (name == "bind")
            printf("bind %d %d\n", a, s_DoAxisConfigurationDialog(a, b != 0) ? 1 : 0);
        else if (!name.empty())
            printf("unknown step %s\n", name.c_str());
    }
}

extern "C" __attribute__((visibility("default"))) void SetupOzmarCallbacks(GetAxisDescriptionFunc getAxisDescription,
    DoAxisConfigurationDialogFunc doAxisConfigurationDialog, GetResolutionsFunc getResolutions,
    GetSelectedResolutionFunc getSelectedResolution, SetSelectedResolutionFunc setSelectedResolution,
    GetQualityLevelsFunc getQualityLevels, GetSelectedQualityLevelFunc getSelectedQualityLevel,
    SetSelectedQualityLevelFunc setSelectedQualityLevel, GetDisplaysFunc getDisplays,
    GetSelectedDisplayFunc getSelectedDisplay, SetSelectedDisplayFunc setSelectedDisplay)
{
    s_GetAxisDescription = getAxisDescription;
    s_DoAxisConfigurationDialog = doAxisConfigurationDialog;
    s_GetResolutions = getResolutions;
    s_GetSelectedResolution = getSelectedResolution;
    s_SetSelectedResolution = setSelectedResolution;
    s_GetQualityLevels = getQualityLevels;
    s_GetSelectedQualityLevel = getSelectedQualityLevel;
    s_SetSelectedQualityLevel = setSelectedQualityLevel;
    s_GetDisplays = getDisplays;
    s_GetSelectedDisplay = getSelectedDisplay;
    s_SetSelectedDisplay = setSelectedDisplay;
    const void* all[] = { (void*)getAxisDescription, (void*)doAxisConfigurationDialog, (void*)getResolutions,
        (void*)getSelectedResolution, (void*)setSelectedResolution, (void*)getQualityLevels, (void*)getSelectedQualityLevel,
        (void*)setSelectedQualityLevel, (void*)getDisplays, (void*)getSelectedDisplay, (void*)setSelectedDisplay };
    int set = 0;
    for (const void* callback : all)
        set += callback != nullptr ? 1 : 0;
    printf("setup %d callbacks\n", set);
}

extern "C" __attribute__((visibility("default"))) void LoadScreenSelectorWindow(void* libraryHandle, const char* title,
    const char* iconPath, const char* bannerPath)
{
    printf("window %d [%s] [%s] [%s]\n", libraryHandle != nullptr ? 1 : 0, title, iconPath, bannerPath);
    const char* steps = getenv("SCREEN_SELECTOR_TEST_STEPS");
    std::string step;
    for (const char* p = steps != nullptr ? steps : ""; ; ++p)
    {
        if (*p == ';' || *p == '\0')
        {
            RunStep(step);
            step.clear();
            if (*p == '\0')
                break;
        }
        else
            step += *p;
    }
    fflush(stdout);
}
