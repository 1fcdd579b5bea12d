// Entry of the corpus replay program of the sanitizer build, which holds every
// fuzz target: `FuzzReplay <target> <folders or files>...` feeds every file of
// the folders (or the single files) to the named target once, in name order,
// each in a heap block of exactly its size so that a read past the end of the
// input is reported. Exits with 0 when every input ran, 1 when the target is
// unknown, a folder or file cannot be read or nothing was replayed; a
// sanitizer report ends the process with its own status.

#include "Runtime/Testing/Fuzzing/FuzzReplayTargets.h"

#include <dirent.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    FILE* file = fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    bytes.clear();
    uint8_t chunk[4096];
    size_t count;
    while ((count = fread(chunk, 1, sizeof(chunk), file)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + count);
    const bool ok = ferror(file) == 0;
    fclose(file);
    return ok;
}

bool ListInputs(const std::string& path, std::vector<std::string>& inputs)
{
    struct stat status;
    if (stat(path.c_str(), &status) != 0)
        return false;
    if (!S_ISDIR(status.st_mode))
    {
        inputs.push_back(path);
        return true;
    }
    DIR* folder = opendir(path.c_str());
    if (folder == nullptr)
        return false;
    std::vector<std::string> names;
    while (const dirent* entry = readdir(folder))
    {
        if (entry->d_name[0] == '.')
            continue;
        const std::string child = path + "/" + entry->d_name;
        if (stat(child.c_str(), &status) == 0 && S_ISREG(status.st_mode))
            names.push_back(child);
    }
    closedir(folder);
    std::sort(names.begin(), names.end());
    inputs.insert(inputs.end(), names.begin(), names.end());
    return true;
}

const FuzzReplayTarget* FindFuzzReplayTarget(const char* name)
{
    for (size_t i = 0; i < kFuzzReplayTargetCount; ++i)
    {
        if (strcmp(kFuzzReplayTargets[i].name, name) == 0)
            return &kFuzzReplayTargets[i];
    }
    return nullptr;
}

void PrintFuzzReplayUsage(const char* program)
{
    fprintf(stderr, "usage: %s <target> <folders or files>...\ntargets:", program);
    for (size_t i = 0; i < kFuzzReplayTargetCount; ++i)
        fprintf(stderr, " %s", kFuzzReplayTargets[i].name);
    fprintf(stderr, "\n");
}
}

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        PrintFuzzReplayUsage(argv[0]);
        return 1;
    }
    const FuzzReplayTarget* target = FindFuzzReplayTarget(argv[1]);
    if (target == nullptr)
    {
        fprintf(stderr, "%s: unknown fuzz target %s\n", argv[0], argv[1]);
        PrintFuzzReplayUsage(argv[0]);
        return 1;
    }

    std::vector<std::string> inputs;
    for (int i = 2; i < argc; ++i)
    {
        if (!ListInputs(argv[i], inputs))
        {
            fprintf(stderr, "%s %s: cannot read %s\n", argv[0], target->name, argv[i]);
            return 1;
        }
    }
    if (inputs.empty())
    {
        fprintf(stderr, "%s %s: no inputs to replay\n", argv[0], target->name);
        return 1;
    }

    std::vector<uint8_t> bytes;
    for (const std::string& input : inputs)
    {
        if (!ReadWholeFile(input, bytes))
        {
            fprintf(stderr, "%s %s: cannot read %s\n", argv[0], target->name, input.c_str());
            return 1;
        }
        // Exactly sized, so the address sanitizer catches a read one past the end.
        uint8_t* data = static_cast<uint8_t*>(malloc(bytes.size()));
        if (data == nullptr && !bytes.empty())
            return 1;
        if (!bytes.empty())
            memcpy(data, bytes.data(), bytes.size());
        target->testOneInput(data, bytes.size());
        free(data);
    }
    printf("%s %s: replayed %zu inputs\n", argv[0], target->name, inputs.size());
    return 0;
}
