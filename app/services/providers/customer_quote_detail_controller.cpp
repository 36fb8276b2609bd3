/*
 * Runs the actions of one customer quote's page and reads its linked project. Each public action
 * goes through begin(), which claims the single busy slot, then spawns a static coroutine that
 * awaits one backend call and finishes through end() with a follow-up for the page. Loading the
 * project stands apart: it has its own flag, ignores the busy slot and reports only through
 * project_. The coroutines take the controller as a shared_ptr, so it outlives their suspensions.
 */
#include "app/services/providers/customer_quote_detail_controller.h"

#include <utility>

#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"

namespace tessarel {

CustomerQuoteDetailController::CustomerQuoteDetailController(CustomerQuoteKey key) : key_(std::move(key)) {}

// Claims the slot: exchange gives the old value, so a second call while busy gets false and
// notifies nobody. A caller that gets true must see to it that end() runs.
bool CustomerQuoteDetailController::begin() {
  if (std::exchange(busy_, true)) return false;
  changed();
  return true;
}

void CustomerQuoteDetailController::end(CustomerQuoteFollowUp followUp) {
  // The slot is freed and the follow-up posted before changed(), so a listener woken by it finds
  // both in place and may start the next action.
  busy_ = false;
  followUps_.post(std::move(followUp));
  changed();
}

void CustomerQuoteDetailController::failed(const std::exception_ptr& failure) {
  // No kind is set, so the default, toast, applies.
  end({.notice = {UserNotificationSeverity::error, customerQuoteFailureText(failure)}});
}

void CustomerQuoteDetailController::loadProject() {
  // The flag is never cleared: later calls do nothing, even after a failed read.
  if (std::exchange(projectRequested_, true)) return;
  spawnHeld(readProject(self<CustomerQuoteDetailController>()));
}

platform::Future<void> CustomerQuoteDetailController::readProject(std::shared_ptr<CustomerQuoteDetailController> self) {
  platform::Future<std::optional<LinkedProjectSummary>> fetching =
      fetchLinkedProject(self->container(), self->key_.assessmentId);
  // failureOf hands the exception back as a value, null on success, so get() below is reached only
  // with a result. A cancellation comes back the same way and leaves project_ as it was.
  const std::exception_ptr failure = co_await platform::failureOf(fetching, platform::Cancellation::returned);
  if (failure && platform::isCancellation(failure)) co_return;
  if (failure) {
    self->project_ = {.isLoading = false, .hasError = true, .project = std::nullopt};
    logWarning("fetchLinkedProject error: " + describeException(failure).text);
  } else {
    // An empty optional is a valid result here: loaded, but the assessment has no project.
    self->project_ = {.isLoading = false, .hasError = false, .project = fetching.get()};
  }
  self->changed();
}

void CustomerQuoteDetailController::createProject() {
  if (begin()) spawnHeld(creatingProject(self<CustomerQuoteDetailController>()));
}

platform::Future<void> CustomerQuoteDetailController::creatingProject(
    std::shared_ptr<CustomerQuoteDetailController> self) {
  platform::Future<LinkedProjectSummary> creating =
      createProjectFromAssessment(self->container(), self->key_.assessmentId);
  const std::exception_ptr failure = co_await platform::failureOf(creating, platform::Cancellation::returned);
  if (failure && platform::isCancellation(failure)) co_return;
  if (failure) {
    self->failed(failure);
    co_return;
  }
  LinkedProjectSummary project = creating.get();
  // The id and name are copied first, as the project is moved into project_ on the way to the two
  // follow-ups.
  const std::string id = project.id;
  const std::string name = project.name;
  self->project_ = {.isLoading = false, .hasError = false, .project = std::move(project)};
  // Posted directly, not through end(), which would free the slot and notify before the
  // openProject step is there.
  self->followUps_.post({.notice = {UserNotificationSeverity::success, "Project created: " + name}});
  self->end({.kind = CustomerQuoteFollowUp::Kind::openProject, .id = id});
}

void CustomerQuoteDetailController::resend(CustomerQuote quote, std::string email) {
  if (begin()) spawnHeld(resending(self<CustomerQuoteDetailController>(), std::move(quote), std::move(email)));
}

// The quote and email are held by value in the coroutine, as the reminder needs them only after
// the reply has come.
platform::Future<void> CustomerQuoteDetailController::resending(std::shared_ptr<CustomerQuoteDetailController> self,
                                                                CustomerQuote quote, std::string email) {
  platform::Future<CustomerQuoteSendResult> sending =
      resendCustomerQuote(self->container(), self->key_.assessmentId, self->key_.quoteId);
  const std::exception_ptr failure = co_await platform::failureOf(sending, platform::Cancellation::returned);
  if (failure && platform::isCancellation(failure)) co_return;
  if (failure) {
    self->failed(failure);
    co_return;
  }
  self->end({.kind = CustomerQuoteFollowUp::Kind::composeReminder,
             .quote = std::move(quote),
             .email = std::move(email),
             .link = sending.get().link});
}

void CustomerQuoteDetailController::revise() {
  if (begin()) spawnHeld(revising(self<CustomerQuoteDetailController>()));
}

platform::Future<void> CustomerQuoteDetailController::revising(std::shared_ptr<CustomerQuoteDetailController> self) {
  // Revise then send ends on the server whatever becomes of this controller.
  platform::Future<CustomerQuoteSendResult> sending =
      reviseAndSendCustomerQuote(self->container(), self->key_.assessmentId, self->key_.quoteId);
  const std::exception_ptr failure = co_await platform::failureOf(sending, platform::Cancellation::returned);
  if (failure && platform::isCancellation(failure)) co_return;
  if (failure) {
    // Bypasses failed(): the page needs the exception itself, not its text, to choose between the
    // mailbox setup and showing the failure.
    self->end({.kind = CustomerQuoteFollowUp::Kind::reviseFailed, .failure = failure});
    co_return;
  }
  // Refers into `sending`, which must therefore stay alive until end() has its copies.
  const CustomerQuoteSendResult& result = sending.get();
  self->container().invalidate(customerQuotesProvider(self->key_.assessmentId));
  self->end({.kind = CustomerQuoteFollowUp::Kind::revised,
             .link = result.link,
             .emailError = result.emailError,
             .emailErrorCode = result.emailErrorCode});
}

void CustomerQuoteDetailController::cancel() {
  if (begin()) spawnHeld(cancelling(self<CustomerQuoteDetailController>()));
}

platform::Future<void> CustomerQuoteDetailController::cancelling(std::shared_ptr<CustomerQuoteDetailController> self) {
  platform::Future<void> cancelling =
      cancelCustomerQuote(self->container(), self->key_.assessmentId, self->key_.quoteId);
  const std::exception_ptr failure = co_await platform::failureOf(cancelling, platform::Cancellation::returned);
  if (failure && platform::isCancellation(failure)) co_return;
  if (failure) {
    self->failed(failure);
    co_return;
  }
  // No entries are invalidated here: cancelCustomerQuote has done so by the time its future
  // succeeds.
  self->end({.notice = {UserNotificationSeverity::success, "Quote cancelled"}});
}

const platform::NotifierProviderFamily<CustomerQuoteDetailController, CustomerQuoteKey>
    customerQuoteDetailControllerProvider("customerQuoteDetailControllerProvider");

}  // namespace tessarel
