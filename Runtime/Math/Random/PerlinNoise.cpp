#include "Runtime/Math/Random/PerlinNoise.h"

#include <math.h>

namespace
{
    // The reference permutation, stored twice so that indices up to 511 need
    // no wrap.
    constexpr int kPermutation[256] = {
        151, 160, 137, 91, 90, 15, 131, 13, 201, 95, 96, 53, 194, 233, 7, 225, 140, 36, 103, 30, 69, 142, 8, 99, 37, 240, 21, 10,
        23, 190, 6, 148, 247, 120, 234, 75, 0, 26, 197, 62, 94, 252, 219, 203, 117, 35, 11, 32, 57, 177, 33, 88, 237, 149, 56, 87,
        174, 20, 125, 136, 171, 168, 68, 175, 74, 165, 71, 134, 139, 48, 27, 166, 77, 146, 158, 231, 83, 111, 229, 122, 60, 211,
        133, 230, 220, 105, 92, 41, 55, 46, 245, 40, 244, 102, 143, 54, 65, 25, 63, 161, 1, 216, 80, 73, 209, 76, 132, 187, 208,
        89, 18, 169, 200, 196, 135, 130, 116, 188, 159, 86, 164, 100, 109, 198, 173, 186, 3, 64, 52, 217, 226, 250, 124, 123, 5,
        202, 38, 147, 118, 126, 255, 82, 85, 212, 207, 206, 59, 227, 47, 16, 58, 17, 182, 189, 28, 42, 223, 183, 170, 213, 119,
        248, 152, 2, 44, 154, 163, 70, 221, 153, 101, 155, 167, 43, 172, 9, 129, 22, 39, 253, 19, 98, 108, 110, 79, 113, 224, 232,
        178, 185, 112, 104, 218, 246, 97, 228, 251, 34, 242, 193, 238, 210, 144, 12, 191, 179, 162, 241, 81, 51, 145, 235, 249,
        14, 239, 107, 49, 192, 214, 31, 181, 199, 106, 157, 184, 84, 204, 176, 115, 121, 50, 45, 127, 4, 150, 254, 138, 236, 205,
        93, 222, 114, 67, 29, 24, 72, 243, 141, 128, 195, 78, 66, 215, 61, 156, 180,
    };

    struct DoubledPermutation
    {
        int values[512];
    };

    constexpr DoubledPermutation MakeDoubledPermutation()
    {
        DoubledPermutation table{};
        for (int i = 0; i < 512; ++i)
            table.values[i] = kPermutation[i & 255];
        return table;
    }

    constexpr DoubledPermutation kP = MakeDoubledPermutation();

    float Fade(float f)
    {
        if (f > 1.0f)
            return 1.0f;
        return f * f * f * (f * (f * 6.0f - 15.0f) + 10.0f);
    }

    float Lerp(float t, float a, float b)
    {
        return a + t * (b - a);
    }

    float Grad(int hash, float a, float b)
    {
        const int h = hash & 15;
        const float first = h < 8 ? a : b;
        const float second = h < 4 ? b : (h == 12 || h == 14 ? a : 0.0f);
        return ((h & 1) != 0 ? -first : first) + ((h & 2) != 0 ? -second : second);
    }

    // The lattice cell below a non-negative finite coordinate, modulo 256, and
    // the offset into it. Taken through floor instead of an int conversion so
    // that magnitudes past 2^31 stay defined (their offset is 0).
    void SplitCoordinate(float value, int& cell, float& offset)
    {
        const float whole = floorf(value);
        cell = int(fmodf(whole, 256.0f));
        offset = value - whole;
    }
}

float PerlinNoise::Noise(float x, float y)
{
    if (!isfinite(x) || !isfinite(y))
        return 0.0f;
    x = fabsf(x);
    y = fabsf(y);

    int X, Y;
    float xf, yf;
    SplitCoordinate(x, X, xf);
    SplitCoordinate(y, Y, yf);

    const float u = Fade(xf);
    const float v = Fade(yf);

    const int A = kP.values[X] + Y;
    const int AA = kP.values[A];
    const int AB = kP.values[A + 1];
    const int B = kP.values[X + 1] + Y;
    const int BA = kP.values[B];
    const int BB = kP.values[B + 1];

    return Lerp(v,
        Lerp(u, Grad(kP.values[AA], xf, yf), Grad(kP.values[BA], xf - 1.0f, yf)),
        Lerp(u, Grad(kP.values[AB], xf, yf - 1.0f), Grad(kP.values[BB], xf - 1.0f, yf - 1.0f)));
}
