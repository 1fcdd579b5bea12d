// The slot and lock of the platform's trusted certificates; the platform
// layer fills the slot.
#include "Modules/TLS/TLSX509List.h"

#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

#include <atomic>

namespace
{
    Mutex gStoreMutex;
    // Written under the lock; read without it once set.
    std::atomic<ozmartls_x509list*> gStore(nullptr);

    // Kept for the process; released with the engine's other runtime state.
    RegisterRuntimeInitializeAndCleanup gStoreCleanup(nullptr, [](void*) { OzmarTLSForgetDefaultCAStore(); });
}

ozmartls_x509list* ozmartls_x509verify_default_ca_enter_sync(ozmartls_errorstate* state)
{
    if (!OzmarTLSNoErrorRaised(state))
        return nullptr;
    gStoreMutex.Lock();
    if (gStore.load(std::memory_order_acquire) != nullptr)
    {
        gStoreMutex.Unlock();
        return nullptr;
    }
    return ozmartls_x509list_create(state);
}

void ozmartls_x509verify_default_ca_exit_sync(ozmartls_x509list* list, ozmartls_errorstate* state)
{
    if (list == nullptr)
        return;
    if (OzmarTLSNoErrorRaised(state))
        gStore.store(list, std::memory_order_release);
    else
        ozmartls_x509list_free(list);
    gStoreMutex.Unlock();
}

ozmartls_x509list_ref ozmartls_x509verify_default_ca_get(ozmartls_errorstate* state)
{
    const ozmartls_x509list* store = gStore.load(std::memory_order_acquire);
    if (store == nullptr || !OzmarTLSNoErrorRaised(state))
        return ozmartls_x509list_ref{ OZMARTLS_INVALID_HANDLE };
    return ozmartls_x509list_get_ref(store, state);
}

void OzmarTLSForgetDefaultCAStore()
{
    Mutex::AutoLock lock(gStoreMutex);
    ozmartls_x509list_free(gStore.exchange(nullptr, std::memory_order_acq_rel));
}
