#pragma once

#include <memory>
#include <string>

#include "platform/async/future.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/provider_family.h"

namespace cadix {

// A register card's approval of its variation: posts the approval once through the finance client (the server
// decides who may approve), then reloads the project's variations and the variation's audit trail, so that the
// register and an open inspector show the approval and its audit event, and toasts "Variation approved"; a failure
// is logged and toasted. Keyed by the variation's id, so a card the register makes anew while the approval runs binds
// it and shows it running. The post runs in the application's saves scope and holds the controller; the card's going
// never cancels it. Holds no view. Main loop only.
class VariationApproveController final : public tessarel::platform::ControllerNotifier {
 public:
  explicit VariationApproveController(std::string variationId);

  [[nodiscard]] bool approving() const { return approving_; }
  // "Approve variation", "Approving…" while approving.
  [[nodiscard]] std::string approveLabel() const;

  // Approves the variation of `projectId`. Does nothing while an approval runs. Never fails.
  [[nodiscard]] tessarel::platform::Future<void> approve(std::string projectId);

 private:
  static tessarel::platform::Future<void> approving(std::shared_ptr<VariationApproveController> self,
                                                    std::string projectId);

  std::string variationId_;
  bool approving_ = false;
};

extern const tessarel::platform::NotifierProviderFamily<VariationApproveController, std::string>
    variationApproveControllerProvider;

}  // namespace cadix
