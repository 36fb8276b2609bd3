#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/async/future.h"
#include "shared/src/models/share_link_mode.h"

namespace tessarel {

class HttpClientWrapper;
class PublicShareLinkOnce;

// The link and e-mail requests behind one opening of the share dialog for a voice record or a report. The public
// link's state is asked once per instance: the mode and the public link read the same answer. A created link that
// comes back empty is answered as none. Holds the HTTP client. Main loop only.
class ShareLinkFlows {
 public:
  [[nodiscard]] static std::shared_ptr<ShareLinkFlows> forRecord(std::shared_ptr<HttpClientWrapper> client,
                                                                 std::string recordId);
  [[nodiscard]] static std::shared_ptr<ShareLinkFlows> forReport(std::shared_ptr<HttpClientWrapper> client,
                                                                 std::string reportId);

  // Public when the public link is active.
  [[nodiscard]] platform::Future<ShareLinkMode> mode();
  // The active public link, else none.
  [[nodiscard]] platform::Future<std::optional<std::string>> publicUrl();
  [[nodiscard]] platform::Future<std::optional<std::string>> restrictedUrl();
  [[nodiscard]] platform::Future<std::optional<std::string>> createPublicLink();
  [[nodiscard]] platform::Future<void> revokePublicLink();
  [[nodiscard]] platform::Future<void> sendEmail(std::string address, std::string message, ShareLinkMode mode);

 private:
  using LinkRequest = std::function<platform::Future<std::optional<std::string>>()>;
  struct Requests {
    std::shared_ptr<PublicShareLinkOnce> once;
    LinkRequest restricted;
    LinkRequest createPublic;
    std::function<platform::Future<void>()> revoke;
    std::function<platform::Future<void>(std::string address, std::string message, ShareLinkMode mode)> send;
  };
  explicit ShareLinkFlows(Requests requests) : requests_(std::move(requests)) {}

  Requests requests_;
};

}  // namespace tessarel
