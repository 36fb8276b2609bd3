/*
 * Lists, creates and revokes API keys under one REST path. Each method starts its request at once
 * and wraps the pending response in a helper that yields the typed result, so the object itself is
 * not touched after the call returns.
 */
#include "app/services/api/api_keys_api.h"

#include "platform/http/url_encoding.h"
#include "shared/src/api/api_reply.h"
#include "shared/src/api/http_client_wrapper.h"

namespace tessarel {

namespace {

constexpr const char* kApiKeysPath = "/go-api/api-keys";

}  // namespace

ApiKeysApi::ApiKeysApi(std::shared_ptr<HttpClientWrapper> client) : client_(std::move(client)) {}

platform::Future<std::vector<std::shared_ptr<ApiKeyView>>> ApiKeysApi::listApiKeys() {
  return listReplyUnder<ApiKeyView>(client_->get(goApiUrl(kApiKeysPath), "listApiKeys"), "apiKeys");
}

platform::Future<ApiKeyCreateResponse> ApiKeysApi::createApiKey(std::string name, std::vector<std::string> scopes,
                                                                DateTime expiresAt) {
  // The key names are part of the wire format; the expiry travels as text, not as a number.
  const Json body{{"name", name}, {"scopes", scopes}, {"expiresAt", expiresAt.toIso8601Utc()}};
  return recordReply<ApiKeyCreateResponse>(client_->post(goApiUrl(kApiKeysPath), body, "createApiKey"));
}

platform::Future<void> ApiKeysApi::revokeApiKey(std::string keyId) {
  // The id is encoded so that a slash in it cannot add a path segment.
  return emptyReply(client_->delete_(goApiUrl(std::string(kApiKeysPath) + "/" + platform::encodePathSegment(keyId)),
                                     std::nullopt, "revokeApiKey"));
}

}  // namespace tessarel
