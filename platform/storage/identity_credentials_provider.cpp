/*
 * Translates the identity client's answer into the storage client's credential type and keeps no
 * copy of it, so each call to credentials() asks the identity client again.
 */
#include "platform/storage/identity_credentials_provider.h"

#include <utility>

#include "platform/identity/cognito_client.h"

namespace tessarel::platform {
namespace {

// Holds a shared pointer, so a fetch under way can outlive its provider.
Future<AwsCredentials> fetch(std::shared_ptr<CognitoClient> identity) {
  Future<IdentityPoolCredentials> asking = identity->awsCredentials();
  const IdentityPoolCredentials issued = co_await asking;
  AwsCredentials credentials{issued.accessKeyId, issued.secretKey, issued.sessionToken, issued.expiresAtMillis};
  co_return credentials;
}

}  // namespace

IdentityCredentialsProvider::IdentityCredentialsProvider(std::shared_ptr<CognitoClient> identity)
    : identity_(std::move(identity)) {}

Future<AwsCredentials> IdentityCredentialsProvider::credentials() { return fetch(identity_); }

}  // namespace tessarel::platform
