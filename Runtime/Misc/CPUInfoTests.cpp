#include "Runtime/Misc/CPUInfo.h"

#include "Runtime/Testing/ParametricTest.h"
#include "Runtime/Testing/Testing.h"

namespace CPUInfoTestsDetail
{
    const uint32_t kOsSavesState = 1u << 27;
    const uint32_t kAvx = 1u << 28;
    const uint64_t kSseAndAvxRegisters = 6;

    struct FlagCase
    {
        CPUInfo::Identification identification;
        bool sse2, sse3, ssse3, sse41, sse42, fma, f16c, avx, avx2, avx512;
    };

    CPUInfo::Identification Make(uint32_t highestLeaf, uint32_t ecx1, uint32_t edx1, uint32_t ebx7, uint64_t xcr0)
    {
        CPUInfo::Identification identification = {};
        identification.highestLeaf = highestLeaf;
        identification.leaf1.ecx = ecx1;
        identification.leaf1.edx = edx1;
        identification.leaf7.ebx = ebx7;
        identification.xcr0 = xcr0;
        return identification;
    }

    void FlagCases(Testing::TestCaseEmitter<FlagCase>& emitter)
    {
        emitter.WithName("NoLeaves").WithValues(FlagCase{ Make(0, ~0u, ~0u, ~0u, ~0ull), false, false, false, false, false, false, false, false, false, false });
        emitter.WithName("Leaf1Bits").WithValues(FlagCase{ Make(1, (1u << 0) | (1u << 9) | (1u << 19) | (1u << 20) | (1u << 12) | (1u << 29), 1u << 26, 0, 0),
            true, true, true, true, true, true, true, false, false, false });
        emitter.WithName("AvxWithSystemSupport").WithValues(FlagCase{ Make(7, kOsSavesState | kAvx, 0, (1u << 5) | (1u << 16), kSseAndAvxRegisters),
            false, false, false, false, false, false, false, true, true, true });
        emitter.WithName("AvxButTheSystemSavesOnlySse").WithValues(FlagCase{ Make(7, kOsSavesState | kAvx, 0, ~0u, 2),
            false, false, false, false, false, false, false, false, false, false });
        emitter.WithName("AvxWithoutLeaf7").WithValues(FlagCase{ Make(6, kOsSavesState | kAvx, 0, ~0u, kSseAndAvxRegisters),
            false, false, false, false, false, false, false, true, false, false });
        emitter.WithName("Avx2BitWithoutAvx").WithValues(FlagCase{ Make(7, kAvx, 0, ~0u, kSseAndAvxRegisters),
            false, false, false, false, false, false, false, false, false, false });
    }
}

using namespace CPUInfoTestsDetail;

UNIT_TEST_SUITE(CPUInfo)
{
    PARAMETRIC_TEST(SetFrom_DerivesTheFlags, FlagCases, FlagCase testCase)
    {
        CPUInfo::SetFrom(testCase.identification);
        const bool flags[] = { CPUInfo::IsSSE2Supported(), CPUInfo::IsSSE3Supported(), CPUInfo::IsSupplementalSSE3Supported(),
            CPUInfo::IsSSE41Supported(), CPUInfo::IsSSE42Supported(), CPUInfo::IsFMASupported(), CPUInfo::IsFP16CSupported(),
            CPUInfo::IsAVXSupported(), CPUInfo::IsAVX2Supported(), CPUInfo::IsAVX512Supported() };
        const bool expected[] = { testCase.sse2, testCase.sse3, testCase.ssse3, testCase.sse41, testCase.sse42, testCase.fma, testCase.f16c,
            testCase.avx, testCase.avx2, testCase.avx512 };
        CPUInfo restore; // this processor's flags again
        (void)restore;
        CHECK(CPUInfo::IsInitialized());
        for (int i = 0; i < 10; ++i)
            CHECK_EQUAL(expected[i], flags[i]);
    }

    TEST(ThisProcessor_HasSSE2)
    {
        // Every 64-bit x86 processor has it.
        CHECK(CPUInfo::IsInitialized());
        CHECK(CPUInfo::IsSSE2Supported());
    }
}
