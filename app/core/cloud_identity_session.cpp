#include "app/core/cloud_identity_session.h"

#include "app/core/cloud_clients.h"
#include "shared/src/models/cognito_identity_session.h"

namespace tessarel {

platform::Future<std::string> CloudIdentitySession::accessToken() {
  try {
    return CognitoIdentitySession(CloudClients::instance().effectiveIdentity()).accessToken();
  } catch (...) {
    return platform::Future<std::string>::failed(std::current_exception());
  }
}

}  // namespace tessarel
