#pragma once
// Opening a script assembly file into the running runtime with its symbol
// file: the bytes are read whole and handed over, so the runtime never holds
// the file open. Main thread.

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Mono/MonoTypes.h"

// The old-format symbol file: the path with "mdb" appended (A.dll.mdb).
core::string GetOldFormatSymbolFilePath(const core::string& assemblyPath);
// The new-format symbol file: the text before the first ".dll" with "pdb"
// (A.pdb); without ".dll" the whole path with "pdb" appended (A.exe.pdb).
core::string GetNewFormatSymbolFilePath(const core::string& assemblyPath);

// The assembly of the file at the path (made absolute), or null. An
// unreadable file gives null silently; bytes the runtime cannot open as an
// image print "Failed loading assembly %s\n", an image that does not load as
// an assembly "Failed loading assembly '%s'\n". A symbol file is read when
// present (the new format only when the old one is missing and the runtime
// is the latest); a missing or rejected one changes nothing.
MonoAssembly* LoadAssemblyWithSymbols(const core::string& path);
