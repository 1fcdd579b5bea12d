#pragma once
// HTML colour strings, for the script-facing colour utility and the rich-text
// colour tags: "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or one of the 23
// names of kFormattingHTMLColorStrings, letters in either case.

#include "Runtime/Core/Containers/StringFwd.h"
#include "Runtime/Math/Color.h"

const int kFormattingHTMLColorCount = 23;
// In lookup order, with their colours in kFormattingHTMLColorValues.
extern const char* const kFormattingHTMLColorStrings[kFormattingHTMLColorCount];
extern const ColorRGBA32 kFormattingHTMLColorValues[kFormattingHTMLColorCount];

// out is opaque white before anything else and stays so when the text is
// not a colour.
bool TryParseHtmlColor(const core::string& text, ColorRGBA32& out);
