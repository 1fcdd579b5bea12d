#pragma once
// Command-line options of the test executable: each option has a leading "-",
// is matched without regard to case and takes the arguments up to the next
// option as values (a "-" followed by a digit is a value).

#include <string>
#include <vector>

class HarnessCommandLine
{
public:
    HarnessCommandLine(int argc, const char* const* argv);

    bool Has(const char* option) const;
    // Values of the option, empty when it is absent or has none.
    std::vector<std::string> Values(const char* option) const;
    // First value, or the fallback when absent or without values.
    std::string FirstValue(const char* option, const std::string& fallback) const;

    // Options that are not in the given null-terminated list.
    std::vector<std::string> UnknownOptions(const char* const* known) const;

private:
    struct Option
    {
        std::string name;
        std::vector<std::string> values;
    };
    const Option* Find(const char* option) const;

    std::vector<Option> m_Options;
};
