#pragma once

#include <memory>

#include "platform/storage/credentials_provider.h"

namespace tessarel::platform {

class CognitoClient;

// Gives the storage client the identity pool's temporary credentials of the signed-in user. Fails as
// CognitoClient::awsCredentials does (SignedOutError when nobody is signed in). Main loop only.
class IdentityCredentialsProvider final : public CredentialsProvider {
 public:
  explicit IdentityCredentialsProvider(std::shared_ptr<CognitoClient> identity);

  [[nodiscard]] Future<AwsCredentials> credentials() override;

 private:
  std::shared_ptr<CognitoClient> identity_;
};

}  // namespace tessarel::platform
