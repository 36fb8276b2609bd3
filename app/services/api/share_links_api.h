#pragma once

#include <memory>
#include <string>

#include "platform/async/future.h"
#include "shared/src/api/api_reply.h"
#include "shared/src/models/share_link_mode.h"

namespace tessarel {

class HttpClientWrapper;

// The sharing that reports and voice records both offer, each under its own resource: by e-mail (the recipient
// always gets the "VIEWER" role), by link and by a public link that can be read and revoked. ReportsApi and
// RecordsShareApi hand their sharing to it. Holds only the HTTP client; calls under way do not need the object.
// Main loop only.
class ShareLinksApi {
 public:
  // `resource` is the path before the entity's id ("/go-api/reports/"); `entity` names the operations ("Report":
  // "shareReportByEmail", "createReportShareLink", "createPublicReportShareLink", "getPublicReportShareLink",
  // "revokePublicReportShareLink").
  ShareLinksApi(std::shared_ptr<HttpClientWrapper> client, std::string resource, std::string entity);

  [[nodiscard]] platform::Future<void> shareByEmail(std::string id, std::string toEmail, std::string message,
                                                    ShareLinkMode mode) const;
  // The answer is decoded by Link::fromJson.
  template <class Link>
  [[nodiscard]] platform::Future<Link> createShareLink(std::string id) const {
    return recordReply<Link>(postShareLink(id, "/share-link", "create" + entity_ + "ShareLink"));
  }
  template <class Link>
  [[nodiscard]] platform::Future<Link> createPublicShareLink(std::string id) const {
    return recordReply<Link>(postShareLink(id, "/public-share-link", "createPublic" + entity_ + "ShareLink"));
  }
  [[nodiscard]] platform::Future<PublicShareLinkState> getPublicShareLink(std::string id) const;
  [[nodiscard]] platform::Future<void> revokePublicShareLink(std::string id) const;

 private:
  [[nodiscard]] std::string url(const std::string& id, const std::string& rest) const;
  [[nodiscard]] platform::Future<HttpResponse> postShareLink(const std::string& id, const std::string& rest,
                                                             const std::string& operation) const;

  std::shared_ptr<HttpClientWrapper> client_;
  std::string resource_;
  std::string entity_;
};

}  // namespace tessarel
