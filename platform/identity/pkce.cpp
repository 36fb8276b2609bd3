/*
 * Makes the verifier and challenge of an authorization-code exchange, and random tokens, all
 * written as unpadded base64url text.
 */
#include "platform/identity/pkce.h"

#include <glib.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <stdexcept>
#include <vector>

#include "platform/digest/crypto_library.h"

namespace tessarel::platform {
namespace {

constexpr std::size_t kVerifierBytes = 32;

// Encodes as ordinary base64, then swaps the two characters with a special meaning in URLs and
// drops the padding: 32 bytes give 44 characters ending in one "=", so 43 remain.
std::string base64Url(const unsigned char* data, std::size_t size) {
  gchar* encoded = g_base64_encode(data, size);
  std::string text = encoded;
  g_free(encoded);
  for (char& c : text) {
    if (c == '+') c = '-';
    if (c == '/') c = '_';
  }
  while (!text.empty() && text.back() == '=') text.pop_back();
  return text;
}

}  // namespace

PkcePair makePkcePair() {
  PkcePair pair;
  pair.verifier = randomUrlSafeToken(kVerifierBytes);
  pair.challenge = pkceChallenge(pair.verifier);
  return pair;
}

// Hashes the verifier's text as it is sent, not the random bytes it was encoded from.
std::string pkceChallenge(std::string_view verifier) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(verifier.data()), verifier.size(), digest);
  return base64Url(digest, sizeof digest);
}

std::string randomUrlSafeToken(std::size_t bytes) {
  std::vector<unsigned char> random(bytes);
  // Any result but 1 means the buffer may not be random, so no token is made from it.
  if (RAND_bytes(random.data(), static_cast<int>(random.size())) != 1)
    throw std::runtime_error("no secure random numbers");
  return base64Url(random.data(), random.size());
}

}  // namespace tessarel::platform
