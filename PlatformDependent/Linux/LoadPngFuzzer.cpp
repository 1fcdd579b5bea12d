#include "PlatformDependent/Linux/LoadPng.h"

#include "Runtime/Testing/Fuzzing/FuzzEngine.h"

#include <stdint.h>
#include <stdlib.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnsureEngineStarted();
    if (size == 0)
        return 0;
    FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!file)
        return 0;
    unsigned char* pixels = nullptr;
    char* mask = nullptr;
    unsigned width = 0, height = 0, stride = 0;
    if (LoadPng(file, &pixels, &mask, &width, &height, &stride, false))
    {
        free(pixels);
        free(mask);
    }
    fclose(file);
    return 0;
}
