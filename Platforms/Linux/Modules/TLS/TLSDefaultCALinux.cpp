// Verification against the system's trusted certificate authorities: the
// bundle is read into the TLS interface's store on first use. Nothing is
// logged here; a failed load reaches the caller through its error state.
#include "Platforms/Linux/Modules/TLS/TLSDefaultCALinux.h"

#include "Modules/TLS/TLSInterface.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <atomic>
#include <stdio.h>

namespace
{
    const char kSystemBundle[] = "/etc/ssl/certs/ca-certificates.crt";
    std::atomic<const char*> gBundlePath(kSystemBundle);
    std::atomic<int> gLoadCount(0);

    bool ReadWholeFile(const char* path, dynamic_array<char>& contents)
    {
        FILE* file = fopen(path, "rb");
        if (file == nullptr)
            return false;
        char chunk[16384];
        size_t count = 0;
        while ((count = fread(chunk, 1, sizeof(chunk), file)) > 0)
            contents.insert(contents.end(), chunk, chunk + count);
        const bool failed = ferror(file) != 0;
        fclose(file);
        return !failed;
    }

    // Called with the store's lock held.
    void LoadBundle(ozmartls_x509list* list, ozmartls_errorstate* state)
    {
        dynamic_array<char> contents(kMemTempAlloc);
        if (!ReadWholeFile(gBundlePath.load(std::memory_order_acquire), contents))
        {
            ozmartls_errorstate_raise_error(state, OZMARTLS_INTERNAL_ERROR);
            return;
        }
        gLoadCount.fetch_add(1, std::memory_order_relaxed);
        // A malformed entry of the bundle does not fail the whole store.
        ozmartls_errorstate appendState = ozmartls_errorstate_create();
        ozmartls_x509list_append_pem(list, contents.data(), contents.size(), &appendState);
    }
}

namespace TLSDefaultCALinux
{
    void SetBundlePathForTests(const char* path)
    {
        gBundlePath.store(path != nullptr ? path : kSystemBundle, std::memory_order_release);
    }

    int GetLoadCountForTests()
    {
        return gLoadCount.load(std::memory_order_relaxed);
    }
}

ozmartls_x509verify_result_t ozmartls_x509verify_default_ca(ozmartls_x509list_ref chain, const char* commonName,
    size_t commonNameLength, ozmartls_x509verify_callback callback, void* userData, ozmartls_errorstate* state)
{
    if (ozmartls_x509list* list = ozmartls_x509verify_default_ca_enter_sync(state))
    {
        LoadBundle(list, state);
        ozmartls_x509verify_default_ca_exit_sync(list, state);
    }
    return ozmartls_x509verify_explicit_ca(chain, ozmartls_x509verify_default_ca_get(state), commonName, commonNameLength, callback,
        userData, state);
}
