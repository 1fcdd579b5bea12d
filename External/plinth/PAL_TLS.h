#pragma once
// Thread-local storage slots.

#include <stdint.h>

extern "C" {

// A slot key; -1 stands for no slot.
typedef int64_t PAL_TLSKey;

// A new slot with no destructor; every thread reads null from it until it
// writes. Aborts the process through ShimmableAbort when none is left.
PAL_TLSKey PAL_TLS_Alloc();
void PAL_TLS_Free(PAL_TLSKey key);

}
