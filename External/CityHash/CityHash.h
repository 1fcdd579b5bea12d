#pragma once
// CityHash v1.1, 64-bit functions (Geoff Pike and Jyrki Alakuijala's
// non-cryptographic string hash), written in-house from the published
// algorithm. Values are those of v1.1 on a little-endian machine; earlier
// versions give different hashes for most lengths.

#include <stddef.h>
#include <stdint.h>

uint64_t CityHash64(const char* buffer, size_t length);
// CityHash64WithSeeds with the first seed 0x9ae16a3b2f90404f.
uint64_t CityHash64WithSeed(const char* buffer, size_t length, uint64_t seed);
uint64_t CityHash64WithSeeds(const char* buffer, size_t length, uint64_t seed0, uint64_t seed1);
