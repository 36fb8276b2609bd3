#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/async/future.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

// A register card's approval of its variation: posts the approval once through the finance client (the server
// decides who may approve), then reloads the project's variations and the variation's audit trail, so that the
// register and an open inspector show the approval and its audit event, and toasts "Variation approved"; a failure
// is logged and toasted. The post runs in the application's saves scope and is never cancelled by the card going
// (the card calls detach(), and is not called back). Holds no view. Main loop only; the container outlives it.
class VariationApproveController : public std::enable_shared_from_this<VariationApproveController> {
 public:
  static std::shared_ptr<VariationApproveController> create(tessarel::platform::ProviderContainer& container,
                                                            std::string projectId, std::string variationId);

  // Runs when approving starts or ends. One view at a time: a card rebuilt over the same variation takes over the
  // controller (and with it a running approval), and the card it replaced lets go only of its own hook.
  void onChanged(const void* owner, std::function<void()> changed);
  void detach(const void* owner);

  [[nodiscard]] bool approving() const { return approving_; }
  // "Approve variation", "Approving…" while approving.
  [[nodiscard]] std::string approveLabel() const;

  // Does nothing while an approval runs. Never fails.
  [[nodiscard]] tessarel::platform::Future<void> approve();

 private:
  VariationApproveController(tessarel::platform::ProviderContainer& container, std::string projectId,
                             std::string variationId);
  static tessarel::platform::Future<void> approving(std::shared_ptr<VariationApproveController> self);
  void changed() const;

  tessarel::platform::ProviderContainer& container_;
  std::string projectId_;
  std::string variationId_;
  bool approving_ = false;
  const void* owner_ = nullptr;
  std::function<void()> changed_;
};

}  // namespace cadix
