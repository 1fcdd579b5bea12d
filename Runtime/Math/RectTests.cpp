#include "Runtime/Math/Rect.h"

#include "Runtime/Testing/Testing.h"

UNIT_TEST_SUITE(RectUtils)
{
    TEST(IntersectRects_ReturnsRectsIntersection)
    {
        struct Case
        {
            Rectf a, b, expected;
        };
        const Case cases[] =
        {
            { Rectf(0, 0, 10, 10), Rectf(0, 0, 10, 10), Rectf(0, 0, 10, 10) },
            { Rectf(0, 0, 10, 10), Rectf(-5, -5, 10, 10), Rectf(0, 0, 5, 5) },
            { Rectf(0, 0, 10, 10), Rectf(5, -5, 10, 10), Rectf(5, 0, 5, 5) },
            { Rectf(0, 0, 10, 10), Rectf(-5, 5, 10, 10), Rectf(0, 5, 5, 5) },
            { Rectf(0, 0, 10, 10), Rectf(5, 5, 10, 10), Rectf(5, 5, 5, 5) },
            { Rectf(5, 5, 5, 5), Rectf(0, 0, 10, 10), Rectf(5, 5, 5, 5) },
            { Rectf(0, 0, 10, 10), Rectf(1, 1, 8, 8), Rectf(1, 1, 8, 8) },
            // The width is the single-precision 10 - 9.99, about 2.3e-7 off 0.01.
            { Rectf(0, 0, 10, 10), Rectf(9.99f, 0.01f, 10, 10), Rectf(9.99f, 0.01f, 0.01f, 9.99f) },
        };
        const float tolerance = 0.0001f;

        Rectf r;
        for (const Case& c : cases)
        {
            r = IntersectRects(c.a, c.b);
            CHECK_CLOSE(c.expected.x, r.x, tolerance);
            CHECK_CLOSE(c.expected.y, r.y, tolerance);
            CHECK_CLOSE(c.expected.width, r.width, tolerance);
            CHECK_CLOSE(c.expected.height, r.height, tolerance);
        }

        // Touching corners: (10, 10, 0, 0).
        r = IntersectRects(Rectf(0, 0, 10, 10), Rectf(10, 10, 10, 10));
        CHECK(r.IsEmpty());
    }
}
