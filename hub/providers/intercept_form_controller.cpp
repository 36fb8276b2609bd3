#include "hub/providers/intercept_form_controller.h"

#include <exception>
#include <utility>

#include "hub/providers/cadix_intercept_providers.h"
#include "hub/providers/cadix_toast_notifier.h"
#include "platform/async/owned_work.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/utils/trim_text.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using platform::Future;

const std::vector<std::string> kSubjectTypes{"SUPPLIER", "JOB", "INVOICE"};
const std::vector<std::string> kScopes{"ONCE", "PROJECT", "ALWAYS"};

}  // namespace

std::shared_ptr<InterceptFormController> InterceptFormController::create(platform::ProviderContainer& container,
                                                                         std::string projectId, Kind kind) {
  return std::shared_ptr<InterceptFormController>(new InterceptFormController(container, std::move(projectId), kind));
}

InterceptFormController::InterceptFormController(platform::ProviderContainer& container, std::string projectId,
                                                 Kind kind)
    : container_(container), projectId_(std::move(projectId)), kind_(kind), choice_(startChoice()) {}

int InterceptFormController::startChoice() const { return kind_ == Kind::holdPoint ? 0 : 1; }

void InterceptFormController::detach() {
  shown_ = false;
  changed_ = nullptr;
}

void InterceptFormController::changed() const {
  if (changed_) changed_();
}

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

void InterceptFormController::choose(int index) {
  if (index < 0 || index >= static_cast<int>(choices().size())) return;
  choice_ = index;
  changed();
}

std::string InterceptFormController::submitLabel() const {
  if (kind_ == Kind::holdPoint) return busy_ ? "Setting…" : "Set hold point";
  return busy_ ? "Adding…" : "Add override";
}

Future<void> InterceptFormController::submit() {
  if (busy_) return Future<void>::ready();
  const std::string first = std::string(tessarel::trimUnicodeSpace(firstText));
  const std::string second = std::string(tessarel::trimUnicodeSpace(secondText));
  const std::string chosen = choices()[static_cast<std::size_t>(choice_)];
  if (kind_ == Kind::holdPoint) {
    if (first.empty() || second.empty()) {
      showCadixToast(container_, "A hold point needs a subject and a reason");
      return Future<void>::ready();
    }
    busy_ = true;
    changed();
    return creating(shared_from_this(), createHoldPoint(container_, projectId_, chosen, first, second),
                    CadixToastEvent{.title = "Hold point set", .subtitle = second});
  }
  if (first.empty()) {
    showCadixToast(container_, "The override needs your words", "write the premise before adding it");
    return Future<void>::ready();
  }
  busy_ = true;
  changed();
  return creating(
      shared_from_this(), createProjectOverride(container_, projectId_, first, second, chosen),
      CadixToastEvent{.title = "Override added to the register", .subtitle = "it holds until you release it"});
}

Future<void> InterceptFormController::creating(std::shared_ptr<InterceptFormController> self,
                                               Future<std::string> sending, CadixToastEvent success) {
  const std::exception_ptr failure = co_await platform::failureOf(sending);
  const bool holdPoint = self->kind_ == Kind::holdPoint;
  if (failure) {
    tessarel::logError((holdPoint ? "Hold point create failed for project " : "Override create failed for project ") +
                       self->projectId_ + ": " + tessarel::describeException(failure).text);
  }
  if (!self->shown_) co_return;
  self->busy_ = false;
  if (failure) {
    self->changed();
    showCadixToast(self->container_, holdPoint ? "Could not set the hold point" : "Could not add the override",
                   tessarel::describeException(failure).text);
    co_return;
  }
  self->close();
  showCadixToast(self->container_, std::move(success.title), std::move(success.subtitle));
}

}  // namespace cadix
