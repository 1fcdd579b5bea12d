#include "PlatformDependent/Linux/USBNameDatabase.h"

#include "Runtime/Testing/Fuzzing/FuzzEngine.h"

#include <stdint.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnsureEngineStarted();
    USBNameTable vendors, products;
    ParseUSBIdsText(reinterpret_cast<const char*>(data), size, vendors, products);
    return 0;
}
