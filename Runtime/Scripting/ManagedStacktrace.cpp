#include "Runtime/Scripting/ManagedStacktrace.h"

#include "Runtime/Core/Containers/StringBuilder.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/Word.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"

#include <limits.h>
#include <stdlib.h>
#include <string.h>

namespace
{
    const char* const kSystemFramePrefixes[] = { "OzmarEditor.", "OzmarEngine.", "System.", "OzmarScript.Lang.", "Boo.Lang." };

    bool StartsWith(core::string_ref text, const char* prefix)
    {
        const size_t length = strlen(prefix);
        return text.size() >= length && memcmp(text.data(), prefix, length) == 0;
    }

    bool Contains(const core::string& text, const char* needle)
    {
        return text.find(needle) != core::string::npos;
    }

    bool IsSystemStacktraceType(core::string_ref line)
    {
        for (const char* prefix : kSystemFramePrefixes)
        {
            if (StartsWith(line, prefix))
                return true;
        }
        return false;
    }

    void RemoveAll(core::string& text, const core::string& needle)
    {
        if (needle.empty())
            return;
        for (size_t at = text.find(needle); at != core::string::npos; at = text.find(needle, at))
            text.erase(at, needle.size());
    }

    void ReplaceBackslashes(core::string& text)
    {
        for (size_t i = 0; i < text.size(); ++i)
        {
            if (text[i] == '\\')
                text[i] = '/';
        }
    }

    // The lines of the text split at every line feed, empty ones included.
    void SplitLines(const char* text, dynamic_array<core::string_ref>& lines)
    {
        const char* start = text;
        for (;;)
        {
            const char* const end = strchr(start, '\n');
            if (end == nullptr)
            {
                lines.push_back(core::string_ref(start, strlen(start)));
                return;
            }
            lines.push_back(core::string_ref(start, size_t(end - start)));
            start = end + 1;
        }
    }

    core::string ProjectFolder()
    {
        core::string folder(kMemString);
        if (FileSystemIsMounted())
            folder = GetFileSystem().CurrentDirectory();
        if (!folder.empty())
        {
            folder += "/";
            ReplaceBackslashes(folder);
        }
        return folder;
    }

    // One frame line rewritten; false when it is dropped.
    bool RewriteFrame(core::string& line, bool isLast, core::string_ref nextRaw, const core::string& projectFolder)
    {
        if (!isLast && IsSystemStacktraceType(line))
        {
            if (IsSystemStacktraceType(nextRaw))
                return false;
            // The last engine frame before the game's code keeps no location.
            const size_t at = line.find(" (at");
            if (at != core::string::npos)
                line.erase(at);
        }
        if (Contains(line, "(wrapper managed-to-native)"))
            return false;
        if (Contains(line, "(wrapper delegate-invoke)") || Contains(line, "at <0x00000> <unknown method>"))
            return false;
        if (!line.empty() && line[0] == '[' && line.back() == ']')
            return false;
        if (StartsWith(line, "at "))
            line.erase(0, 3);
        const size_t offset = line.find("[0x");
        if (offset != core::string::npos)
        {
            const size_t close = line.find(']', offset);
            if (close != core::string::npos)
                line.erase(offset, close - offset + 1);
        }
        RemoveAll(line, core::string("  in <filename unknown>:0", kMemTempAlloc));
        ReplaceBackslashes(line);
        RemoveAll(line, projectFolder);
        const size_t location = line.rfind("  in ");
        if (location != core::string::npos)
        {
            line.replace(location, 5, " (at ");
            line += ")";
        }
        return true;
    }
}

void PostprocessStacktrace(const char* stackTrace, core::string& result)
{
    if (stackTrace == nullptr)
        return;
    dynamic_array<core::string_ref> lines(kMemTempAlloc);
    SplitLines(stackTrace, lines);
    const core::string projectFolder = ProjectFolder();

    core::StringBuilder output(kMemTempAlloc);
    core::string line(kMemTempAlloc);
    for (size_t i = 0; i < lines.size(); ++i)
    {
        const core::string_ref trimmed = core::Trim(lines[i], " \t\r");
        if (trimmed.empty())
            continue;
        if (StartsWith(trimmed, "in (unmanaged)"))
            continue;
        if (StartsWith(trimmed, "OzmarEditor.EditorGUIUtility:RenderGameViewCameras"))
            break;
        line.assign(trimmed.data(), trimmed.size());
        const bool isLast = i + 1 == lines.size();
        if (!RewriteFrame(line, isLast, isLast ? core::string_ref() : lines[i + 1], projectFolder))
            continue;
        output.append(line.c_str(), line.size());
        output.append("\n", 1);
    }
    result = output.ToString();
}

void ExceptionToLineAndPath(const core::string& stackTrace, int& line, core::string& path)
{
    if (!FileSystemIsMounted())
        return;
    const size_t at = stackTrace.find("(at ");
    if (at == core::string::npos || at + 4 >= stackTrace.size())
        return;
    const size_t start = at + 4;
    const size_t colon = stackTrace.find(':', start);
    if (colon == core::string::npos)
        return;
    path.assign(stackTrace.c_str() + start, colon - start);
    ConvertSeparatorsToOzmar(path);
    long value = strtol(stackTrace.c_str() + colon + 1, nullptr, 10);
    if (value > INT_MAX)
        value = INT_MAX;
    else if (value < INT_MIN)
        value = INT_MIN;
    line = int(value);
}

bool IsAbsoluteFilePathSafe(const core::string& path)
{
    return !path.empty() && path.find(':') != core::string::npos;
}
