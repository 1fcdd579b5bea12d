#pragma once
// Deterministic input data for performance tests: every generator starts a
// fresh xorshift128 generator from its seed, so equal arguments give equal
// data on every machine and run.

#include <stdint.h>

// Between min and the float just above max (both ends reachable).
void FillPerformanceTestData(float* dst, unsigned int count, float min, float max, unsigned int seed);
void FillPerformanceTestData(uint64_t* dst, unsigned int count, unsigned int seed);
void FillPerformanceTestData(uint8_t* dst, unsigned int count, unsigned int seed);
// Within [min, max], both inclusive.
void FillPerformanceTestData(uint32_t* dst, unsigned int count, uint32_t min, uint32_t max, unsigned int seed);
void FillPerformanceTestData(uint16_t* dst, unsigned int count, uint16_t min, uint16_t max, unsigned int seed);
void FillPerformanceTestData(uint8_t* dst, unsigned int count, uint8_t min, uint8_t max, unsigned int seed);

template<typename T>
void FillPerformanceTestDataInt(T* dst, unsigned int count, uint64_t min, uint64_t max, unsigned int seed);

// Half-precision bits of the float generator's values for the same arguments.
void FillPerformanceTestDataHalf(uint16_t* dst, unsigned int count, float min, float max, unsigned int seed);

// The next representable float above x; from either zero, the smallest
// subnormal of that zero's sign.
float NextValue(float x);
