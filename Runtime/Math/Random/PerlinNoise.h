#pragma once
// Two-dimensional improved gradient noise (the three-dimensional improved
// noise evaluated at z = 0). Pure; 0 at every lattice point, mirrored at the
// axes, roughly -1 to 1.

class PerlinNoise
{
public:
    // Non-finite input gives 0.
    static float Noise(float x, float y);
};
