#include "PlatformDependent/Linux/USBNameDatabase.h"

#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"
#include "Runtime/VirtualFileSystem/FileUtilities.h"

#include <string.h>

namespace
{
    struct USBNameState
    {
        USBNameTable vendors;
        USBNameTable products;
        std::vector<core::string> paths;
        bool pathsOverridden = false;
    };

    USBNameState* s_State = nullptr;

    USBNameState& State()
    {
        if (s_State == nullptr)
            s_State = new USBNameState();
        return *s_State;
    }

    void CleanupUSBNames(void*)
    {
        delete s_State;
        s_State = nullptr;
    }

    RegisterRuntimeInitializeAndCleanup s_USBNamesCleanup(nullptr, CleanupUSBNames);

    // The position of the first two consecutive blanks in [begin, end), or end.
    const char* FindDoubleBlank(const char* begin, const char* end)
    {
        for (const char* p = begin; p + 1 < end; ++p)
        {
            if (p[0] == ' ' && p[1] == ' ')
                return p;
        }
        return end;
    }

    void StoreEntry(const char* idBegin, const char* lineEnd, USBNameTable& table)
    {
        const char* blanks = FindDoubleBlank(idBegin, lineEnd);
        if (blanks == lineEnd || blanks == idBegin)
            return;
        table[core::string(idBegin, size_t(blanks - idBegin))] = core::string(blanks + 2, size_t(lineEnd - (blanks + 2)));
    }

    void ParseLine(const char* line, const char* end, USBNameTable& vendors, USBNameTable& products)
    {
        const size_t length = size_t(end - line);
        if (length < 2 || length > kUSBIdsMaxLineLength || line[0] == '#')
            return;
        if (line[0] == '\t')
        {
            if (line[1] != '\t')
                StoreEntry(line + 1, end, products);
            return;
        }
        StoreEntry(line, end, vendors);
    }
}

void ParseUSBIdsText(const char* text, size_t length, USBNameTable& vendors, USBNameTable& products)
{
    if (text == nullptr)
        return;
    const char* const end = text + length;
    const char* line = text;
    while (line < end)
    {
        const void* found = memchr(line, '\n', size_t(end - line));
        const char* lineEnd = found != nullptr ? static_cast<const char*>(found) : end;
        ParseLine(line, lineEnd, vendors, products);
        line = lineEnd + (found != nullptr ? 1 : 0);
    }
}

std::vector<core::string> GetUSBNameDatabasePaths()
{
    USBNameState& state = State();
    if (state.pathsOverridden)
        return state.paths;
    return { "/var/lib/usbutils/usb.ids", "/usr/share/misc/usb.ids", "/usr/share/hwdata/usb.ids" };
}

void SetUSBNameDatabasePaths(const std::vector<core::string>& paths)
{
    USBNameState& state = State();
    state.paths = paths;
    state.pathsOverridden = !paths.empty();
    state.vendors.clear();
    state.products.clear();
}

bool PopulateUSBNameTables()
{
    USBNameState& state = State();
    if (!state.vendors.empty())
        return true;
    for (const core::string& path : GetUSBNameDatabasePaths())
    {
        if (!IsFileCreated(path))
            continue;
        core::string text;
        if (!ReadTextFromFile(text, path))
            return false;
        ParseUSBIdsText(text.c_str(), text.size(), state.vendors, state.products);
        return true;
    }
    return false;
}

USBNameTable& GetUSBVendorNames()
{
    return State().vendors;
}

USBNameTable& GetUSBProductNames()
{
    return State().products;
}
