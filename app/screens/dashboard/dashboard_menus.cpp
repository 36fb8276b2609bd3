/*
 * Decides when the calibration card shows and runs the creation flow behind the New menu. A press
 * marks the menu busy and starts a coroutine, and the flow's callbacks or its failure clear the
 * mark again. The coroutine owns its copies of the host and ref and reaches the menu only through
 * a weak handle.
 */
#include "app/screens/dashboard/dashboard_menus.h"

#include <exception>
#include <utility>

#include "app/services/handlers/assessment_creation_handler.h"
#include "app/services/shared/assessment_creation_context.h"
#include "platform/async/owned_work.h"
#include "shared/src/errors/exception_text.h"

namespace tessarel {

bool calibrationCardVisible(CalibrationStage stage, const platform::AsyncValue<bool>& snoozed) {
  if (stage != CalibrationStage::notStarted) return false;
  // The value is read only after both tests pass; one that comes along with an error does not
  // count.
  return snoozed.hasValue() && !snoozed.hasError() && !*snoozed.value();
}

NewAssessmentMenu::NewAssessmentMenu(std::shared_ptr<AssessmentCreationHost> host, platform::Ref ref,
                                     RefreshAction refresh, ErrorAction onError)
    : host_(std::move(host)),
      ref_(std::move(ref)),
      refresh_(std::move(refresh)),
      onError_(std::move(onError)),
      alive_(std::make_shared<NewAssessmentMenu*>(this)) {}

NewAssessmentMenu::~NewAssessmentMenu() = default;

void NewAssessmentMenu::setCreating(bool creating) {
  // Set before the listener runs, so that creating() already gives the new state when the view
  // redraws.
  creating_ = creating;
  if (changed_) changed_();
}

platform::Future<void> NewAssessmentMenu::pressNewAssessment() {
  if (creating_) return platform::Future<void>::ready();
  setCreating(true);
  return run(host_, ref_, alive_);
}

platform::Future<void> NewAssessmentMenu::run(std::shared_ptr<AssessmentCreationHost> host, platform::Ref ref,
                                              std::weak_ptr<NewAssessmentMenu*> alive) {
  platform::Future<void> attempt = [](std::shared_ptr<AssessmentCreationHost> host, platform::Ref ref,
                                      std::weak_ptr<NewAssessmentMenu*> alive) -> platform::Future<void> {
    // The handler lives in this coroutine's frame, so it has to be awaited here to outlast the
    // flow.
    AssessmentCreationHandler handler(std::move(host), std::move(ref));
    platform::Future<void> flow = handler.handleAssessmentCreation(
        AssessmentCreationContext::standalone(),
        [alive](const std::string& message) {
          if (const auto self = alive.lock()) {
            (*self)->setCreating(false);
            if ((*self)->onError_) (*self)->onError_(message);
          }
        },
        [alive] {
          if (const auto self = alive.lock()) {
            (*self)->setCreating(false);
            if ((*self)->refresh_) (*self)->refresh_();
          }
        });
    co_await flow;
  }(std::move(host), std::move(ref), alive);
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return;
  // A flow that throws may have called neither callback; without this the menu would stay busy and
  // ignore every further press. A cancellation arrives here as a failure too.
  if (const auto self = alive.lock()) {
    (*self)->setCreating(false);
    if ((*self)->onError_) (*self)->onError_("Failed to create assessment: " + describeException(failure).text);
  }
}

}  // namespace tessarel
