#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/async/future.h"

namespace tessarel::platform {

// Temporary AWS credentials. Every field but the key id is a secret: never log, show or print them.
struct AwsCredentials {
  std::string accessKeyId;
  std::string secretAccessKey;
  std::string sessionToken;  // empty for long-term keys
  // Wall time in milliseconds since the Unix epoch after which the credentials no longer work; none when they do
  // not expire.
  std::optional<std::int64_t> expiration;
};

// Where the storage client gets its credentials (in the product: the identity pool's temporary credentials). The
// client caches what it gets and asks again only when the credentials are about to expire. Main loop only.
class CredentialsProvider {
 public:
  virtual ~CredentialsProvider() = default;
  [[nodiscard]] virtual Future<AwsCredentials> credentials() = 0;
};

}  // namespace tessarel::platform
