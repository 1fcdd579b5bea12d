#pragma once
// The engine's TLS interface: plain C functions with the prefix ozmartls_,
// each taking an error state last. Only the error state and hashing are here
// so far, over mbed TLS.

#include <stddef.h>
#include <stdint.h>

extern "C" {

typedef uint32_t ozmartls_error_code_t;
enum
{
    OZMARTLS_SUCCESS = 0,
    OZMARTLS_INVALID_ARGUMENT = 1,
    OZMARTLS_INVALID_FORMAT = 2,
    OZMARTLS_INVALID_PASSWORD = 3,
    OZMARTLS_INVALID_STATE = 4,
    OZMARTLS_BUFFER_OVERFLOW = 5,
    OZMARTLS_INTERNAL_ERROR = 7,
    OZMARTLS_NOT_SUPPORTED = 8,
};

// Call status, passed by pointer to every call. The first raised code sticks.
struct ozmartls_errorstate
{
    uint32_t magic; // kOzmarTLSErrorStateMagic in a valid state
    uint32_t code; // 0 while no error is recorded
    uint64_t reserved; // detail stored with the code (the back end's error number)
};

typedef uint32_t ozmartls_hashtype_t;
enum
{
    OZMARTLS_HASHTYPE_MD5 = 0, // 16-byte digest
    OZMARTLS_HASHTYPE_SHA1 = 1, // 20
    OZMARTLS_HASHTYPE_SHA256 = 2, // 32
};

ozmartls_errorstate ozmartls_errorstate_create();
// Stores code only into a state that holds none yet; a null state is ignored.
void ozmartls_errorstate_raise_error(ozmartls_errorstate* state, ozmartls_error_code_t code);

// Writes the digest of length bytes of data into out and returns its size;
// 0 with an error raised when the state already holds one, out is null, the
// type is unknown or out is smaller than the digest. Only MD5 is built yet:
// the other two types raise OZMARTLS_NOT_SUPPORTED.
size_t ozmartls_hash_compute(ozmartls_hashtype_t type, const uint8_t* data, size_t length, uint8_t* out, size_t outLength,
    ozmartls_errorstate* state);

}

const uint32_t kOzmarTLSErrorStateMagic = 0x06CBFAC7;

// Internal to the TLS interface: whether a call may go on (a valid state
// that holds no error yet).
bool OzmarTLSNoErrorRaised(const ozmartls_errorstate* state);
// Raises code with its detail (the first error wins).
void OzmarTLSRaiseErrorWithDetail(ozmartls_errorstate* state, ozmartls_error_code_t code, uint64_t detail);
