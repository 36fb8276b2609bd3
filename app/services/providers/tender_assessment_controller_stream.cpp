// The tender controller's poll of the assessment while its files or its scope are worked on, and its handling of
// the assessment's change stream.

#include <exception>

#include "app/services/providers/assessment_todos_notifier.h"
#include "app/services/providers/line_items_notifications.h"
#include "app/services/providers/tender_assessment_controller.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment.h"
#include "shared/src/services/chat/go_agent_sse_service.h"

namespace tessarel {

namespace {

// The backend is generating the scope of line items.
bool isScopeGenerating(const std::shared_ptr<Assessment>& assessment) {
  // A missing assessment or a missing status counts as not generating, so neither keeps the poll
  // alive.
  return assessment && assessment->status &&
         (*assessment->status == ProcessingStatus::queued || *assessment->status == ProcessingStatus::inProgress);
}

}  // namespace

bool notifyTenderLineItemEntityChanged(const platform::Ref& ref, const AssessmentEntityChangedEventData& data) {
  // False means the event was not about line items and nothing was notified, so the caller can try
  // other entity types.
  if (data.entityType != "line_item") return false;
  notifyLineItemsChanged(ref.container(), lineItemsChangeOfEvent(data.assessmentId, data.action));
  return true;
}

// Polling.

bool TenderAssessmentController::isPollingNeeded() const {
  // Either reason is enough: files still processing, or a scope being generated after all files
  // are done.
  return current_.hasProcessingFiles() || isScopeGenerating(current_.assessment);
}

void TenderAssessmentController::startPollingIfNeeded() {
  // The poll is given the condition and the step as member pointers, so the step can look at the
  // state of the moment on each run.
  poll_.startIfNeeded(shared_from_this(), kPollInterval, &TenderAssessmentController::isPollingNeeded,
                      &TenderAssessmentController::pollStep);
}

// One round of the poll: fetches the assessment, publishes it, reloads the line items when a scope
// generation has just succeeded, and stops the poll once nothing is in progress.
platform::Future<void> TenderAssessmentController::pollStep(Self self) {
  if (!self->current_.assessment) {
    self->poll_.stop();
    co_return;
  }
  const platform::Ref ref = self->ref();
  // Read before the fetch, since the write below replaces the assessment. Comparing it with the
  // new status shows the change from generating to succeeded, so the reload runs for that change
  // and not on later rounds.
  const bool scopeWasGenerating = isScopeGenerating(self->current_.assessment);
  const std::string id = self->current_.assessment->id.value_or("");
  try {
    platform::Future<std::optional<Assessment>> fetching = fetchAssessment(self, ref, id);
    std::optional<Assessment> record = co_await fetching;
    // The controller may have been disposed during the fetch; nothing may be written after that.
    if (self->disposed_) co_return;
    // No record leaves the last known assessment in place.
    if (record) {
      auto fetched = std::make_shared<Assessment>(std::move(*record));
      self->write([&fetched](TenderAssessmentState& state) { state.assessment = fetched; });
    }
    const std::shared_ptr<Assessment> latest = self->current_.assessment;
    // An ended generation that ERRORED has no new line items to show.
    if (scopeWasGenerating && latest && latest->status == ProcessingStatus::succeeded) {
      logInfo("Polling: Scope generation succeeded, invalidating line items provider");
      // Other readers of this assessment's line items are told first, then this controller reloads
      // its own copy.
      notifyLineItemsChanged(ref.container(), {.assessmentId = id});
      platform::Future<void> refreshing = refreshLineItemsFromApi(self, ref);
      co_await refreshing;
    }
    // Reads the state again after the awaits. A round that throws does not get here, so a failed
    // fetch does not end the poll by itself and the next round can try again.
    if (!self->current_.hasProcessingFiles() && !isScopeGenerating(self->current_.assessment)) self->poll_.stop();
  } catch (...) {
    // Failures are logged and go no further; cancellation and errors after disposal are expected
    // and stay silent.
    if (!self->disposed_ && !platform::isCancellation(std::current_exception())) {
      logError(kPollingErrorLog + describeException(std::current_exception()).text);
    }
  }
}

// The change stream.

platform::Future<void> TenderAssessmentController::startChangeStream(Self self, platform::Ref ref,
                                                                     std::string assessmentId) {
  if (self->disposed_) co_return;
  try {
    // The callback is handed to changeStream_, a member of the controller. A strong pointer in it
    // could keep the controller alive through its own stream.
    std::weak_ptr<TenderAssessmentController> weak = self;
    platform::Future<bool> opening =
        self->changeStream_.open(ref, assessmentId, [weak, ref](const GoAgentEvent& event) {
          // An event that arrives after the controller is gone or disposed is dropped.
          if (auto controller = weak.lock(); controller && !controller->disposed_) {
            platform::spawn(controller->lifetime_, handleChangeEvent(controller, ref, event));
          }
        });
    // The line is logged only when opening answers true; false ends quietly.
    if (co_await opening) logInfo("Tender assessment SSE stream connected for " + assessmentId);
  } catch (...) {
    // A stream that cannot be opened is only a warning and does not fail the caller.
    if (!self->disposed_ && !platform::isCancellation(std::current_exception())) {
      logWarning("Failed to connect tender assessment SSE stream: " + describeException(std::current_exception()).text);
    }
  }
}

// The event is taken by value because the callback's reference need not outlive the first
// suspension. The entity types are tried in turn, and a type that is none of the three is ignored.
platform::Future<void> TenderAssessmentController::handleChangeEvent(Self self, platform::Ref ref, GoAgentEvent event) {
  if (event.type != GoAgentEventType::assessmentEntityChanged || !event.entityChanged) co_return;
  const AssessmentEntityChangedEventData data = *event.entityChanged;
  if (data.entityType == "todo") {
    platform::Future<void> refreshing = refreshTodosAfterChangeEvent(ref, data.assessmentId);
    co_await refreshing;
  } else if (notifyTenderLineItemEntityChanged(ref, data)) {
    // The notification comes before this, inside the condition; the sync then brings this
    // controller's line items in step with the tree.
    platform::Future<void> syncing = syncLineItemsFromTree(self, ref);
    co_await syncing;
  } else if (data.entityType == "summary") {
    logInfo("Tender SSE: summary event action=" + data.action);
    const std::optional<std::string> id = self->loadedId();
    // With no assessment loaded there is nothing the summary could belong to.
    if (!id) co_return;
    try {
      platform::Future<std::optional<AssessmentSummary>> fetching = fetchAssessmentSummary(self, ref, *id);
      const std::optional<AssessmentSummary> fetched = co_await fetching;
      // An empty answer keeps the old summary and leaves isSummaryGenerating as it was.
      if (!fetched) co_return;
      // Text, payload and flag change in one write, so no reader sees the new summary while it is
      // still marked as generating.
      self->write([&fetched](TenderAssessmentState& state) {
        state.allFilesSummary = fetched->summary;
        state.summaryRenderPayload = fetched->htmlRenderPayload;
        state.isSummaryGenerating = false;
      });
    } catch (...) {
      if (!self->disposed_ && !platform::isCancellation(std::current_exception())) {
        logWarning("Failed to refetch summary after SSE event: " + describeException(std::current_exception()).text);
      }
    }
  }
}

}  // namespace tessarel
