#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "shared/src/models/share_link_mode.h"

namespace tessarel {

// One answer about a public link per opening of a share dialog: the first reader (the mode or the link) asks,
// readers meanwhile wait for that answer, later readers get it at once. A failure reaches the readers waiting and
// lets the next one ask again. Main loop only.
class PublicShareLinkOnce {
 public:
  using Fetch = std::function<platform::Future<PublicShareLinkState>()>;

  explicit PublicShareLinkOnce(Fetch fetch) : fetch_(std::move(fetch)) {}

  [[nodiscard]] static platform::Future<PublicShareLinkState> state(std::shared_ptr<PublicShareLinkOnce> self);
  // Public when the link is active.
  [[nodiscard]] static platform::Future<ShareLinkMode> mode(std::shared_ptr<PublicShareLinkOnce> self);
  // The active link, else none.
  [[nodiscard]] static platform::Future<std::optional<std::string>> publicUrl(
      std::shared_ptr<PublicShareLinkOnce> self);

 private:
  Fetch fetch_;
  std::optional<PublicShareLinkState> state_;
  bool asking_ = false;
  std::vector<platform::Completer<PublicShareLinkState>> waiting_;
};

}  // namespace tessarel
