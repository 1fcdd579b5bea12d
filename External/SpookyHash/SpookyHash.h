#pragma once
// SpookyHash V2 (Bob Jenkins' public-domain 128-bit non-cryptographic hash),
// written in-house from the published algorithm. Only the one-shot 128-bit
// form is provided; callers chain it by passing the previous result as seeds.

#include <stddef.h>
#include <stdint.h>

class SpookyHash
{
public:
    // hash1 and hash2 carry the two seed words in and the two result words out.
    // Inputs below 192 bytes take the short path; the result is the same on any
    // alignment of message.
    static void Hash128(const void* message, size_t length, uint64_t* hash1, uint64_t* hash2);
};
