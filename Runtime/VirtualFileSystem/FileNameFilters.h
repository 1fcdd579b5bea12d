#pragma once
// The names the enumeration flags leave out, the same for every handler.

// kSkipBlacklisted: names beginning with ".", "cvs" in any case, names ending in "~".
bool IsBlacklistedFileName(const char* name);
// kSkipTempFiles: names ending in ".tmp" in any case.
bool IsTemporaryFileName(const char* name);
