/*
 * Carries out e-mail, link and public link sharing for whichever resource and entity the
 * constructor was given. Each call joins resource, encoded id and a fixed ending into a URL, and
 * builds its operation name around the entity. The templates that create links live in the header
 * and come here through postShareLink.
 */
#include "app/services/api/share_links_api.h"

#include "platform/http/url_encoding.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/models/role.h"

namespace tessarel {

ShareLinksApi::ShareLinksApi(std::shared_ptr<HttpClientWrapper> client, std::string resource, std::string entity)
    : client_(std::move(client)), resource_(std::move(resource)), entity_(std::move(entity)) {}

// With resource "/go-api/reports/", id "r1" and rest "/share-email" the path is
// "/go-api/reports/r1/share-email".
std::string ShareLinksApi::url(const std::string& id, const std::string& rest) const {
  return goApiUrl(resource_ + platform::encodePathSegment(id) + rest);
}

// Sends no body. Being defined here, it lets the header's templates post while HttpClientWrapper
// is only forward declared there.
platform::Future<HttpResponse> ShareLinksApi::postShareLink(const std::string& id, const std::string& rest,
                                                            const std::string& operation) const {
  return client_->post(url(id, rest), std::nullopt, operation);
}

platform::Future<void> ShareLinksApi::shareByEmail(std::string id, std::string toEmail, std::string message,
                                                   ShareLinkMode mode) const {
  Json body = Json::object();
  body["toEmail"] = toEmail;
  body["message"] = message;
  body["mode"] = std::string(toWire(mode));
  body["role"] = std::string(Role(Role::viewer).toJson());
  return emptyReply(client_->post(url(id, "/share-email"), std::move(body), "share" + entity_ + "ByEmail"));
}

platform::Future<PublicShareLinkState> ShareLinksApi::getPublicShareLink(std::string id) const {
  return recordReply<PublicShareLinkState>(
      client_->get(url(id, "/public-share-link"), "getPublic" + entity_ + "ShareLink"));
}

// Same path as reading and creating the public link; only the HTTP method differs.
platform::Future<void> ShareLinksApi::revokePublicShareLink(std::string id) const {
  return emptyReply(
      client_->delete_(url(id, "/public-share-link"), std::nullopt, "revokePublic" + entity_ + "ShareLink"));
}

}  // namespace tessarel
