#pragma once

// Only for the files that call OpenSSL (kept out of unity batches), after any header of theirs: libcrypto costs the
// first screen thousands of relocations and megabytes of resident pages, and nothing before a sign-in hashes, signs
// or draws a random number with it, so the library is not linked but opened with dlopen on the first call. Each
// function is looked up once; the macros below send the calls through that table, so the code reads as plain OpenSSL
// calls.

#include <openssl/bn.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#define TESSAREL_CRYPTO_FUNCTIONS(X) \
  X(BN_CTX_free)                     \
  X(BN_CTX_new)                      \
  X(BN_add)                          \
  X(BN_bin2bn)                       \
  X(BN_bn2hex)                       \
  X(BN_clear_free)                   \
  X(BN_div)                          \
  X(BN_free)                         \
  X(BN_get_rfc3526_prime_3072)       \
  X(BN_hex2bn)                       \
  X(BN_is_zero)                      \
  X(BN_mod_exp)                      \
  X(BN_mod_mul)                      \
  X(BN_mod_sub)                      \
  X(BN_mul)                          \
  X(BN_new)                          \
  X(BN_rand)                         \
  X(BN_set_word)                     \
  X(CRYPTO_free)                     \
  X(CRYPTO_memcmp)                   \
  X(EVP_Digest)                      \
  X(EVP_DigestFinal_ex)              \
  X(EVP_DigestInit_ex)               \
  X(EVP_DigestUpdate)                \
  X(EVP_MD_CTX_free)                 \
  X(EVP_MD_CTX_new)                  \
  X(EVP_MD_fetch)                    \
  X(EVP_sha256)                      \
  X(HMAC)                            \
  X(OPENSSL_cleanse)                 \
  X(OPENSSL_init_crypto)             \
  X(RAND_bytes)                      \
  X(SHA256)

namespace tessarel::platform {

struct CryptoLibrary {
#define TESSAREL_CRYPTO_POINTER(name) decltype(&::name) name = nullptr;
  TESSAREL_CRYPTO_FUNCTIONS(TESSAREL_CRYPTO_POINTER)
#undef TESSAREL_CRYPTO_POINTER

  // The library's file name, as its package installs it.
  static constexpr const char* kFileName = "libcrypto.so.3";
};

// Opens the library on the first call and answers its functions; throws std::runtime_error naming the library or the
// function when it does not open or lacks one. Safe from any thread: the first call opens it once.
[[nodiscard]] const CryptoLibrary& cryptoLibrary();

}  // namespace tessarel::platform

#ifndef TESSAREL_CRYPTO_NO_REDIRECTS
#define TESSAREL_CRYPTO_REDIRECT(name) ::tessarel::platform::cryptoLibrary().name
#define BN_CTX_free TESSAREL_CRYPTO_REDIRECT(BN_CTX_free)
#define BN_CTX_new TESSAREL_CRYPTO_REDIRECT(BN_CTX_new)
#define BN_add TESSAREL_CRYPTO_REDIRECT(BN_add)
#define BN_bin2bn TESSAREL_CRYPTO_REDIRECT(BN_bin2bn)
#define BN_bn2hex TESSAREL_CRYPTO_REDIRECT(BN_bn2hex)
#define BN_clear_free TESSAREL_CRYPTO_REDIRECT(BN_clear_free)
#define BN_div TESSAREL_CRYPTO_REDIRECT(BN_div)
#define BN_free TESSAREL_CRYPTO_REDIRECT(BN_free)
#define BN_get_rfc3526_prime_3072 TESSAREL_CRYPTO_REDIRECT(BN_get_rfc3526_prime_3072)
#define BN_hex2bn TESSAREL_CRYPTO_REDIRECT(BN_hex2bn)
#define BN_is_zero TESSAREL_CRYPTO_REDIRECT(BN_is_zero)
#define BN_mod_exp TESSAREL_CRYPTO_REDIRECT(BN_mod_exp)
#define BN_mod_mul TESSAREL_CRYPTO_REDIRECT(BN_mod_mul)
#define BN_mod_sub TESSAREL_CRYPTO_REDIRECT(BN_mod_sub)
#define BN_mul TESSAREL_CRYPTO_REDIRECT(BN_mul)
#define BN_new TESSAREL_CRYPTO_REDIRECT(BN_new)
#define BN_rand TESSAREL_CRYPTO_REDIRECT(BN_rand)
#define BN_set_word TESSAREL_CRYPTO_REDIRECT(BN_set_word)
#define CRYPTO_free TESSAREL_CRYPTO_REDIRECT(CRYPTO_free)
#define CRYPTO_memcmp TESSAREL_CRYPTO_REDIRECT(CRYPTO_memcmp)
#define EVP_Digest TESSAREL_CRYPTO_REDIRECT(EVP_Digest)
#define EVP_DigestFinal_ex TESSAREL_CRYPTO_REDIRECT(EVP_DigestFinal_ex)
#define EVP_DigestInit_ex TESSAREL_CRYPTO_REDIRECT(EVP_DigestInit_ex)
#define EVP_DigestUpdate TESSAREL_CRYPTO_REDIRECT(EVP_DigestUpdate)
#define EVP_MD_CTX_free TESSAREL_CRYPTO_REDIRECT(EVP_MD_CTX_free)
#define EVP_MD_CTX_new TESSAREL_CRYPTO_REDIRECT(EVP_MD_CTX_new)
#define EVP_MD_fetch TESSAREL_CRYPTO_REDIRECT(EVP_MD_fetch)
#define EVP_sha256 TESSAREL_CRYPTO_REDIRECT(EVP_sha256)
#define HMAC TESSAREL_CRYPTO_REDIRECT(HMAC)
#define OPENSSL_cleanse TESSAREL_CRYPTO_REDIRECT(OPENSSL_cleanse)
#define OPENSSL_init_crypto TESSAREL_CRYPTO_REDIRECT(OPENSSL_init_crypto)
#define RAND_bytes TESSAREL_CRYPTO_REDIRECT(RAND_bytes)
#define SHA256 TESSAREL_CRYPTO_REDIRECT(SHA256)
#endif
