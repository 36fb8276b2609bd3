/*
 * Checks the configuration text built for each environment, and which one is chosen by the backend
 * override. Each test parses the text and compares it with fixed expectations or with the
 * deployment settings it is derived from. Override and deployment settings are state shared by the
 * whole process, so the fixture clears the override after each test, and the one test that
 * replaces the settings restores them itself. The provider tests carry the parsed auth section one
 * step further, into the identity client.
 */
#include "app/core/cloud_config.h"
#include "app/core/cognito_auth_client.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/json/json_reader.h"
#include "shared/src/config/config.h"
#include "shared/src/config/deployment_settings.h"
#include "tests/support/run_loop.h"

namespace tessarel::cloud_config_test {
namespace {

Json parsed(const std::string& text) { return Json::parse(text); }

// Runs the loop until the change is complete, so the override is in force when this returns.
// Nullopt removes it.
void useOverride(std::optional<ConfigEnvironment> environment) {
  test::runUntilComplete(Config::setBackendOverride(environment));
}

// Tests that set an override leave none behind for the next test in the process.
class CloudConfigTest : public testing::Test {
 protected:
  void TearDown() override { useOverride(std::nullopt); }
};

TEST_F(CloudConfigTest, WithNoOverrideTheProductionRecordIsUsed) {
  test::runUntilComplete(Config::loadBackendOverride());
  // Stops the test if an override is present, because the comparisons below mean something only
  // without one.
  ASSERT_EQ(Config::backendOverride(), std::nullopt);
  EXPECT_EQ(cloudConfig(), baseConfig(ConfigEnvironment::prod));
  EXPECT_EQ(parsed(cloudConfig())["auth"]["userPool"]["poolId"],
            std::string(deploymentSettingsFor(ConfigEnvironment::prod).userPoolId));
}

TEST_F(CloudConfigTest, TheOverrideChoosesTheRecord) {
  // Each pass replaces the previous override directly, so switching between environments is
  // covered as well as setting the first one.
  for (const ConfigEnvironment environment : ConfigEnvironment::values()) {
    useOverride(environment);
    EXPECT_EQ(cloudConfig(), baseConfig(environment)) << environment.toString();
  }
}

TEST_F(CloudConfigTest, TheFixedSignInSettingsAreTheSameEverywhere) {
  for (const ConfigEnvironment environment : ConfigEnvironment::values()) {
    const Json config = parsed(baseConfig(environment));
    const Json& signIn = config["auth"]["signIn"];
    SCOPED_TRACE(environment.toString());
    EXPECT_EQ(signIn["authenticationFlowType"], "USER_SRP_AUTH");
    EXPECT_EQ(signIn["mfaConfiguration"], "OFF");
    EXPECT_EQ(signIn["mfaTypes"], Json::array({"SMS"}));
    EXPECT_EQ(signIn["passwordPolicy"]["minLength"], 8);
    // The lists without content must be present as empty arrays; a null value would not compare
    // equal.
    EXPECT_EQ(signIn["passwordPolicy"]["requiredCharacters"], Json::array());
    EXPECT_EQ(signIn["signupAttributes"], Json::array());
    EXPECT_EQ(signIn["usernameAttributes"], Json::array({"EMAIL"}));
    EXPECT_EQ(signIn["verificationMechanisms"], Json::array({"EMAIL"}));
    EXPECT_EQ(config["auth"]["hostedSignIn"]["scopes"],
              Json::array({"openid", "email", "profile", "aws.cognito.signin.user.admin"}));
    EXPECT_EQ(config["storage"]["defaultAccessLevel"], "private");
  }
}

// The redirects are one comma-separated string each and are compared whole, so their order and the
// absence of spaces count too.
struct EnvironmentCase {
  ConfigEnvironment environment;
  Json socialProviders;
  std::string signInRedirects;
  std::string signOutRedirects;
};

TEST_F(CloudConfigTest, SocialProvidersAndRedirectsFollowTheEnvironment) {
  const std::string local = "http://127.0.0.1:48000";
  // Production has four sign-in redirects: the app scheme, the local callback, the local root and
  // the web callback. Its sign-out list has three, as it names roots and no callback. Development
  // has no web address, so its lists are one shorter, and test is the environment without social
  // providers.
  const EnvironmentCase cases[] = {
      {ConfigEnvironment::prod, Json::array({"GOOGLE", "APPLE"}),
       "myapp://," + local + "/auth/callback," + local + "/,https://app.tessarel.com/auth/callback",
       "myapp://," + local + "/,https://app.tessarel.com/"},
      {ConfigEnvironment::test, Json::array(),
       "myapp://," + local + "/auth/callback," + local + "/,https://app.test.tessarel.com/auth/callback",
       "myapp://," + local + "/,https://app.test.tessarel.com/"},
      {ConfigEnvironment::dev, Json::array({"GOOGLE", "APPLE"}), "myapp://," + local + "/auth/callback," + local + "/",
       "myapp://," + local + "/"},
  };
  for (const EnvironmentCase& each : cases) {
    const Json config = parsed(baseConfig(each.environment));
    SCOPED_TRACE(each.environment.toString());
    EXPECT_EQ(config["auth"]["signIn"]["socialProviders"], each.socialProviders);
    const std::vector<platform::HostedProvider> providers = CognitoAuthClient::hostedProvidersOf(config["auth"]);
    // Only the count is compared here, which shows that no listed provider is lost on conversion;
    // the next test covers identity and order.
    EXPECT_EQ(providers.size(), each.socialProviders.size());
    EXPECT_EQ(config["auth"]["hostedSignIn"]["signInRedirectUri"], each.signInRedirects);
    EXPECT_EQ(config["auth"]["hostedSignIn"]["signOutRedirectUri"], each.signOutRedirects);
  }
}

TEST_F(CloudConfigTest, TheHostedProvidersAreTheListedOnesInTheirOrderAndNoOthers) {
  // Builds the smallest auth section the conversion needs, with nothing but the provider list in
  // it.
  const auto providersOf = [](Json listed) {
    return CognitoAuthClient::hostedProvidersOf(Json{{"signIn", {{"socialProviders", std::move(listed)}}}});
  };
  using platform::HostedProvider;
  EXPECT_EQ(providersOf(Json::array({"APPLE", "GOOGLE"})),
            (std::vector<HostedProvider>{HostedProvider::apple, HostedProvider::google}));
  // An unknown name is skipped without an error, and the lowercase "google" adds no second entry.
  EXPECT_EQ(providersOf(Json::array({"FACEBOOK", "GOOGLE", "google"})),
            std::vector<HostedProvider>{HostedProvider::google});
  EXPECT_TRUE(providersOf(Json::array()).empty());
  // An auth section without "signIn" counts as an empty list instead of failing.
  EXPECT_TRUE(CognitoAuthClient::hostedProvidersOf(Json::object()).empty());
}

TEST_F(CloudConfigTest, DeploymentValuesComeFromTheDeploymentSettings) {
  for (const ConfigEnvironment environment : ConfigEnvironment::values()) {
    const DeploymentSettings& settings = deploymentSettingsFor(environment);
    const Json config = parsed(baseConfig(environment));
    const Json& auth = config["auth"];
    const Json& storage = config["storage"];
    SCOPED_TRACE(environment.toString());
    EXPECT_EQ(auth["identityPool"]["poolId"], std::string(settings.identityPoolId));
    EXPECT_EQ(auth["userPool"]["poolId"], std::string(settings.userPoolId));
    EXPECT_EQ(auth["userPool"]["appClientId"], std::string(settings.appClientId));
    EXPECT_EQ(auth["hostedSignIn"]["appClientId"], std::string(settings.appClientId));
    EXPECT_EQ(auth["hostedSignIn"]["webDomain"], std::string(settings.hostedSignInDomain));
    // Pointers, because a braced list cannot hold references. They point into the parsed
    // configuration, which outlives the loop. The default bucket's region is not among the four
    // places compared.
    for (const Json* regional : {&auth["identityPool"], &auth["userPool"], &storage, &storage["buckets"]["data"]}) {
      EXPECT_EQ((*regional)["region"], std::string(settings.region));
    }
    EXPECT_EQ(auth["userPool"]["endpoint"], settings.userPoolEndpoint);
    EXPECT_EQ(auth["identityPool"]["endpoint"], settings.identityPoolEndpoint);
    EXPECT_EQ(auth["hostedSignIn"]["endpoint"], settings.hostedSignInEndpoint);
    EXPECT_EQ(storage["endpoint"], settings.storageEndpoint);
    // False for the endpoints set here; the value follows from the storage endpoint, as the test
    // with local addresses shows.
    EXPECT_EQ(storage["pathStyle"], false);
    EXPECT_EQ(storage["bucket"], std::string(settings.bucket));
    EXPECT_EQ(storage["buckets"]["default"]["bucket"], std::string(settings.bucket));
    EXPECT_EQ(storage["buckets"]["data"]["bucket"], std::string(settings.dataBucket));
  }
  // Test and development share the non-production pools; production has its own.
  const DeploymentSettings& test = deploymentSettingsFor(ConfigEnvironment::test);
  const DeploymentSettings& dev = deploymentSettingsFor(ConfigEnvironment::dev);
  const DeploymentSettings& prod = deploymentSettingsFor(ConfigEnvironment::prod);
  EXPECT_EQ(test.userPoolId, dev.userPoolId);
  EXPECT_EQ(test.identityPoolId, dev.identityPoolId);
  // Keeps production users and content apart from the other two environments: a value copied
  // across by mistake would fail here.
  EXPECT_NE(prod.userPoolId, test.userPoolId);
  EXPECT_NE(prod.identityPoolId, test.identityPoolId);
  EXPECT_NE(prod.bucket, test.bucket);
}

TEST_F(CloudConfigTest, AStoreAddressedByIpOrLocalhostGetsTheBucketInThePath) {
  for (const auto& [endpoint, pathStyle] : {std::pair{"http://127.0.0.1:9000", true},
                                            {"http://localhost:9000", true},
                                            {"https://s3.eu-central-1.amazonaws.com", false}}) {
    // A copy of the production settings, because with no override set cloudConfig builds the
    // production record. Only the endpoint changes, so the difference in path style can come from
    // nothing else.
    DeploymentSettings settings = deploymentSettingsFor(ConfigEnvironment::prod);
    settings.storageEndpoint = endpoint;
    useDeploymentSettings(settings);
    EXPECT_EQ(parsed(cloudConfig())["storage"]["pathStyle"], pathStyle) << endpoint;
  }
  // The fixture's clean-up clears the override but not the settings, so without this line later
  // tests would see the last endpoint. The expectations above don't stop the test on failure, so a
  // mismatch still gets here.
  useBuiltInDeploymentSettings();
}

TEST_F(CloudConfigTest, TheStorageDefaultBucketIsTheConfigBucket) {
  for (const ConfigEnvironment environment : ConfigEnvironment::values()) {
    useOverride(environment);
    // Both sides follow the override, so this ties two separate lookups together: uploads through
    // the storage client and code that asks Config must name the same bucket.
    EXPECT_EQ(parsed(cloudConfig())["storage"]["bucket"], Config::bucket()) << environment.toString();
  }
}

}  // namespace
}  // namespace tessarel::cloud_config_test
