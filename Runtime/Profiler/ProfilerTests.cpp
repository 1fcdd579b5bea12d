#include "Runtime/Profiler/Profiler.h"

#include "Runtime/Profiler/BuiltinCategories.h"
#include "Runtime/Testing/Testing.h"

UNIT_TEST_SUITE(Profiler)
{
    // One row per category: the colour the profiler window shows for it.
    TEST(Categories_HaveFixedColors)
    {
        using profiling::GetBuiltinCategoryRgbaColor;
        CHECK_EQUAL(ColorRGBA32(123, 158, 5, 255), GetBuiltinCategoryRgbaColor(0));
        CHECK_EQUAL(ColorRGBA32(52, 136, 167, 255), GetBuiltinCategoryRgbaColor(1));
        CHECK_EQUAL(ColorRGBA32(122, 123, 30, 255), GetBuiltinCategoryRgbaColor(4));
        CHECK_EQUAL(ColorRGBA32(204, 112, 0, 255), GetBuiltinCategoryRgbaColor(5));
        CHECK_EQUAL(ColorRGBA32(90, 178, 188, 255), GetBuiltinCategoryRgbaColor(6));
        CHECK_EQUAL(ColorRGBA32(122, 123, 30, 255), GetBuiltinCategoryRgbaColor(7));
        CHECK_EQUAL(ColorRGBA32(80, 160, 93, 255), GetBuiltinCategoryRgbaColor(8));
        CHECK_EQUAL(ColorRGBA32(113, 66, 183, 255), GetBuiltinCategoryRgbaColor(9));
        CHECK_EQUAL(ColorRGBA32(162, 66, 183, 255), GetBuiltinCategoryRgbaColor(10));
        CHECK_EQUAL(ColorRGBA32(122, 123, 30, 255), GetBuiltinCategoryRgbaColor(11));
        CHECK_EQUAL(ColorRGBA32(122, 123, 30, 255), GetBuiltinCategoryRgbaColor(12));
        CHECK_EQUAL(ColorRGBA32(136, 40, 7, 255), GetBuiltinCategoryRgbaColor(13));
        CHECK_EQUAL(ColorRGBA32(122, 123, 30, 255), GetBuiltinCategoryRgbaColor(14));
        CHECK_EQUAL(ColorRGBA32(122, 123, 30, 255), GetBuiltinCategoryRgbaColor(15));
        CHECK_EQUAL(ColorRGBA32(122, 123, 30, 255), GetBuiltinCategoryRgbaColor(16));
        CHECK_EQUAL(ColorRGBA32(114, 104, 12, 255), GetBuiltinCategoryRgbaColor(17));
        CHECK_EQUAL(ColorRGBA32(197, 162, 6, 255), GetBuiltinCategoryRgbaColor(18));
        CHECK_EQUAL(ColorRGBA32(122, 123, 30, 255), GetBuiltinCategoryRgbaColor(19));
        CHECK_EQUAL(ColorRGBA32(122, 123, 30, 255), GetBuiltinCategoryRgbaColor(20));
        CHECK_EQUAL(ColorRGBA32(122, 123, 30, 255), GetBuiltinCategoryRgbaColor(21));
        CHECK_EQUAL(ColorRGBA32(122, 123, 30, 255), GetBuiltinCategoryRgbaColor(22));
        CHECK_EQUAL(ColorRGBA32(178, 25, 76, 255), GetBuiltinCategoryRgbaColor(23));
        CHECK_EQUAL(ColorRGBA32(100, 100, 100, 191), GetBuiltinCategoryRgbaColor(24));
        CHECK_EQUAL(ColorRGBA32(122, 123, 30, 255), GetBuiltinCategoryRgbaColor(25));
        CHECK_EQUAL(ColorRGBA32(97, 73, 133, 255), GetBuiltinCategoryRgbaColor(26));
        CHECK_EQUAL(ColorRGBA32(97, 73, 133, 255), GetBuiltinCategoryRgbaColor(27));
    }

    // Constructed between the registration of the first test and the others.
    profiling::Marker foo(24, "foo", 0);
    profiling::Marker bar(24, "bar", 0);

    TEST(ProfilerAutoMacros_CanHaveMultipleInSameBlock)
    {
        PROFILER_AUTO(foo);
        PROFILER_AUTO(bar);
    }

    TEST(ProfilerAutoMacros_CanHaveMultipleOnSameLine)
    {
        PROFILER_AUTO(foo); PROFILER_AUTO(bar);
    }
}
