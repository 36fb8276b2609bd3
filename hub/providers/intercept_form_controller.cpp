/*
 * Runs the add form for one project and kind, from typed texts to the create request and its
 * toast. submit checks the trimmed texts, marks the form busy and hands the request to the
 * coroutine creating, which ends the busy state and either closes the form or leaves it as typed.
 * The kind picks the choice list, the starting choice, the labels and the endpoint, so those
 * branches have to agree. Each change of state is followed by changed(), which tells the bound
 * views.
 */
#include "hub/providers/intercept_form_controller.h"

#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "hub/providers/cadix_intercept_providers.h"
#include "hub/providers/cadix_toast_notifier.h"
#include "hub/providers/unconfirmed_write.h"
#include "platform/async/owned_work.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/utils/trim_text.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using platform::Future;

// The order counts in both lists, because choice_ is an index into them and startChoice names a
// position: 0 here is "SUPPLIER", 1 in kScopes is "PROJECT".
const std::vector<std::string> kSubjectTypes{"SUPPLIER", "JOB", "INVOICE"};
const std::vector<std::string> kScopes{"ONCE", "PROJECT", "ALWAYS"};

}  // namespace

const platform::NotifierProviderFamily<InterceptFormController, InterceptFormController::Key>
    interceptFormControllerProvider("interceptFormControllerProvider");

std::string toString(const InterceptFormController::Key& key) {
  return key.projectId + (key.kind == InterceptFormController::Kind::holdPoint ? "/hold points" : "/overrides");
}

// startChoice reads kind_, so this relies on kind_ being declared before choice_ in the class;
// members are initialised in that order.
InterceptFormController::InterceptFormController(const Key& key)
    : projectId_(key.projectId), kind_(key.kind), choice_(startChoice()) {}

int InterceptFormController::startChoice() const { return kind_ == Kind::holdPoint ? 0 : 1; }

void InterceptFormController::open() {
  open_ = true;
  changed();
}

void InterceptFormController::close() {
  open_ = false;
  firstText.clear();
  secondText.clear();
  choice_ = startChoice();
  changed();
}

const std::vector<std::string>& InterceptFormController::choices() const {
  return kind_ == Kind::holdPoint ? kSubjectTypes : kScopes;
}

// An index outside the current list is ignored and the earlier choice stays. This keeps choice_
// valid for submit, which indexes the list without a check of its own.
void InterceptFormController::choose(int index) {
  if (index < 0 || index >= static_cast<int>(choices().size())) return;
  choice_ = index;
  changed();
}

std::string InterceptFormController::submitLabel() const {
  if (kind_ == Kind::holdPoint) return busy_ ? "Setting…" : "Set hold point";
  return busy_ ? "Adding…" : "Add override";
}

// A call while busy completes at once and sends nothing. The texts are copied in trimmed form, so
// firstText and secondText stay as typed and are still there if the create fails.
Future<void> InterceptFormController::submit() {
  if (busy_) return Future<void>::ready();
  const std::string first = std::string(tessarel::trimUnicodeSpace(firstText));
  const std::string second = std::string(tessarel::trimUnicodeSpace(secondText));
  const std::string chosen = choices()[static_cast<std::size_t>(choice_)];
  if (kind_ == Kind::holdPoint) {
    if (first.empty() || second.empty()) {
      showCadixToast(container(), "A hold point needs a subject and a reason");
      return Future<void>::ready();
    }
    // Set before the request is made, so a second submit meets the guard at the top.
    busy_ = true;
    changed();
    Future<void> work =
        creating(self<InterceptFormController>(), createHoldPoint(container(), projectId_, chosen, first, second),
                 CadixToastEvent{.title = "Hold point set", .subtitle = second});
    hold(work);
    return work;
  }
  // Only the premise is required here. An empty secondText is passed on to createProjectOverride
  // as an empty string.
  if (first.empty()) {
    showCadixToast(container(), "The override needs your words", "write the premise before adding it");
    return Future<void>::ready();
  }
  busy_ = true;
  changed();
  Future<void> work =
      creating(self<InterceptFormController>(), createProjectOverride(container(), projectId_, first, second, chosen),
               CadixToastEvent{.title = "Override added to the register", .subtitle = "it holds until you release it"});
  hold(work);
  return work;
}

// Static, with the controller passed as a shared_ptr by value: the coroutine frame then owns a
// reference, and self stays valid after the suspension whatever the views do.
Future<void> InterceptFormController::creating(std::shared_ptr<InterceptFormController> self,
                                               Future<std::string> sending, CadixToastEvent success) {
  // failureOf hands the error back as a value instead of throwing it, so the code that ends the
  // busy state runs after a success and after a failure alike.
  const std::exception_ptr failure = co_await platform::failureOf(sending);
  const bool holdPoint = self->kind_ == Kind::holdPoint;
  if (failure) {
    tessarel::logError((holdPoint ? "Hold point create failed for project " : "Override create failed for project ") +
                       self->projectId_ + ": " + tessarel::describeException(failure).text);
  }
  self->busy_ = false;
  if (failure) {
    self->changed();
    // With no view bound the failure has already been logged, and the toast is left out.
    if (!self->bound()) co_return;
    // When unconfirmedText has a text for this failure, that text is the whole toast. Otherwise
    // the toast names the action and carries the error as its subtitle.
    if (const std::optional<std::string> told = unconfirmedText(failure)) {
      showCadixToast(self->container(), *told);
    } else {
      showCadixToast(self->container(), holdPoint ? "Could not set the hold point" : "Could not add the override",
                     tessarel::describeException(failure).text);
    }
    co_return;
  }
  // busy_ is already false here, so the one changed() inside close() shows the form both closed
  // and idle.
  self->close();
  if (self->bound()) showCadixToast(self->container(), std::move(success.title), std::move(success.subtitle));
}

}  // namespace cadix
