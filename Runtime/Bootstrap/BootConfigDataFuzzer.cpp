// Fuzzes the boot configuration's reader with a text and a command line.
// Input: one byte with the argument count (up to 15), that many arguments
// each ended by a zero byte, then the text (ended by the input's end or its
// own zero byte). A missing argument is passed as null.

#include "Runtime/Bootstrap/BootConfigData.h"
#include "Runtime/Testing/Fuzzing/FuzzEngine.h"

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnsureEngineStarted();
    if (size == 0)
        return 0;

    const size_t argumentCount = data[0] & 15;
    size_t position = 1;
    std::vector<std::string> texts;
    std::vector<bool> present;
    for (size_t i = 0; i < argumentCount; ++i)
    {
        if (position >= size)
        {
            texts.emplace_back();
            present.push_back(false);
            continue;
        }
        const char* const begin = reinterpret_cast<const char*>(data + position);
        size_t length = 0;
        while (position + length < size && data[position + length] != 0)
            ++length;
        texts.emplace_back(begin, length);
        present.push_back(true);
        position += length + 1;
    }
    std::vector<const char*> arguments;
    for (size_t i = 0; i < argumentCount; ++i)
        arguments.push_back(present[i] ? texts[i].c_str() : nullptr);

    const std::string text = position < size ? std::string(reinterpret_cast<const char*>(data + position), size - position) : std::string();

    BootConfig::Data config;
    config.InitFromString(arguments.empty() ? nullptr : arguments.data(), arguments.size(), text.c_str());

    // Every key and value read back must be reachable and terminated.
    for (size_t i = 0; i < config.GetKeyCount(); ++i)
    {
        const char* const key = config.GetKey(i);
        if (key == nullptr || !config.HasKey(key))
            __builtin_trap();
        const size_t count = config.GetValueCount(key);
        for (size_t j = 0; j < count; ++j)
        {
            if (config.GetValue(key, j) == nullptr)
                __builtin_trap();
        }
        if (config.GetValue(key, count) != nullptr)
            __builtin_trap();
    }
    return 0;
}
