#include "Runtime/Utilities/PathNameUtility.h"

#include "Runtime/Utilities/Word.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <string.h>

namespace
{
    bool IsAnySlash(char c) { return c == '/' || c == '\\'; }

    template<typename IsSeparator>
    core::string DeleteLastComponent(const core::string& path, IsSeparator isSeparator)
    {
        const char* const text = path.c_str();
        size_t end = path.size();
        while (end > 0 && isSeparator(text[end - 1]))
            --end;
        while (end > 0 && !isSeparator(text[end - 1]))
            --end;
        while (end > 0 && isSeparator(text[end - 1]))
            --end;
        if (end == 0)
        {
            // Only the leading separator is left of a rooted path; a path of
            // nothing but separators has no parent.
            bool onlySeparators = true;
            for (size_t i = 0; i < path.size(); ++i)
                onlySeparators = onlySeparators && isSeparator(text[i]);
            if (!path.empty() && isSeparator(text[0]) && !onlySeparators)
                return core::string("/", 1);
            return core::string();
        }
        return core::string(text, end);
    }

    // Offset of the last component's first character.
    size_t LastComponentStart(const core::string& path)
    {
        const char* const text = path.c_str();
        size_t start = path.size();
        while (start > 0 && text[start - 1] != '/')
            --start;
        return start;
    }

    // Offset of the extension's dot in the last component, or npos.
    size_t ExtensionDot(const core::string& path)
    {
        const char* const text = path.c_str();
        const size_t start = LastComponentStart(path);
        for (size_t i = path.size(); i > start; --i)
        {
            if (text[i - 1] == '.')
                return i - 1;
        }
        return core::string::npos;
    }

    // Advances past `count` slash-terminated names after `pos` and returns
    // the offset of the slash that ends the last one (npos when missing).
    size_t SkipNames(const core::string& path, size_t pos, int count)
    {
        const char* const text = path.c_str();
        for (int n = 0; n < count; ++n)
        {
            if (n > 0)
                ++pos; // the slash between names
            while (pos < path.size() && text[pos] != '/')
                ++pos;
            if (pos >= path.size() && n + 1 < count)
                return core::string::npos;
        }
        return pos;
    }

    bool HasPrefix(const core::string& path, const char* prefix)
    {
        const size_t length = strlen(prefix);
        return path.size() >= length && memcmp(path.c_str(), prefix, length) == 0;
    }
}

core::string AppendPathName(const core::string& a, const core::string& b)
{
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    core::string result(kMemString);
    result.reserve(a.size() + b.size() + 1);
    result.append(a);
    const bool aSlash = a.back() == '/';
    const bool bSlash = b.front() == '/';
    if (aSlash && bSlash)
        result.append(b.c_str() + 1, b.size() - 1);
    else
    {
        if (!aSlash && !bSlash)
            result.push_back('/');
        result.append(b);
    }
    return result;
}

core::string AppendPathNameExtension(const core::string& path, const core::string& extension)
{
    if (extension.empty())
        return path;
    core::string result(path);
    result.push_back('.');
    result.append(extension);
    return result;
}

core::string GetLastPathNameComponent(const core::string& path)
{
    const size_t start = LastComponentStart(path);
    return core::string(path.c_str() + start, path.size() - start);
}

const char* GetLastPathNameComponent(const char* path, size_t length)
{
    for (size_t i = length; i > 0; --i)
    {
        if (path[i - 1] == '/')
            return path + i;
    }
    return path;
}

core::string DeleteLastPathNameComponent(const core::string& path)
{
    return DeleteLastComponent(path, IsPathSeparator);
}

core::string DeleteLastPathNameComponentWithAnySlash(const core::string& path)
{
    return DeleteLastComponent(path, IsAnySlash);
}

core::string DeleteFirstPathNameComponent(const core::string& path)
{
    const char* const slash = strchr(path.c_str(), '/');
    if (slash == nullptr)
        return core::string();
    return core::string(slash + 1);
}

core::string GetPathNameExtension(const core::string& path)
{
    const size_t dot = ExtensionDot(path);
    if (dot == core::string::npos)
        return core::string();
    return core::string(path.c_str() + dot + 1, path.size() - dot - 1);
}

core::string DeletePathNameExtension(const core::string& path)
{
    const size_t dot = ExtensionDot(path);
    if (dot == core::string::npos)
        return path;
    return core::string(path.c_str(), dot);
}

void ConvertSeparatorsToOzmar(core::string& path)
{
    for (size_t i = 0; i < path.size(); ++i)
    {
        if (path[i] == '\\')
            path[i] = '/';
    }
}

bool HasPathComponent(const core::string& path, const core::string& component)
{
    const char* text = path.c_str();
    const char* const end = text + path.size();
    while (text <= end)
    {
        const char* slash = text;
        while (slash < end && *slash != '/')
            ++slash;
        const size_t length = size_t(slash - text);
        if (length == component.size() && StrNICmp(text, component.c_str(), length) == 0)
            return true;
        text = slash + 1;
    }
    return false;
}

bool StartsWithPath(const char* path, size_t pathLength, const char* prefix, size_t prefixLength)
{
    if (pathLength > 0 && IsAnySlash(path[pathLength - 1]))
        --pathLength;
    if (prefixLength > 0 && IsAnySlash(prefix[prefixLength - 1]))
        --prefixLength;
    if (prefixLength == 0)
        return true;
    if (pathLength < prefixLength)
        return false;
    for (size_t i = 0; i < prefixLength; ++i)
    {
        const bool pathSeparator = IsAnySlash(path[i]);
        if (pathSeparator != IsAnySlash(prefix[i]))
            return false;
        if (!pathSeparator && ToLower(path[i]) != ToLower(prefix[i]))
            return false;
    }
    return pathLength == prefixLength || IsAnySlash(path[prefixLength]) || IsAnySlash(prefix[prefixLength - 1]);
}

core::string FlattenRelativePath(const core::string& path, bool stayInside)
{
    core::string converted(path);
    ConvertSeparatorsToOzmar(converted);

    // Start offsets and lengths of the kept components.
    dynamic_array<core::string_ref> kept(kMemTempAlloc);
    const char* const text = converted.c_str();
    const size_t size = converted.size();
    for (size_t pos = 0; pos < size;)
    {
        size_t end = pos;
        while (end < size && text[end] != '/')
            ++end;
        const core::string_ref component(text + pos, end - pos);
        pos = end + 1;
        if (component.size() == 0 || (component.size() == 1 && component[0] == '.'))
            continue;
        if (component.size() == 2 && component[0] == '.' && component[1] == '.')
        {
            const bool canClimb = !kept.empty() && !(kept.back().size() == 2 && kept.back()[0] == '.' && kept.back()[1] == '.');
            if (canClimb)
                kept.resize_uninitialized(kept.size() - 1);
            else if (!stayInside)
                kept.push_back(component);
            continue;
        }
        kept.push_back(component);
    }

    core::string result(kMemString);
    if (kept.empty())
        return result;
    if (!stayInside && size > 0 && text[0] == '/')
        result.push_back('/');
    for (size_t i = 0; i < kept.size(); ++i)
    {
        if (i > 0)
            result.push_back('/');
        result.append(kept[i].data(), kept[i].size());
    }
    if (size > 0 && text[size - 1] == '/')
        result.push_back('/');
    return result;
}

core::string RemoveMountpoint(const core::string& path)
{
    core::string converted(path);
    ConvertSeparatorsToOzmar(converted);

    size_t start = 0;
    if (HasPrefix(converted, "//?/"))
    {
        const size_t name = 4;
        const char* const text = converted.c_str();
        if (converted.size() >= name + 4 && StrNICmp(text + name, "UNC/", 4) == 0)
            start = SkipNames(converted, name + 4, 2);
        else if (converted.size() >= name + 2 && text[name + 1] == ':')
            start = name + 2;
        else if (StrNICmp(text + name, "Volume{", 7) == 0)
            start = SkipNames(converted, name, 1);
        else
            start = SkipNames(converted, name, 2);
    }
    else if (HasPrefix(converted, "//./"))
        start = SkipNames(converted, 4, 1);
    else if (HasPrefix(converted, "//"))
        start = SkipNames(converted, 2, 2);
    if (start == core::string::npos || start > converted.size())
        return core::string();

    const char* const rest = converted.c_str() + start;
    const char* const colon = strchr(rest, ':');
    if (colon != nullptr)
        return core::string(colon + 1);
    return core::string(rest);
}

core::string FlattenRelativePathAndRemoveMountpoint(const core::string& path, bool stayInside)
{
    return FlattenRelativePath(RemoveMountpoint(path), stayInside);
}

const char* SkipPathPrefix(const char* path, const char* prefix, uint64_t prefixLength, bool absolutePrefix)
{
    const char* after = nullptr;
    if (absolutePrefix)
    {
        if (StrNCmp(path, prefix, size_t(prefixLength)) != 0)
            return path;
        after = path + prefixLength;
    }
    else
    {
        const char* const found = StrStr(path, prefix);
        if (found == nullptr)
            return path;
        after = found + prefixLength;
    }
    while (*after == '/')
        ++after;
    return after;
}

core::string ReplaceDirectoryInPath(const core::string& path, const core::string& oldDirectory, const core::string& newDirectory)
{
    core::string convertedPath(path);
    core::string convertedNew(newDirectory);
    ConvertSeparatorsToOzmar(convertedPath);
    ConvertSeparatorsToOzmar(convertedNew);
    const size_t cut = oldDirectory.size() < convertedPath.size() ? oldDirectory.size() : convertedPath.size();
    return AppendPathName(convertedNew, core::string(convertedPath.c_str() + cut, convertedPath.size() - cut));
}

core::string MakeFileNameValid(const core::string& name)
{
    const char* text = name.c_str();
    while (*text == ' ')
        ++text;
    core::string result(text);
    for (size_t i = 0; i < result.size(); ++i)
    {
        const unsigned char c = static_cast<unsigned char>(result[i]);
        if (c < 32 || c == 127 || strchr("/\\:*?\"<>|", c) != nullptr)
            result[i] = '_';
    }
    // "." and ".." name the folder itself or its parent, never an entry of
    // their own: as a folder name they would lead out of the folder.
    if (result == "." || result == "..")
        result.clear();
    return result;
}
