#pragma once
// The engine's TLS interface: plain C functions with the prefix ozmartls_,
// each taking an error state last. The error state, hashing, certificate
// lists and chain verification are here so far, over mbed TLS.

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
    OZMARTLS_USER_UNKNOWN_ERROR = 0x100004,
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

// References to interface objects, passed by value; invalid when the handle
// is OZMARTLS_INVALID_HANDLE.
extern const uint64_t OZMARTLS_INVALID_HANDLE;
struct ozmartls_x509_ref
{
    uint64_t handle;
};
struct ozmartls_x509list_ref
{
    uint64_t handle;
};

// A list of certificates, owned by the caller.
struct ozmartls_x509list;

// Null when the state holds an error.
ozmartls_x509list* ozmartls_x509list_create(ozmartls_errorstate* state);
// Appends every PEM certificate block found in the first length bytes of
// text (which need not end in a zero) and returns how many were appended. A
// block that does not parse raises OZMARTLS_INVALID_FORMAT; the blocks after
// it are still appended. A null list or text raises OZMARTLS_INVALID_ARGUMENT.
size_t ozmartls_x509list_append_pem(ozmartls_x509list* list, const char* text, size_t length, ozmartls_errorstate* state);
// A new list with every certificate of the text; null (nothing kept) when
// the state then holds an error.
ozmartls_x509list* ozmartls_x509list_parse_pem(const char* text, size_t length, ozmartls_errorstate* state);
ozmartls_x509list_ref ozmartls_x509list_get_ref(const ozmartls_x509list* list, ozmartls_errorstate* state);
// Frees the list and its certificates; null does nothing.
void ozmartls_x509list_free(ozmartls_x509list* list);

typedef uint32_t ozmartls_x509verify_result_t;
enum
{
    OZMARTLS_X509VERIFY_SUCCESS = 0,
    OZMARTLS_X509VERIFY_FLAG_EXPIRED = 0x1,
    OZMARTLS_X509VERIFY_FLAG_REVOKED = 0x2,
    OZMARTLS_X509VERIFY_FLAG_CN_MISMATCH = 0x4,
    OZMARTLS_X509VERIFY_FLAG_NOT_TRUSTED = 0x8,
    OZMARTLS_X509VERIFY_FLAG_USER_ERROR1 = 0x10000,
    OZMARTLS_X509VERIFY_FLAG_USER_ERROR8 = 0x800000,
    OZMARTLS_X509VERIFY_FLAG_UNKNOWN_ERROR = 0x8000000,
    OZMARTLS_X509VERIFY_NOT_DONE = 0x80000000u,
    OZMARTLS_X509VERIFY_FATAL_ERROR = 0xFFFFFFFFu,
};

// Called for each certificate of a chain with the result found for it so
// far; what it returns becomes the result.
typedef ozmartls_x509verify_result_t (*ozmartls_x509verify_callback)(void* userData, ozmartls_x509_ref certificate,
    ozmartls_x509verify_result_t result, ozmartls_errorstate* state);

// Verifies the chain (its first certificate the one to check) against the
// trusted list and, when commonNameLength is not 0, the expected name. An
// invalid reference raises OZMARTLS_INVALID_ARGUMENT; whenever the state
// holds an error at the end the result is OZMARTLS_X509VERIFY_FATAL_ERROR.
ozmartls_x509verify_result_t ozmartls_x509verify_explicit_ca(ozmartls_x509list_ref chain, ozmartls_x509list_ref trusted,
    const char* commonName, size_t commonNameLength, ozmartls_x509verify_callback callback, void* userData, ozmartls_errorstate* state);

// The process-wide store of the platform's trusted certificates, loaded by
// the platform's ozmartls_x509verify_default_ca. Enter returns a new empty
// list, keeping the store's lock, only when the store is absent and the state
// holds no error (else null, unlocked). Exit, after an enter that returned a
// list, keeps the list as the store when the state holds no error (else frees
// it) and unlocks. Get returns the store, or an invalid reference while it is
// absent.
ozmartls_x509list* ozmartls_x509verify_default_ca_enter_sync(ozmartls_errorstate* state);
void ozmartls_x509verify_default_ca_exit_sync(ozmartls_x509list* list, ozmartls_errorstate* state);
ozmartls_x509list_ref ozmartls_x509verify_default_ca_get(ozmartls_errorstate* state);

// Verifies the chain against the platform's trusted certificates, loading
// them on the first call.
ozmartls_x509verify_result_t ozmartls_x509verify_default_ca(ozmartls_x509list_ref chain, const char* commonName,
    size_t commonNameLength, ozmartls_x509verify_callback callback, void* userData, ozmartls_errorstate* state);

}

const uint32_t kOzmarTLSErrorStateMagic = 0x06CBFAC7;

// Internal to the TLS interface: whether a call may go on (a valid state
// that holds no error yet).
bool OzmarTLSNoErrorRaised(const ozmartls_errorstate* state);
// Raises code with its detail (the first error wins).
void OzmarTLSRaiseErrorWithDetail(ozmartls_errorstate* state, ozmartls_error_code_t code, uint64_t detail);
// Frees the default store so that the next verification loads it again
// (tests).
void OzmarTLSForgetDefaultCAStore();
