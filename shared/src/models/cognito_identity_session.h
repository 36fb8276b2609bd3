#pragma once

#include <memory>
#include <string>

#include "shared/src/api/identity_session.h"

namespace tessarel {

namespace platform {
class CognitoClient;
}

// The identity session served by the environment's identity client: its current session's access token,
// refreshed by the client when it is about to expire. Holds the client for its own life.
class CognitoIdentitySession final : public IdentitySession {
 public:
  explicit CognitoIdentitySession(std::shared_ptr<platform::CognitoClient> client) : client_(std::move(client)) {}

  // Fails with the client's SignedOutError when nobody is signed in or the refresh is refused.
  [[nodiscard]] platform::Future<std::string> accessToken() override;

 private:
  std::shared_ptr<platform::CognitoClient> client_;
};

}  // namespace tessarel
