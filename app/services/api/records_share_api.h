#pragma once

#include <memory>
#include <string>

#include "app/services/api/record_share_link.h"
#include "app/services/api/share_links_api.h"
#include "platform/async/future.h"
#include "shared/src/models/share_link_mode.h"

namespace tessarel {

class HttpClientWrapper;

// Sharing of voice records: by e-mail, by link and by a public link, as ShareLinksApi shares under
// "/go-api/records/". Holds only the HTTP client. Main loop only.
class RecordsShareApi {
 public:
  explicit RecordsShareApi(std::shared_ptr<HttpClientWrapper> client);

  // The recipient always gets the "VIEWER" role.
  [[nodiscard]] platform::Future<void> shareByEmail(std::string recordId, std::string toEmail, std::string message,
                                                    ShareLinkMode mode);
  [[nodiscard]] platform::Future<RecordShareLink> createShareLink(std::string recordId);
  [[nodiscard]] platform::Future<RecordShareLink> createPublicShareLink(std::string recordId);
  [[nodiscard]] platform::Future<PublicShareLinkState> getPublicShareLink(std::string recordId);
  [[nodiscard]] platform::Future<void> revokePublicShareLink(std::string recordId);

 private:
  ShareLinksApi shares_;
};

}  // namespace tessarel
