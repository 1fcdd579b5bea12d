#pragma once
// The meta flag the small vector values put on their own node (and so on
// their components) in a type tree: the value is written as one line of
// components.

#include <stdint.h>

const uint32_t kVectorTransferMetaFlag = 0x200000;
