#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/services/handlers/assessment_creation_handler.h"
#include "app/services/shared/assessment_creation_context.h"
#include "platform/async/future.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/provider_family.h"

namespace tessarel {

// One creation flow per record (a claim, a property, or the standalone "New Assessment"), which outlives the views
// that start it: from the press until the flow reports (a success, an error, the dialog's cancellation) a press
// starts nothing, and the flow's dialog and its navigation go through the view attached now, so a flow started before
// its button was rebuilt still opens what it made. What the flow reports is left for the view bound when it comes.
// Keyed by assessmentCreationKey; disposed once no view binds it and no flow runs. Main loop only.
class AssessmentCreationController final : public platform::ControllerNotifier {
 public:
  // What the flow reported: a success, or the text of an error (its cancellation too); `failed` when the flow itself
  // failed rather than reported.
  struct Outcome {
    bool success = false;
    std::string error;
    bool failed = false;
  };

  explicit AssessmentCreationController(std::string key);

  // A view shown now, through which the flow shows its dialog and navigates: the last one attached that is still
  // shown.
  void attachView(std::shared_ptr<AssessmentCreationHost> view);
  [[nodiscard]] bool creating() const { return creating_; }
  // Starts the flow for `context` unless one runs; `direct` makes the claim's draft assessment without the dialog.
  void start(AssessmentCreationContext context, bool direct);
  [[nodiscard]] std::vector<Outcome> takeOutcomes() { return std::exchange(outcomes_, {}); }

 private:
  class Host;

  [[nodiscard]] static platform::Future<void> running(std::shared_ptr<AssessmentCreationController> self,
                                                      platform::Future<void> flow);
  void report(Outcome outcome);

  std::string key_;
  std::shared_ptr<Host> host_;
  std::unique_ptr<AssessmentCreationHandler> handler_;
  bool creating_ = false;
  std::vector<Outcome> outcomes_;
};

// "standalone", "property:<id>" or "event:<id>".
[[nodiscard]] std::string assessmentCreationKey(const AssessmentCreationContext& context);
extern const platform::NotifierProviderFamily<AssessmentCreationController, std::string>
    assessmentCreationControllerProvider;

}  // namespace tessarel
