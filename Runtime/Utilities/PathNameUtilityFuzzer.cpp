// Fuzz target of the path text functions with hostile paths: the input is up
// to three texts separated by zero bytes (a path, a second path or prefix, a
// replacement folder). Flattening that stays inside never yields a path that
// leaves its folder, file names made valid hold no separator, and returned
// pointers stay inside their text.

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Testing/Fuzzing/FuzzEngine.h"
#include "Runtime/Testing/Fuzzing/FuzzInput.h"
#include "Runtime/Utilities/PathNameUtility.h"

#include <string.h>

#include <string>

namespace
{
core::string ToEngineString(const std::string& text)
{
    return core::string(text.data(), text.size());
}

// No leading "/", no "\", and no ".." component.
bool StaysInside(const core::string& path)
{
    if (!path.empty() && path[0] == '/')
        return false;
    size_t start = 0;
    while (start <= path.size())
    {
        size_t end = path.find('/', start);
        if (end == core::string::npos)
            end = path.size();
        if (end - start == 2 && path[start] == '.' && path[start + 1] == '.')
            return false;
        start = end + 1;
    }
    return path.find('\\') == core::string::npos;
}

bool IsValidFileName(const core::string& name)
{
    if (name == "." || name == "..")
        return false;
    for (size_t i = 0; i < name.size(); ++i)
    {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c < 32 || strchr("/\\:*?\"<>|", c) != nullptr)
            return false;
    }
    return true;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnsureEngineStarted();
    FuzzInput input(data, size);
    const std::string first = input.TakeText();
    const std::string second = input.TakeText();
    const std::string third = input.TakeText();
    const core::string path = ToEngineString(first);
    const core::string other = ToEngineString(second);
    const core::string replacement = ToEngineString(third);

    FuzzCheck(StaysInside(FlattenRelativePath(path, true)), "flattened path leaves its folder");
    FuzzCheck(StaysInside(FlattenRelativePathAndRemoveMountpoint(path, true)), "flattened path without mount point leaves its folder");
    FlattenRelativePath(path, false);
    FlattenRelativePathAndRemoveMountpoint(path, false);
    RemoveMountpoint(path);

    FuzzCheck(IsValidFileName(MakeFileNameValid(path)) || MakeFileNameValid(path).empty(), "file name made valid is not valid");

    const char* const last = GetLastPathNameComponent(first.data(), first.size());
    FuzzCheck(last >= first.data() && last <= first.data() + first.size(), "last component outside its path");
    GetLastPathNameComponent(path);
    DeleteLastPathNameComponent(path);
    DeleteLastPathNameComponentWithAnySlash(path);
    DeleteFirstPathNameComponent(path);
    GetPathNameExtension(path);
    DeletePathNameExtension(path);
    AppendPathName(path, other);
    AppendPathNameExtension(path, other);
    HasPathComponent(path, other);
    StartsWithPath(first.data(), first.size(), second.data(), second.size());
    ReplaceDirectoryInPath(path, other, replacement);
    core::string converted = path;
    ConvertSeparatorsToOzmar(converted);
    FuzzCheck(converted.find('\\') == core::string::npos, "a backslash survived separator conversion");

    // The C-string functions read up to the first zero byte, which TakeText cut at.
    for (const bool absolute : { true, false })
    {
        const char* const rest = SkipPathPrefix(first.c_str(), second.c_str(), second.size(), absolute);
        FuzzCheck(rest >= first.c_str() && rest <= first.c_str() + first.size(), "skipped prefix outside its path");
    }
    return 0;
}
