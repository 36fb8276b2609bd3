#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "shared/src/widgets/chat/state/global_chat_host.h"

namespace tessarel {
class ProjectChatAdapter;
namespace platform {
class ProviderContainer;
}
}  // namespace tessarel

namespace cadix {

// The project tab's part in the one chat panel, without the toolkit: the adapter made once per project id and the
// tab's `GlobalChatHost`. The tab asks for the adapter on every build and syncs after that build's frame with the
// generation it read at build time. Main loop only; must not outlive `container`.
class ProjectTabChat {
 public:
  explicit ProjectTabChat(tessarel::platform::ProviderContainer& container) : host_(container) {}

  // None without a project; the cached adapter for the same id; else a new one, which replaces it.
  [[nodiscard]] std::shared_ptr<const tessarel::ProjectChatAdapter> adapterFor(
      const std::optional<std::string>& projectId);

  // The panel shows `adapter`'s project (its id the session key, primary mode, hosted by the shell) unless the tab
  // is not visible, the window is narrow or there is no adapter, when it is given back; nothing when the tab was
  // activated or deactivated since `generation` was read.
  void sync(std::shared_ptr<const tessarel::ProjectChatAdapter> adapter, bool narrow, std::int64_t generation);

  [[nodiscard]] tessarel::GlobalChatHost& host() { return host_; }

 private:
  tessarel::GlobalChatHost host_;
  std::shared_ptr<const tessarel::ProjectChatAdapter> adapter_;
  std::string adapterProjectId_;
};

}  // namespace cadix
