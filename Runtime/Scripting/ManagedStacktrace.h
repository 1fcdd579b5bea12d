#pragma once
// Managed stack-trace text as the log shows it, and the script location in
// it. Both parse text that scripts control: they read only within it.

#include "Runtime/Core/Containers/String.h"

// Rewrites a raw managed trace (one frame per line): engine and runtime
// frames removed, the project folder (the current directory) cut from
// paths, each "  in file:line" location written "(at file:line)". A null
// trace leaves result as it was.
void PostprocessStacktrace(const char* stackTrace, core::string& result);

// File and line of the first "(at path:line)" of a post-processed trace;
// line clamped to the int range. Unchanged outputs when there is none or the
// file system is not mounted.
void ExceptionToLineAndPath(const core::string& stackTrace, int& line, core::string& path);

// Whether a script location's path is absolute: false for an empty path,
// otherwise whether it holds a drive colon (":").
bool IsAbsoluteFilePathSafe(const core::string& path);
