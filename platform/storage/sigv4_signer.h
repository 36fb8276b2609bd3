#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/storage/credentials_provider.h"

namespace tessarel::platform {

using QueryParams = std::vector<std::pair<std::string, std::string>>;
using HeaderFields = std::vector<std::pair<std::string, std::string>>;

// The parts of an HTTP request that AWS Signature Version 4 covers.
struct SigV4Request {
  std::string method;
  // The URI path exactly as sent, already percent-encoded ("/" for the root).
  std::string path;
  // Decoded names and values; the signer encodes and sorts them.
  QueryParams query;
  // Every field here is signed; fields sent but left out of this list (Content-Length, User-Agent) are not.
  HeaderFields headers;
  // Lower-case hex SHA-256 of the body, or kUnsignedPayload.
  std::string payloadHash;
};

inline constexpr std::string_view kUnsignedPayload = "UNSIGNED-PAYLOAD";
inline constexpr std::string_view kSigV4Algorithm = "AWS4-HMAC-SHA256";

// Signs requests for one region and service. Pure and thread-safe: no clock, no I/O. Its outputs are secrets in
// the sense of the logs (a presigned query grants access): never log them.
class SigV4Signer {
 public:
  SigV4Signer(std::string region, std::string service);

  [[nodiscard]] static std::string canonicalRequest(const SigV4Request& request);
  // Names and values encoded by the unreserved-character rule, sorted by name, then value. Also the wire form of the
  // query, so that what is sent is what was signed.
  [[nodiscard]] static std::string canonicalQueryString(const QueryParams& query);
  // "date/region/service/aws4_request"; `date` is "YYYYMMDD".
  [[nodiscard]] std::string credentialScope(std::string_view date) const;
  // `amzDate` is "YYYYMMDDTHHMMSSZ".
  [[nodiscard]] std::string stringToSign(std::string_view amzDate, std::string_view canonicalRequest) const;
  // The raw 32-byte key derived from the secret for one day.
  [[nodiscard]] std::string signingKey(std::string_view secretAccessKey, std::string_view date) const;
  // Lower-case hex signature of the request as it stands.
  [[nodiscard]] std::string signature(std::string_view secretAccessKey, std::string_view amzDate,
                                      const SigV4Request& request) const;

  // Sets X-Amz-Date and, with a session token, X-Amz-Security-Token, then adds the Authorization field, signing every
  // header of the request.
  void signHeaders(SigV4Request& request, const AwsCredentials& credentials, std::string_view amzDate) const;
  // Adds the X-Amz-* query parameters of a presigned request, the session token among them, then X-Amz-Signature.
  // The payload hash is normally kUnsignedPayload. Throws std::invalid_argument unless 1 s <= expires <= 7 days.
  void presign(SigV4Request& request, const AwsCredentials& credentials, std::string_view amzDate,
               std::chrono::seconds expires) const;

 private:
  [[nodiscard]] static std::string signedHeaderNames(const HeaderFields& headers);

  std::string region_;
  std::string service_;
};

// Percent-encodes every byte but A-Z, a-z, 0-9, "-", ".", "_" and "~" (and "/" when `keepSlash`), upper-case hex.
[[nodiscard]] std::string awsUriEncode(std::string_view text, bool keepSlash);
// "YYYYMMDDTHHMMSSZ" of a wall time in milliseconds since the Unix epoch.
[[nodiscard]] std::string formatAmzDate(std::int64_t wallMillis);

}  // namespace tessarel::platform
