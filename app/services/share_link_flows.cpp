/*
 * Binds one record or one report to the requests the share dialog needs, so that callers need not
 * know which of the two they have. Each factory fills the same set of callbacks with calls to its
 * own API, and the public methods just forward to them. The mode and the public link both go
 * through one shared object, while creating, revoking and sending go straight to the API.
 */
#include "app/services/share_link_flows.h"

#include <utility>

#include "app/services/api/public_share_link_once.h"
#include "app/services/api/record_share_link.h"
#include "app/services/api/records_share_api.h"
#include "app/services/api/reports_api.h"

namespace tessarel {
namespace {

// Reduces an API's link answer to its text, whatever the link type, as long as it has a `link`
// string. The future is taken by value so that it stays alive during the wait.
template <class Link>
platform::Future<std::optional<std::string>> linkOf(platform::Future<Link> making) {
  const Link link = co_await making;
  // Empty text becomes none here, so callers of the restricted and create requests need only test
  // whether a value is present.
  if (link.link.empty()) co_return std::nullopt;
  co_return link.link;
}

}  // namespace

std::shared_ptr<ShareLinkFlows> ShareLinkFlows::forRecord(std::shared_ptr<HttpClientWrapper> client,
                                                          std::string recordId) {
  // Each callback below copies the client and this id, so each can run repeatedly and none depends
  // on another.
  const std::string id = std::move(recordId);
  // The constructor is private, which std::make_shared cannot reach, so the object is made with
  // new.
  return std::shared_ptr<ShareLinkFlows>(new ShareLinkFlows(Requests{
      .once = std::make_shared<PublicShareLinkOnce>(
          [client, id] { return RecordsShareApi(client).getPublicShareLink(id); }),
      .restricted = [client, id] { return linkOf(RecordsShareApi(client).createShareLink(id)); },
      .createPublic = [client, id] { return linkOf(RecordsShareApi(client).createPublicShareLink(id)); },
      .revoke = [client, id] { return RecordsShareApi(client).revokePublicShareLink(id); },
      .send =
          [client, id](std::string address, std::string message, ShareLinkMode mode) {
            return RecordsShareApi(client).shareByEmail(id, std::move(address), std::move(message), mode);
          },
  }));
}

std::shared_ptr<ShareLinkFlows> ShareLinkFlows::forReport(std::shared_ptr<HttpClientWrapper> client,
                                                          std::string reportId) {
  const std::string id = std::move(reportId);
  // The same wiring as forRecord, over the reports API. A callback added to Requests has to be
  // filled in both factories, or calling it on the other kind throws.
  return std::shared_ptr<ShareLinkFlows>(new ShareLinkFlows(Requests{
      .once = std::make_shared<PublicShareLinkOnce>([client, id] { return ReportsApi(client).getPublicShareLink(id); }),
      .restricted = [client, id] { return linkOf(ReportsApi(client).createShareLink(id)); },
      .createPublic = [client, id] { return linkOf(ReportsApi(client).createPublicShareLink(id)); },
      .revoke = [client, id] { return ReportsApi(client).revokePublicShareLink(id); },
      .send =
          [client, id](std::string address, std::string message, ShareLinkMode mode) {
            return ReportsApi(client).shareByEmail(id, std::move(address), std::move(message), mode);
          },
  }));
}

// mode and publicUrl must be given the same `once` object; that is what lets them share one
// answer.
platform::Future<ShareLinkMode> ShareLinkFlows::mode() { return PublicShareLinkOnce::mode(requests_.once); }

platform::Future<std::optional<std::string>> ShareLinkFlows::publicUrl() {
  return PublicShareLinkOnce::publicUrl(requests_.once);
}

// Not a coroutine: it hands back the callback's own future. Nothing is remembered, so every call
// sends the request again; the same holds for creating and revoking.
platform::Future<std::optional<std::string>> ShareLinkFlows::restrictedUrl() { return requests_.restricted(); }

platform::Future<std::optional<std::string>> ShareLinkFlows::createPublicLink() { return requests_.createPublic(); }

platform::Future<void> ShareLinkFlows::revokePublicLink() { return requests_.revoke(); }

platform::Future<void> ShareLinkFlows::sendEmail(std::string address, std::string message, ShareLinkMode mode) {
  return requests_.send(std::move(address), std::move(message), mode);
}

}  // namespace tessarel
