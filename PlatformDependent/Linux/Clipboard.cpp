#include "PlatformDependent/Linux/Clipboard.h"

#include <SDL.h>

void SetClipboardText(const char* text)
{
    SDL_SetClipboardText(text);
}

char* GetClipboardText()
{
    return SDL_GetClipboardText();
}

core::string GetCopyBuffer()
{
    char* text = GetClipboardText();
    core::string copy(text != nullptr ? text : "");
    SDL_free(text);
    return copy;
}

void SetCopyBuffer(const core::string& text)
{
    SetClipboardText(text.c_str());
}
