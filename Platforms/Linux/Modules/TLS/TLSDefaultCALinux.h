#pragma once
// Internal to the Linux default certificate store, visible for its tests.

namespace TLSDefaultCALinux
{
    // The bundle of trusted certificates; null restores
    // "/etc/ssl/certs/ca-certificates.crt".
    void SetBundlePathForTests(const char* path);
    // How often the bundle was read into the store.
    int GetLoadCountForTests();
}
