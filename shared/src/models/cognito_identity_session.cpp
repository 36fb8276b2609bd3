/*
 * Answers a request for an access token by awaiting the Cognito client's session and returning the
 * token in it.
 */
#include "shared/src/models/cognito_identity_session.h"

#include "platform/identity/cognito_client.h"

namespace tessarel {

namespace {

// Taking the pointer by value puts a copy in the coroutine frame, which keeps the client alive
// across the await.
platform::Future<std::string> accessTokenOf(std::shared_ptr<platform::CognitoClient> client) {
  platform::Future<platform::AuthSession> asking = client->session();
  const platform::AuthSession session = co_await asking;
  co_return session.accessToken;
}

}  // namespace

platform::Future<std::string> CognitoIdentitySession::accessToken() { return accessTokenOf(client_); }

}  // namespace tessarel
