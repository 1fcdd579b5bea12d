#include "Runtime/Testing/TestProtocol.h"

#include "Runtime/Testing/Testing.h"

#include <inttypes.h>
#include <stdio.h>
#include <unistd.h>
#include <string>

namespace
{
    typedef dynamic_array<std::pair<MemLabelIdentifier, size_t> > LabelBytes;

    // The "time" member's value; the rest of the line is fixed.
    uint64_t ReadTime(const std::string& line)
    {
        const size_t at = line.find("\"time\":");
        unsigned long long value = 0;
        if (at != std::string::npos)
            sscanf(line.c_str() + at + 7, "%llu", &value);
        return value;
    }

    std::string HeaderWithoutTime(const std::string& line)
    {
        const size_t start = line.find("\"time\":");
        const size_t end = line.find(',', start);
        if (start == std::string::npos || end == std::string::npos)
            return line;
        return line.substr(0, start) + line.substr(end + 1);
    }
}

UNIT_TEST_SUITE(TestProtocol)
{
    TEST(MemoryLeakString_WithoutLabels_EndsWithAnEmptyLabelArray)
    {
        LabelBytes labels(kMemTempAlloc);
        const std::string line = Testing::MemoryLeakString(0, labels).c_str();
        char expected[256];
        snprintf(expected, sizeof(expected),
            "##vqe:{\"type\":\"MemoryLeaks\",\"version\":2,\"phase\":\"Immediate\",\"processId\":%d,\"allocatedMemory\":0,\"memoryLabels\":[]}",
            int(getpid()));
        CHECK_EQUAL(std::string(expected), HeaderWithoutTime(line));
    }

    TEST(MemoryLeakString_ListsEachLabelByName_InTheGivenOrder)
    {
        LabelBytes labels(kMemTempAlloc);
        labels.emplace_back(kMemManagerId, size_t(7));
        labels.emplace_back(kMemDefaultId, size_t(123456789012));
        const std::string line = Testing::MemoryLeakString(123456789019, labels).c_str();
        const std::string body = ",\"allocatedMemory\":123456789019,\"memoryLabels\":[{\"Manager\":7},{\"Default\":123456789012}]}";
        CHECK(line.size() > body.size() && line.compare(line.size() - body.size(), body.size(), body) == 0);
        CHECK_EQUAL(0u, unsigned(line.find("##vqe:{\"type\":\"MemoryLeaks\",\"version\":2,")));
    }

    TEST(MemoryLeakString_TimeIsTheCurrentTimeInMilliseconds)
    {
        LabelBytes labels(kMemTempAlloc);
        const uint64_t before = Testing::GetMillisecondsSinceEpochInUTC();
        const uint64_t time = ReadTime(Testing::MemoryLeakString(0, labels).c_str());
        const uint64_t after = Testing::GetMillisecondsSinceEpochInUTC();
        CHECK(before <= time && time <= after);
        // Past 2020-01-01, so milliseconds and not seconds or ticks.
        CHECK(before > UINT64_C(1577836800000) && before < UINT64_C(1577836800000) * 100);
    }

    TEST(GetProcessId_IsTheProcessIdentifier)
    {
        CHECK_EQUAL(int(getpid()), Testing::GetProcessId());
    }
}
