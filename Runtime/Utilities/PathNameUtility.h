#pragma once
// Path text functions: pure string work, no file-system access. The
// engine's separator is "/"; functions that take outside paths accept "\"
// as well and give "/" back.

#include "Runtime/Core/Containers/String.h"

#include <stddef.h>
#include <stdint.h>

// '/' only: the separator of this platform.
inline bool IsPathSeparator(char c) { return c == '/'; }

// a and b joined with exactly one "/"; an empty part yields the other.
core::string AppendPathName(const core::string& a, const core::string& b);
// path + "." + extension; the path unchanged when the extension is empty.
core::string AppendPathNameExtension(const core::string& path, const core::string& extension);

// The text after the last "/", or the whole path when it has none.
core::string GetLastPathNameComponent(const core::string& path);
const char* GetLastPathNameComponent(const char* path, size_t length);
// Trailing slashes, the last component and the slashes before it removed;
// "/" when only the leading slash remains, "" for a path of only slashes.
core::string DeleteLastPathNameComponent(const core::string& path);
// The same with "\" counted as a separator too.
core::string DeleteLastPathNameComponentWithAnySlash(const core::string& path);
// The text after the first "/"; "" when there is none.
core::string DeleteFirstPathNameComponent(const core::string& path);

// After the last "." of the last component, without the dot, case kept.
core::string GetPathNameExtension(const core::string& path);
core::string DeletePathNameExtension(const core::string& path);

void ConvertSeparatorsToOzmar(core::string& path);
// Nothing to do on this platform.
inline void ConvertSeparatorsToPlatform(core::string&) {}

// Whether one of the "/"-separated components equals the component,
// ASCII case ignored.
bool HasPathComponent(const core::string& path, const core::string& component);

// Whether path begins with prefix as whole components, ASCII case ignored,
// "/" and "\" alike, one trailing separator ignored on each side.
bool StartsWithPath(const char* path, size_t pathLength, const char* prefix, size_t prefixLength);
template<typename TPath, typename TPrefix>
bool StartsWithPath(const TPath& path, const TPrefix& prefix)
{
    const core::string_ref pathText(path);
    const core::string_ref prefixText(prefix);
    return StartsWithPath(pathText.data(), pathText.size(), prefixText.data(), prefixText.size());
}

// "." removed, ".." removed with the component before it, "//" collapsed,
// "\" turned into "/". With stayInside a ".." that would climb above the
// start is dropped, and so is a leading "/", so the result never leaves the
// folder it is resolved against.
core::string FlattenRelativePath(const core::string& path, bool stayInside = false);
// Drive letters, UNC and device prefixes and anything up to the first ":"
// removed; separators turned into "/".
core::string RemoveMountpoint(const core::string& path);
core::string FlattenRelativePathAndRemoveMountpoint(const core::string& path, bool stayInside);

// With absolutePrefix: the text after the prefix and the slashes behind it
// when path begins with prefix, else path. Otherwise the prefix may appear
// anywhere in path.
const char* SkipPathPrefix(const char* path, const char* prefix, uint64_t prefixLength, bool absolutePrefix);

// The path moved from oldDirectory to newDirectory (its first
// oldDirectory.size() characters replaced), with "/" throughout.
core::string ReplaceDirectoryInPath(const core::string& path, const core::string& oldDirectory, const core::string& newDirectory);

// One file or folder name: leading spaces removed, separators, the
// characters : * ? " < > | and control characters replaced with "_"; ""
// for "." and "..".
core::string MakeFileNameValid(const core::string& name);
