/*
 * Checks which Cognito configurations validate() accepts and which it refuses with
 * std::invalid_argument. Each case changes a fresh copy of one valid configuration, so the result
 * can be put down to that change alone. Two parameterised suites share the case type and differ
 * only in the outcome they expect, and a plain test covers the values derived from the pool id.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "platform/identity/cognito_config.h"

namespace tessarel::test {
namespace {

// Must itself validate, or the refused cases would pass for the wrong reason; the production case,
// which changes nothing, checks this.
platform::CognitoConfig productionLike() {
  platform::CognitoConfig config;
  config.userPoolId = "eu-central-1_AbCdEf123";
  config.clientId = "client";
  config.identityPoolId = "eu-central-1:pool";
  config.userPoolEndpoint = "https://cognito-idp.eu-central-1.amazonaws.com/";
  config.identityEndpoint = "https://cognito-identity.eu-central-1.amazonaws.com/";
  config.hostedDomain = "https://auth.example.com";
  return config;
}

struct ConfigCase {
  const char* name;
  std::function<void(platform::CognitoConfig&)> change;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ConfigCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ConfigCase& c, std::ostream* os) { *os << c.name; }

// Empty fixtures, kept apart because a parameterised suite runs all its tests with all its cases.
class AcceptedConfig : public testing::TestWithParam<ConfigCase> {};
class RefusedConfig : public testing::TestWithParam<ConfigCase> {};

TEST_P(AcceptedConfig, Validates) {
  platform::CognitoConfig config = productionLike();
  GetParam().change(config);
  EXPECT_NO_THROW(config.validate()) << GetParam().name;
}

TEST_P(RefusedConfig, IsRefusedSoThatNoTokenTravelsInClearOrToTheWrongPlace) {
  platform::CognitoConfig config = productionLike();
  GetParam().change(config);
  EXPECT_THROW(config.validate(), std::invalid_argument) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AcceptedConfig,
    testing::Values(
        ConfigCase{"production", [](platform::CognitoConfig&) {}},
        ConfigCase{"loopback http", [](platform::CognitoConfig& c) { c.userPoolEndpoint = "http://127.0.0.1:8080/"; }},
        ConfigCase{"localhost http", [](platform::CognitoConfig& c) { c.hostedDomain = "http://localhost:9000"; }},
        ConfigCase{"no identity pool",
                   [](platform::CognitoConfig& c) {
                     // The id and the endpoint are cleared together: an id without its endpoint is
                     // among the refused cases below.
                     c.identityPoolId.clear();
                     c.identityEndpoint.clear();
                   }},
        ConfigCase{"no hosted sign-in", [](platform::CognitoConfig& c) { c.hostedDomain.clear(); }}));

// Plain http passes for a loopback host only. The look-alike 127.0.0.1.example.com merely begins
// with the loopback address, so comparing prefixes would wrongly accept it.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedConfig,
    testing::Values(
        ConfigCase{"pool id without region", [](platform::CognitoConfig& c) { c.userPoolId = "AbCdEf123"; }},
        ConfigCase{"pool id without name", [](platform::CognitoConfig& c) { c.userPoolId = "eu-central-1_"; }},
        ConfigCase{"no client id", [](platform::CognitoConfig& c) { c.clientId.clear(); }},
        ConfigCase{"remote plain http",
                   [](platform::CognitoConfig& c) { c.userPoolEndpoint = "http://cognito.example.com/"; }},
        ConfigCase{"remote plain http hosted",
                   [](platform::CognitoConfig& c) { c.hostedDomain = "http://auth.example.com"; }},
        ConfigCase{"loopback look-alike",
                   [](platform::CognitoConfig& c) { c.identityEndpoint = "http://127.0.0.1.example.com/"; }},
        ConfigCase{"not a URL", [](platform::CognitoConfig& c) { c.userPoolEndpoint = "cognito"; }},
        ConfigCase{"identity pool without endpoint", [](platform::CognitoConfig& c) { c.identityEndpoint.clear(); }}));

TEST(CognitoConfig, SplitsThePoolIdIntoRegionAndPoolName) {
  const platform::CognitoConfig config = productionLike();
  // The pool id splits at its underscore: eu-central-1 before it, AbCdEf123 after it. The provider
  // name keeps the whole id after the slash.
  EXPECT_EQ(config.region(), "eu-central-1");
  EXPECT_EQ(config.poolName(), "AbCdEf123");
  EXPECT_EQ(config.identityProviderName(), "cognito-idp.eu-central-1.amazonaws.com/eu-central-1_AbCdEf123");
}

}  // namespace
}  // namespace tessarel::test
