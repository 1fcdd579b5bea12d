#include "External/plinth/PAL_TLS.h"

#include "External/plinth/PAL_Process.h"

#include <pthread.h>

extern "C" PAL_TLSKey PAL_TLS_Alloc()
{
    pthread_key_t key;
    if (pthread_key_create(&key, nullptr) != 0)
    {
        ShimmableAbort(kPAL_AbortTLSAllocFailed);
        return -1;
    }
    return static_cast<PAL_TLSKey>(key);
}

extern "C" void PAL_TLS_Free(PAL_TLSKey key)
{
    pthread_key_delete(static_cast<pthread_key_t>(key));
}
