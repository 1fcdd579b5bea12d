#include "Runtime/GfxDevice/vulkan/VulkanSupport.h"

#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Testing/Testing.h"

#include <stdlib.h>

namespace
{
    const char kSoftwareDriver[] = "/usr/share/vulkan/icd.d/lvp_icd.x86_64.json";

    // In a child: the loader reads the driver list once per process.
    void DetectOverTheSoftwareDriver(void*)
    {
        SetLogEntryHandler(nullptr);
        setenv("VK_ICD_FILENAMES", kSoftwareDriver, 1);
        ReportLine("result %d", vk::CheckVulkanSupport());
    }

    void DetectWithoutAnyDriver(void*)
    {
        SetLogEntryHandler(nullptr);
        setenv("VK_ICD_FILENAMES", "/nonexistent/icd.json", 1);
        ReportLine("result %d", vk::CheckVulkanSupport());
    }
}

UNIT_TEST_SUITE(VulkanSupport)
{
    TEST(CheckVulkanSupport_MissingLoader_GivesZero)
    {
        ScopedLogEntryCapture log;
        CHECK_EQUAL(0, vk::CheckVulkanSupport("libvulkan-not-installed.so.1"));
        CHECK_EQUAL(1, log.Count("Vulkan detection: 0\n"));
    }
}

INTEGRATION_TEST_SUITE(VulkanSupport)
{
    TEST(CheckVulkanSupport_SoftwareDriver_GivesTwo)
    {
        CHECK_EQUAL("Vulkan detection: 2\nresult 2\n", ChildOutputOrFailure(RunInChildProcess(&DetectOverTheSoftwareDriver, nullptr)));
    }

    TEST(CheckVulkanSupport_LoaderWithoutDrivers_GivesZero)
    {
        CHECK_EQUAL("Vulkan detection: 0\nresult 0\n", ChildOutputOrFailure(RunInChildProcess(&DetectWithoutAnyDriver, nullptr)));
    }
}
