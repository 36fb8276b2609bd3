#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tessarel::platform {

// The PASSWORD_VERIFIER challenge as the user pool sends it.
struct SrpChallenge {
  std::string poolName;         // the user-pool id after "_"
  std::string userIdForSrp;     // USER_ID_FOR_SRP
  std::string saltHex;          // SALT
  std::string serverPublicHex;  // SRP_B
  std::string secretBlock;      // SECRET_BLOCK, base64 as sent
};

// The client half of one SRP-6a exchange over the 3072-bit group of RFC 3526 with g = 2 and SHA-256. A fresh
// random secret per instance; one instance serves one InitiateAuth / RespondToAuthChallenge pair.
class SrpClient {
 public:
  SrpClient();
  ~SrpClient();
  SrpClient(const SrpClient&) = delete;
  SrpClient& operator=(const SrpClient&) = delete;

  // SRP_A, in lower-case hex.
  [[nodiscard]] const std::string& publicHex() const { return publicHex_; }

  // PASSWORD_CLAIM_SIGNATURE (base64) for the challenge, signed over `timestamp` (see srpTimestamp). Throws
  // CognitoError("InvalidResponse") when the server's B or the scrambler u is zero modulo N, which would let a
  // forged server learn the password.
  [[nodiscard]] std::string passwordSignature(const SrpChallenge& challenge, std::string_view password,
                                              std::string_view timestamp) const;

 private:
  struct Secret;
  std::unique_ptr<Secret> secret_;
  std::string publicHex_;
};

// A hex number as the verifier hashes it: lower case, even length, with "00" in front when the high bit is set so
// that it never reads as negative.
[[nodiscard]] std::string srpPadHex(std::string_view hex);

// The TIMESTAMP the claim is signed over: "EEE MMM d HH:mm:ss UTC yyyy" in the C locale, the day not zero-padded
// ("Tue Mar 5 07:08:09 UTC 2024").
[[nodiscard]] std::string srpTimestamp(std::int64_t wallMillis);

// HKDF with HMAC-SHA256 (RFC 5869).
[[nodiscard]] std::vector<unsigned char> hkdfSha256(const std::vector<unsigned char>& inputKey,
                                                    const std::vector<unsigned char>& salt, std::string_view info,
                                                    std::size_t length);

// The group's prime N, in upper-case hex, as the service uses it.
[[nodiscard]] std::string srpGroupPrimeHex();

}  // namespace tessarel::platform
