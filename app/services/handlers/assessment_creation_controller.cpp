/*
 * Keeps a creation flow going independently of the views that display it, and stores what it
 * reports until someone collects it. start hands the context to the handler, whose dialog and
 * navigation requests come back through Host to a view that is mounted at that moment. The
 * callbacks, and a flow that ends in an exception, both become entries in outcomes_, followed by
 * changed(). creating_ is the gate: start sets it, and a report or the end of the flow clears it.
 */
#include "app/services/handlers/assessment_creation_controller.h"

#include <any>
#include <exception>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/container_ref_provider.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/models/event.h"
#include "shared/src/models/property.h"

namespace tessarel {

// The flow's view: whichever view is attached now, while it is shown.
class AssessmentCreationController::Host final : public AssessmentCreationHost {
 public:
  void attach(std::shared_ptr<AssessmentCreationHost> view) {
    // Unmounted views are dropped only here, so the last one stays held until another is attached.
    // Null must not be passed in, because isMounted is called on each held entry.
    std::erase_if(views_, [](const std::shared_ptr<AssessmentCreationHost>& held) { return !held->isMounted(); });
    views_.push_back(std::move(view));
  }

  [[nodiscard]] bool isMounted() const override { return shown() != nullptr; }

  void push(const std::string& location, std::any payload) override {
    AssessmentCreationHost* view = shown();
    if (!view) throw std::runtime_error("No view of the creation is shown");
    view->push(location, std::move(payload));
  }

  [[nodiscard]] platform::Future<std::shared_ptr<Assessment>> showCreationDialog(
      AssessmentCreationContext context, std::function<void(std::shared_ptr<Assessment>)> onCompleted) override {
    AssessmentCreationHost* view = shown();
    // Thrown before any future exists; interactiveFlow catches it around the call and reports it
    // as a dialog failure.
    if (!view) throw std::runtime_error("No view of the creation is shown");
    return view->showCreationDialog(std::move(context), std::move(onCompleted));
  }

 private:
  [[nodiscard]] AssessmentCreationHost* shown() const {
    // Searched from the newest: with A then B attached and both mounted, B answers; once B is
    // unmounted, A answers again.
    for (auto view = views_.rbegin(); view != views_.rend(); ++view) {
      if ((*view)->isMounted()) return view->get();
    }
    return nullptr;
  }

  std::vector<std::shared_ptr<AssessmentCreationHost>> views_;
};

AssessmentCreationController::AssessmentCreationController(std::string key)
    : key_(std::move(key)), host_(std::make_shared<Host>()) {}

void AssessmentCreationController::attachView(std::shared_ptr<AssessmentCreationHost> view) {
  host_->attach(std::move(view));
}

void AssessmentCreationController::start(AssessmentCreationContext context, bool direct) {
  if (creating_) return;
  if (!handler_) {
    handler_ = std::make_unique<AssessmentCreationHandler>(host_, container().read(platform::containerRefProvider));
  }
  // Set before the handler is called, so that a report arriving during that call clears the flag
  // instead of being overwritten afterwards.
  creating_ = true;
  changed();
  // The callbacks hold the controller weakly; the shared pointer given to running is what keeps it
  // alive for the length of the flow.
  const std::weak_ptr<AssessmentCreationController> weak = self<AssessmentCreationController>();
  auto onError = [weak](const std::string& message) {
    if (const auto self = weak.lock()) self->report({.success = false, .error = message, .failed = false});
  };
  auto onSuccess = [weak] {
    if (const auto self = weak.lock()) self->report({.success = true, .error = {}, .failed = false});
  };
  platform::Future<void> flow =
      direct ? handler_->handleDirectClaimAssessmentCreation(std::move(context), onError, onSuccess)
             : handler_->handleAssessmentCreation(std::move(context), onError, onSuccess);
  spawnHeld(running(self<AssessmentCreationController>(), std::move(flow)));
}

platform::Future<void> AssessmentCreationController::running(std::shared_ptr<AssessmentCreationController> self,
                                                             platform::Future<void> flow) {
  // The flow's exception comes back as a value, so the lines below run however it ended. A
  // cancellation also clears creating_, but leaves no outcome.
  const std::exception_ptr failure = co_await platform::failureOf(flow, platform::Cancellation::returned);
  self->creating_ = false;
  if (failure && !platform::isCancellation(failure)) {
    self->outcomes_.push_back(
        {.success = false, .error = "Failed to create assessment: " + describeException(failure).text, .failed = true});
  }
  self->changed();
}

void AssessmentCreationController::report(Outcome outcome) {
  // The flow's report ends its creation: what follows (opening what it made) starts no other.
  creating_ = false;
  // Outcomes are queued, not merged: if the handler runs onSuccess twice, two successes wait until
  // takeOutcomes empties the list.
  outcomes_.push_back(std::move(outcome));
  changed();
}

// A property with id 42 gives "property:42". A record without an id gives just "property:" or
// "event:", so such records of one type share a key.
std::string assessmentCreationKey(const AssessmentCreationContext& context) {
  switch (context.type()) {
    case AssessmentCreationType::property:
      return "property:" + (context.property() ? context.property()->id.value_or("") : std::string());
    case AssessmentCreationType::event:
      return "event:" + (context.event() ? context.event()->id.value_or("") : std::string());
    case AssessmentCreationType::standalone:
      break;
  }
  return "standalone";
}

const platform::NotifierProviderFamily<AssessmentCreationController, std::string> assessmentCreationControllerProvider(
    "assessmentCreationControllerProvider");

}  // namespace tessarel
