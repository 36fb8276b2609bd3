#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tessarel::platform {

// The proof key of one authorization-code exchange (S256).
struct PkcePair {
  std::string verifier;   // 43 characters, kept by us until the token exchange
  std::string challenge;  // sent with the authorization request
};

[[nodiscard]] PkcePair makePkcePair();

// BASE64URL(SHA256(verifier)) without padding.
[[nodiscard]] std::string pkceChallenge(std::string_view verifier);

// `bytes` secure random bytes as unpadded base64url text (states, verifiers).
[[nodiscard]] std::string randomUrlSafeToken(std::size_t bytes);

}  // namespace tessarel::platform
