/*
 * Checks that one configuration text sets up the identity client and the storage client together,
 * and that wrong input or wrong order is refused with a usable message. Clients are added to a
 * library first, then configured once from the text; before that, or after a failure, asking for a
 * client throws. The storage client is also tested alone, with hand-made providers, to reach the
 * errors that depend on what the identity client supplies.
 */
#include "app/core/cloud_client_library.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/core/cloud_config.h"
#include "app/core/cognito_auth_client.h"
#include "app/core/storage_s3_without_configure_cleanup.h"
#include "platform/identity/credential_store.h"
#include "platform/storage/identity_credentials_provider.h"
#include "shared/src/config/deployment_settings.h"

namespace tessarel::cloud_client_library_test {
namespace {

const std::string kConfig = baseConfig(ConfigEnvironment::test);

// The factory captures one store, so each call of it hands out the same credentials rather than an
// empty new store. The URL launcher is left empty.
std::shared_ptr<CognitoAuthClient> authClient() {
  auto store = std::make_shared<platform::MemoryCredentialStore>();
  return std::make_shared<CognitoAuthClient>([store] { return store; }, platform::UrlLauncher{});
}

// The message and recovery suggestion of the configuration error `configure` throws.
template <class Configure>
std::pair<std::string, std::string> configurationError(Configure configure) {
  // Only CloudConfigurationError is caught; another exception type passes through and fails the
  // calling test by itself.
  try {
    configure();
  } catch (const CloudConfigurationError& error) {
    return {error.what(), error.recoverySuggestion()};
  }
  // Records the failure without stopping the test, then returns two empty strings, which also fail
  // the caller's comparison with a message.
  ADD_FAILURE() << "no CloudConfigurationError";
  return {};
}

TEST(CloudClientLibraryTest, ConfiguresTheIdentityAndStorageClientsFromOneText) {
  CloudClientLibrary library;
  library.addClients({authClient(), std::make_shared<StorageS3WithoutConfigureCleanup>()});
  EXPECT_THROW((void)library.client<CognitoAuthClient>(), CloudNotConfiguredError);
  library.configure(kConfig);
  // An assertion that stops the test, because the next lines dereference clients that exist only
  // after configuration.
  ASSERT_TRUE(library.isConfigured());
  const platform::CognitoConfig& cognito = library.client<CognitoAuthClient>()->cognito()->config();
  EXPECT_EQ(cognito.userPoolId, std::string(deploymentSettingsFor(ConfigEnvironment::test).userPoolId));
  EXPECT_EQ(cognito.userPoolEndpoint, "https://cognito-idp.eu-central-1.amazonaws.com/");
  EXPECT_EQ(cognito.identityEndpoint, "https://cognito-identity.eu-central-1.amazonaws.com/");
  EXPECT_EQ(cognito.hostedDomain, "https://auth.test.tessarel.com");
  EXPECT_EQ(cognito.scopes, (std::vector<std::string>{"openid", "email", "profile", "aws.cognito.signin.user.admin"}));
  EXPECT_EQ(library.client<StorageS3WithoutConfigureCleanup>()->bucket(), "tessarel-content-nonprod");
}

TEST(CloudClientLibraryTest, RefusesTextThatIsNotJsonAndASecondConfiguration) {
  CloudClientLibrary broken;
  broken.addClients({authClient()});
  // The text breaks off after the "auth" key, so it fails as JSON before any client could be set
  // up from it.
  EXPECT_THROW(broken.configure("{\"auth\": "), CloudConfigurationError);
  EXPECT_FALSE(broken.isConfigured());

  CloudClientLibrary library;
  library.addClients({authClient()});
  library.configure(kConfig);
  EXPECT_EQ(configurationError([&] { library.configure(kConfig); }).first,
            "The identity and storage clients are already configured.");
  // Configuring also closes the list of clients: a later addition is refused instead of staying
  // unconfigured.
  EXPECT_THROW(library.addClients({authClient()}), CloudConfigurationError);
}

TEST(StorageS3WithoutConfigureCleanupTest, NeedsItsSectionAndTheIdentityClientsProviders) {
  const Json config = Json::parse(kConfig);
  Json withoutStorage = config;
  // Erased from a copy, so that the other cases and the successful run below still have the
  // section.
  withoutStorage.erase("storage");
  const auto cognito = platform::CognitoClient::create(CognitoAuthClient::cognitoConfigOf(config["auth"]),
                                                       std::make_shared<platform::MemoryCredentialStore>(), {});
  // Both providers rest on the same Cognito client. The variant below keeps that client but has no
  // source of storage credentials.
  const CloudAuthProviders both{cognito, std::make_shared<platform::IdentityCredentialsProvider>(cognito)};
  const CloudAuthProviders tokensOnly{cognito, nullptr};
  const std::string suggestion = StorageS3WithoutConfigureCleanup::kAddIdentityClient;
  struct Case {
    const char* name;
    Json config;
    CloudAuthProviders providers;
    std::string message;
    std::string suggestion;
  };
  // The second case lacks both providers and gets the user pool message, so that one is reported
  // ahead of the credential provider. Only the two provider cases carry a suggestion, since adding
  // the identity client cures them but not an absent section.
  const Case cases[] = {
      {"no storage section", withoutStorage, both, "No Storage S3 plugin config detected.", ""},
      {"no identity client", config, {}, "No Cognito User Pool provider found for Storage.", suggestion},
      {"no credential provider", config, tokensOnly, "No credential provider found for Storage.", suggestion},
  };
  for (const Case& each : cases) {
    StorageS3WithoutConfigureCleanup storage;
    // configure takes the providers by non-const reference and the table is const, so each case
    // works on its own copy.
    CloudAuthProviders providers = each.providers;
    const auto [message, hint] = configurationError([&] { storage.configure(each.config, providers); });
    EXPECT_EQ(message, each.message) << each.name;
    EXPECT_EQ(hint, each.suggestion) << each.name;
    // A refused configuration must leave no half-built S3 client behind.
    EXPECT_THROW((void)storage.s3(), CloudNotConfiguredError) << each.name;
  }

  StorageS3WithoutConfigureCleanup storage;
  CloudAuthProviders providers = both;
  storage.configure(config, providers);
  EXPECT_NO_THROW((void)storage.s3());
  EXPECT_EQ(configurationError([&] { storage.configure(config, providers); }).first,
            "The storage configuration can be set only once.");
  // Reset brings back the state before configuration, with the same exception.
  storage.reset();
  EXPECT_THROW((void)storage.s3(), CloudNotConfiguredError);
}

TEST(StorageS3WithoutConfigureCleanupTest, ALibraryWithoutTheIdentityClientFailsToConfigure) {
  CloudClientLibrary library;
  // Without an identity client in the list nothing supplies the providers, and the storage
  // client's error comes out of the library's configure.
  library.addClients({std::make_shared<StorageS3WithoutConfigureCleanup>()});
  EXPECT_EQ(configurationError([&] { library.configure(kConfig); }).first,
            "No Cognito User Pool provider found for Storage.");
  EXPECT_FALSE(library.isConfigured());
  EXPECT_THROW((void)library.client<StorageS3WithoutConfigureCleanup>(), CloudNotConfiguredError);
}

}  // namespace
}  // namespace tessarel::cloud_client_library_test
