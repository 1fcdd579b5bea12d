#pragma once
// Random bytes from the operating system, for seeding generators.

#include <stddef.h>

// True when exactly size bytes were written. Never waits for entropy: a short
// read is a failure, not retried.
bool GetSystemEntropy(unsigned char* buffer, size_t size);
