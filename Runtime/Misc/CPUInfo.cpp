#include "Runtime/Misc/CPUInfo.h"

#include <cpuid.h>
#include <string.h>

uint8_t CPUInfo::m_IsSSE2Supported = 0;
uint8_t CPUInfo::m_IsSSE3Supported = 0;
uint8_t CPUInfo::m_IsSupplementalSSE3Supported = 0;
uint8_t CPUInfo::m_IsSSE41Supported = 0;
uint8_t CPUInfo::m_IsSSE42Supported = 0;
uint8_t CPUInfo::m_IsAVXSupported = 0;
uint8_t CPUInfo::m_IsAVX2Supported = 0;
uint8_t CPUInfo::m_IsAVX512Supported = 0;
uint8_t CPUInfo::m_IsFP16CSupported = 0;
uint8_t CPUInfo::m_IsFMASupported = 0;
uint8_t CPUInfo::m_Initialized = 0;

CPUInfo g_cpuInfo;

namespace
{
    bool Bit(uint32_t value, int bit)
    {
        return ((value >> bit) & 1u) != 0;
    }

    CPUInfo::Registers Leaf(uint32_t leaf, uint32_t subleaf)
    {
        CPUInfo::Registers registers = {};
        __cpuid_count(leaf, subleaf, registers.eax, registers.ebx, registers.ecx, registers.edx);
        return registers;
    }

    uint64_t ReadXcr0()
    {
        uint32_t low = 0;
        uint32_t high = 0;
        __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
        return (uint64_t(high) << 32) | low;
    }
}

CPUInfo::CPUInfo()
{
    Identification identification;
    memset(&identification, 0, sizeof(identification));
    identification.highestLeaf = Leaf(0, 0).eax;
    if (identification.highestLeaf >= 1)
    {
        identification.leaf1 = Leaf(1, 0);
        // xgetbv exists only where the system enables extended state.
        if (Bit(identification.leaf1.ecx, 27))
            identification.xcr0 = ReadXcr0();
    }
    if (identification.highestLeaf >= 7)
        identification.leaf7 = Leaf(7, 0);
    SetFrom(identification);
}

void CPUInfo::SetFrom(const Identification& identification)
{
    m_IsSSE2Supported = m_IsSSE3Supported = m_IsSupplementalSSE3Supported = 0;
    m_IsSSE41Supported = m_IsSSE42Supported = m_IsFMASupported = m_IsFP16CSupported = 0;
    m_IsAVXSupported = m_IsAVX2Supported = m_IsAVX512Supported = 0;
    if (identification.highestLeaf != 0)
    {
        const Registers& leaf1 = identification.leaf1;
        m_IsSSE2Supported = Bit(leaf1.edx, 26);
        m_IsSSE3Supported = Bit(leaf1.ecx, 0);
        m_IsSupplementalSSE3Supported = Bit(leaf1.ecx, 9);
        m_IsSSE41Supported = Bit(leaf1.ecx, 19);
        m_IsSSE42Supported = Bit(leaf1.ecx, 20);
        m_IsFMASupported = Bit(leaf1.ecx, 12);
        m_IsFP16CSupported = Bit(leaf1.ecx, 29);
        // AVX needs the system to save the SSE and AVX registers too.
        const bool systemSavesAvx = (identification.xcr0 & 6u) == 6u;
        if (Bit(leaf1.ecx, 27) && Bit(leaf1.ecx, 28) && systemSavesAvx)
        {
            m_IsAVXSupported = 1;
            if (identification.highestLeaf >= 7)
            {
                m_IsAVX2Supported = Bit(identification.leaf7.ebx, 5);
                m_IsAVX512Supported = Bit(identification.leaf7.ebx, 16);
            }
        }
    }
    m_Initialized = 1;
}
