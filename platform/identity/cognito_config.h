#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace tessarel::platform {

// What one environment's identity client talks to. Every value is a deployment setting; nothing here is a secret
// (the public app client has no client secret).
struct CognitoConfig {
  std::string userPoolId;  // "<region>_<pool name>"
  std::string clientId;
  std::string identityPoolId;    // empty when the environment has no identity pool
  std::string userPoolEndpoint;  // e.g. "https://cognito-idp.<region>.amazonaws.com/"
  std::string identityEndpoint;  // e.g. "https://cognito-identity.<region>.amazonaws.com/"
  std::string hostedDomain;      // the hosted sign-in origin, e.g. "https://auth.example.com", no trailing slash
  std::vector<std::string> scopes = {"openid", "email", "profile", "aws.cognito.signin.user.admin"};
  // The loopback port registered as the app client's callback; 0 takes any free port (tests).
  std::uint16_t redirectPort = 0;
  std::chrono::milliseconds hostedSignInTimeout = std::chrono::minutes(5);

  // Throws std::invalid_argument naming the bad field: a pool id without region, a missing client id, or an
  // endpoint that is neither https nor plain http to a loopback address (tokens never travel in clear elsewhere).
  void validate() const;

  // The part of the pool id after "_", which the password verifier mixes in.
  [[nodiscard]] std::string poolName() const;
  // The part before "_".
  [[nodiscard]] std::string region() const;
  // The identity pool's key for this user pool's id tokens: "cognito-idp.<region>.amazonaws.com/<pool id>".
  [[nodiscard]] std::string identityProviderName() const;
};

}  // namespace tessarel::platform
