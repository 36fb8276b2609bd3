#pragma once

#include <memory>

#include "platform/json/json_reader.h"

namespace tessarel::platform {
class CognitoClient;
class CredentialsProvider;
}  // namespace tessarel::platform

namespace tessarel {

// What the identity client offers the clients configured after it; empty members are not offered.
struct CloudAuthProviders {
  // "AMAZON_COGNITO_USER_POOLS": the user pool's tokens.
  std::shared_ptr<platform::CognitoClient> userPools;
  // "AWS_IAM": the identity pool's temporary AWS credentials.
  std::shared_ptr<platform::CredentialsProvider> awsIam;
};

// One client of the cloud-client library. The library configures each client once, in the order of addition, with
// the parsed configuration and the providers registered so far; reset closes what configuration opened. Both throw
// on failure. Main loop only.
class CloudClient {
 public:
  virtual ~CloudClient() = default;

  virtual void configure(const Json& config, CloudAuthProviders& providers) = 0;
  virtual void reset() = 0;
};

}  // namespace tessarel
