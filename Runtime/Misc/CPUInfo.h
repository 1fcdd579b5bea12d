#pragma once
// The processor's instruction-set extensions, read once by a static
// initialiser of the run time (g_cpuInfo); all false before that.

#include <stdint.h>

class CPUInfo
{
public:
    CPUInfo();

    static bool IsSSE2Supported() { return m_IsSSE2Supported; }
    static bool IsSSE3Supported() { return m_IsSSE3Supported; }
    static bool IsSupplementalSSE3Supported() { return m_IsSupplementalSSE3Supported; }
    static bool IsSSE41Supported() { return m_IsSSE41Supported; }
    static bool IsSSE42Supported() { return m_IsSSE42Supported; }
    static bool IsAVXSupported() { return m_IsAVXSupported; }
    static bool IsAVX2Supported() { return m_IsAVX2Supported; }
    static bool IsAVX512Supported() { return m_IsAVX512Supported; }
    static bool IsFP16CSupported() { return m_IsFP16CSupported; }
    static bool IsFMASupported() { return m_IsFMASupported; }
    static bool IsInitialized() { return m_Initialized; }

    // The processor identification registers of one leaf, and the extended
    // control register 0, as the flags are derived from them.
    struct Registers
    {
        uint32_t eax, ebx, ecx, edx;
    };
    struct Identification
    {
        uint32_t highestLeaf;
        Registers leaf1;
        Registers leaf7;
        uint64_t xcr0;
    };
    // Sets the flags from an identification (the constructor passes the
    // processor's own).
    static void SetFrom(const Identification& identification);

private:
    static uint8_t m_IsSSE2Supported;
    static uint8_t m_IsSSE3Supported;
    static uint8_t m_IsSupplementalSSE3Supported;
    static uint8_t m_IsSSE41Supported;
    static uint8_t m_IsSSE42Supported;
    static uint8_t m_IsAVXSupported;
    static uint8_t m_IsAVX2Supported;
    static uint8_t m_IsAVX512Supported;
    static uint8_t m_IsFP16CSupported;
    static uint8_t m_IsFMASupported;
    static uint8_t m_Initialized;
};

extern CPUInfo g_cpuInfo;
