#pragma once
// Internal to the TLS interface: what a certificate list holds.

#include "Modules/TLS/TLSInterface.h"

#include <mbedtls/x509_crt.h>

struct ozmartls_x509list
{
    ozmartls_x509list();
    ~ozmartls_x509list();

    mbedtls_x509_crt chain; // empty while count is 0
    size_t count;

    ozmartls_x509list(const ozmartls_x509list&) = delete;
    ozmartls_x509list& operator=(const ozmartls_x509list&) = delete;
};

// The list a valid reference designates; null for an invalid one.
const ozmartls_x509list* OzmarTLSListFromRef(ozmartls_x509list_ref ref);
