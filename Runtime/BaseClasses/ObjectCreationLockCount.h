#pragma once
// How often the object-creation lock was taken in this run, by any thread:
// lets tests see that a path never takes it.

#include <stdint.h>

uint64_t GetObjectCreationLockCount();
