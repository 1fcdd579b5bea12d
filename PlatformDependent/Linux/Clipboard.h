#pragma once
// The system clipboard through SDL2: the immediate-mode GUI's copy buffer.

#include "Runtime/Core/Containers/String.h"

// The clipboard text; empty when it holds none.
core::string GetCopyBuffer();
void SetCopyBuffer(const core::string& text);

// SDL2's calls as they are: GetClipboardText returns text that the caller
// releases with SDL_free (null when SDL2 has none to give).
void SetClipboardText(const char* text);
char* GetClipboardText();
