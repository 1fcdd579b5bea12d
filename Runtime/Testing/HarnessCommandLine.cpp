#include "Runtime/Testing/HarnessCommandLine.h"

#include <ctype.h>
#include <strings.h>

namespace
{
    bool IsOption(const char* argument)
    {
        return argument[0] == '-' && argument[1] != '\0' && !isdigit(static_cast<unsigned char>(argument[1]));
    }
}

HarnessCommandLine::HarnessCommandLine(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i)
    {
        const char* argument = argv[i];
        if (IsOption(argument))
            m_Options.push_back(Option{argument + 1, {}});
        else if (!m_Options.empty())
            m_Options.back().values.push_back(argument);
    }
}

const HarnessCommandLine::Option* HarnessCommandLine::Find(const char* option) const
{
    for (const Option& candidate : m_Options)
    {
        if (strcasecmp(candidate.name.c_str(), option) == 0)
            return &candidate;
    }
    return nullptr;
}

bool HarnessCommandLine::Has(const char* option) const
{
    return Find(option) != nullptr;
}

std::vector<std::string> HarnessCommandLine::Values(const char* option) const
{
    const Option* found = Find(option);
    return found ? found->values : std::vector<std::string>();
}

std::string HarnessCommandLine::FirstValue(const char* option, const std::string& fallback) const
{
    const Option* found = Find(option);
    return (found && !found->values.empty()) ? found->values.front() : fallback;
}

std::vector<std::string> HarnessCommandLine::UnknownOptions(const char* const* known) const
{
    std::vector<std::string> unknown;
    for (const Option& option : m_Options)
    {
        bool isKnown = false;
        for (const char* const* name = known; *name != nullptr && !isKnown; ++name)
            isKnown = strcasecmp(option.name.c_str(), *name) == 0;
        if (!isKnown)
            unknown.push_back(option.name);
    }
    return unknown;
}
