#include "Runtime/Testing/PerformanceTestData.h"

#include "Runtime/Testing/ParametricTest.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stdint.h>
#include <algorithm>

UNIT_TEST_SUITE(PerformanceTesting)
{
    enum FillPerformanceTestDataType
    {
        kFillPerformanceTestDataUInt8 = 0,
        kFillPerformanceTestDataUInt16 = 1,
        kFillPerformanceTestDataUInt32 = 2,
        kFillPerformanceTestDataFloat = 3
    };

    // How many distinct values the range may be expected to hold.
    uint64_t GetMaxValueCountInRange(FillPerformanceTestDataType type, double rangeBegin, double rangeEnd)
    {
        const double size = rangeEnd - rangeBegin;
        switch (type)
        {
            case kFillPerformanceTestDataUInt8:
                return std::min<uint64_t>(static_cast<uint16_t>(size), 255);
            case kFillPerformanceTestDataUInt16:
                return std::min<uint64_t>(static_cast<uint32_t>(size), 65535);
            case kFillPerformanceTestDataUInt32:
                return std::min<uint64_t>(static_cast<uint64_t>(size), 4294967295u);
            case kFillPerformanceTestDataFloat:
                return 2147483648u;
            default:
                return 0;
        }
    }

    template<typename T>
    void CheckFillPerformanceTestData(FillPerformanceTestDataType type, double rangeStart, double rangeStop)
    {
        const unsigned int kCount = 10000;
        const T rangeBegin = static_cast<T>(rangeStart);
        const T rangeEnd = static_cast<T>(rangeStop);
        const T rangeSize = static_cast<T>(rangeEnd - rangeBegin);

        dynamic_array<T> data(kCount, kMemTest);
        FillPerformanceTestData(data.data(), kCount, rangeBegin, rangeEnd, 0);

        const T minResult = *std::min_element(data.begin(), data.end());
        const T maxResult = *std::max_element(data.begin(), data.end());
        CHECK(minResult <= rangeBegin + 0.01 * rangeSize);
        CHECK(maxResult >= rangeEnd - 0.01 * rangeSize);

        std::sort(data.begin(), data.end());
        data.erase(std::unique(data.begin(), data.end()), data.end());
        const uint64_t expectedUniqueCount = std::min<uint64_t>(GetMaxValueCountInRange(type, rangeStart, rangeStop), 2500);
        CHECK(data.size() >= expectedUniqueCount);
    }

    void FillPerformanceTestDataCases(Testing::TestCaseEmitter<FillPerformanceTestDataType, double, double>& emitter)
    {
        emitter.WithName("UInt8 0..255").WithValues(kFillPerformanceTestDataUInt8, 0, 255);
        emitter.WithName("UInt16 0..255").WithValues(kFillPerformanceTestDataUInt16, 0, 255);
        emitter.WithName("UInt16 0..60000").WithValues(kFillPerformanceTestDataUInt16, 0, 60000);
        emitter.WithName("UInt32 0..255").WithValues(kFillPerformanceTestDataUInt32, 0, 255);
        emitter.WithName("UInt32 0..60000").WithValues(kFillPerformanceTestDataUInt32, 0, 60000);
        emitter.WithName("UInt32 0..2000000000").WithValues(kFillPerformanceTestDataUInt32, 0, 2000000000);
        emitter.WithName("float 0..1").WithValues(kFillPerformanceTestDataFloat, 0, 1);
        emitter.WithName("float 0..255").WithValues(kFillPerformanceTestDataFloat, 0, 255);
        emitter.WithName("float 0..60000").WithValues(kFillPerformanceTestDataFloat, 0, 60000);
        emitter.WithName("float 0..2000000000").WithValues(kFillPerformanceTestDataFloat, 0, 2000000000);
    }

    PARAMETRIC_TEST(TestFillPerformanceTestData, FillPerformanceTestDataCases, FillPerformanceTestDataType type, double rangeBegin,
        double rangeEnd)
    {
        switch (type)
        {
            case kFillPerformanceTestDataUInt8:
                CheckFillPerformanceTestData<uint8_t>(type, rangeBegin, rangeEnd);
                break;
            case kFillPerformanceTestDataUInt16:
                CheckFillPerformanceTestData<uint16_t>(type, rangeBegin, rangeEnd);
                break;
            case kFillPerformanceTestDataUInt32:
                CheckFillPerformanceTestData<uint32_t>(type, rangeBegin, rangeEnd);
                break;
            case kFillPerformanceTestDataFloat:
                CheckFillPerformanceTestData<float>(type, rangeBegin, rangeEnd);
                break;
        }
    }
}
