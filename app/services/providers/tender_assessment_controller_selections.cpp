// The tender controller's selections, its jumps from citations and measurement references, and its line-item edits.

#include <algorithm>
#include <exception>

#include "app/services/api/line_item_edit_service.h"
#include "app/services/api/line_items_api.h"
#include "app/services/providers/assessment_line_items.h"
#include "app/services/providers/line_item_editor.h"
#include "app/services/providers/line_item_list_moves.h"
#include "app/services/providers/line_item_tree_arithmetic.h"
#include "app/services/providers/line_items_notifications.h"
#include "app/services/providers/tender_assessment_controller.h"
#include "platform/async/cancellation.h"
#include "platform/async/clock.h"
#include "platform/async/owned_work.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "platform/state/state_error.h"
#include "shared/src/api/centralized_error_handler.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/line_item_citation.h"
#include "shared/src/models/measurement_ref.h"
#include "shared/src/models/model_text.h"

namespace tessarel {

namespace {

// An optional that holds an empty string counts as absent, so a citation whose id was sent as ""
// falls through to the next kind of target instead of being searched for.
bool isPresent(const std::optional<std::string>& text) { return text && !text->empty(); }

// A cited page counted from 1 (1 when none is cited) as the viewer's page counted from 0.
std::int64_t viewerPage(const std::optional<std::int64_t>& pageNumber) {
  // Page 3 becomes 2 and no page becomes 0; the max also turns a cited page of 0, which would give
  // -1, into 0.
  return std::max<std::int64_t>(pageNumber.value_or(1) - 1, 0);
}

// Linear search that returns null when no id matches. The lambda dereferences entries unchecked,
// so the list must hold no null pointers.
std::shared_ptr<AssessmentFile> fileWithId(const std::vector<std::shared_ptr<AssessmentFile>>& files,
                                           const std::string& id) {
  const auto found = std::find_if(files.begin(), files.end(), [&id](const auto& file) { return file->id == id; });
  return found == files.end() ? nullptr : *found;
}

}  // namespace

// Selections.

void TenderAssessmentController::selectFile(std::shared_ptr<AssessmentFile> file) {
  // Page and highlights belong to the file shown before, so they are reset in the same write that
  // swaps the file. A null file leaves the viewer with no selection.
  write([&file](TenderAssessmentState& state) {
    state.selectedFile = file;
    state.selectedPage = 0;
    state.highlightedAnnotationIds.clear();
  });
}

// Takes the viewer's page counted from 0, not the cited page counted from 1, and stores it without
// clamping. Annotation highlights are dropped on each call.
void TenderAssessmentController::selectPage(std::int64_t page) {
  write([page](TenderAssessmentState& state) {
    state.selectedPage = page;
    state.highlightedAnnotationIds.clear();
  });
}

void TenderAssessmentController::setCurrentTab(std::int64_t index) {
  write([index](TenderAssessmentState& state) { state.currentTabIndex = index; });
}

// The measurement file is kept apart from selectedFile, so opening one leaves the document
// viewer's selection and highlights as they were.
void TenderAssessmentController::openMeasurement(std::shared_ptr<AssessmentFile> file) {
  write([&file](TenderAssessmentState& state) {
    state.measurementFile = file;
    state.measurementPage = 0;
  });
}

void TenderAssessmentController::closeMeasurement() {
  // Both fields are emptied together: an open measurement has a file and a page, a closed one has
  // neither.
  write([](TenderAssessmentState& state) {
    state.measurementFile.reset();
    state.measurementPage.reset();
  });
}

// Replaces the whole set rather than adding to it, so passing an empty set is how highlights are
// cleared.
void TenderAssessmentController::setHighlightedAnnotations(std::set<std::string> annotationIds) {
  write([&annotationIds](TenderAssessmentState& state) { state.highlightedAnnotationIds = std::move(annotationIds); });
}

void TenderAssessmentController::clearHighlightedAnnotations() { setHighlightedAnnotations({}); }

// Jumps.

CitationJumpResult TenderAssessmentController::jumpToCitation(const LineItemCitation& citation) {
  // An id made only of blanks is treated as not cited, and the file is tried next.
  if (citation.lineItemId && !trimText(*citation.lineItemId).empty()) return jumpToLineItem(*citation.lineItemId);
  std::set<std::string> annotations;
  if (isPresent(citation.annotationId)) annotations.insert(*citation.annotationId);

  if (isPresent(citation.fileId)) {
    const std::shared_ptr<AssessmentFile> file = fileWithId(current_.files, *citation.fileId);
    // Returns before any write, so a citation to a file that is not loaded leaves the present
    // selection, page and highlights alone.
    if (!file) {
      logWarning("jumpToCitation: file " + *citation.fileId + " not found in state");
      return CitationJumpResult::missingFile;
    }
    // The sequence is new for each jump, so a second jump to the measure view still reads as a
    // fresh request even though the target is equal.
    const AssessmentNavRequest request{AssessmentNavTarget::measure, nextNavigationSequence()};
    // File, page, highlights and request go out in one write, so a reader that acts on the request
    // already finds the cited page in the same state.
    write([&](TenderAssessmentState& state) {
      state.selectedFile = file;
      state.selectedPage = viewerPage(citation.pageNumber);
      state.highlightedAnnotationIds = annotations;
      state.navigationRequest = request;
    });
    return citation.pageNumber ? CitationJumpResult::documentPage : CitationJumpResult::documentFile;
  }
  // Must be read before the set is moved into setHighlightedAnnotations below, after which its
  // content can no longer be relied on.
  const bool highlighted = !annotations.empty();
  if (isPresent(citation.imageId)) {
    logWarning("jumpToCitation: image navigation not supported in Measure tab; highlighting annotations only");
  }
  // Runs for an empty set too, so a citation without annotations also clears the highlights of an
  // earlier jump.
  setHighlightedAnnotations(std::move(annotations));
  // An image with an annotation gives highlightedMeasurement, an image alone gives
  // unsupportedImage, and neither gives missingTarget.
  if (highlighted) return CitationJumpResult::highlightedMeasurement;
  return isPresent(citation.imageId) ? CitationJumpResult::unsupportedImage : CitationJumpResult::missingTarget;
}

// Unlike jumpToCitation, this makes no navigation request, so it changes what the viewer shows but
// does not ask for a view switch. Its outcomes are only logged, not returned.
void TenderAssessmentController::jumpToMeasurement(const MeasurementRef& reference,
                                                   std::set<std::string> annotationIds) {
  if (!reference.fileId) {
    if (reference.imageId) {
      logWarning("jumpToMeasurement: image navigation not supported in Measure tab; highlighting annotations only");
    }
    // Without a file the selected file and page stay, and only the highlighted annotations are
    // replaced.
    setHighlightedAnnotations(std::move(annotationIds));
    return;
  }
  const std::shared_ptr<AssessmentFile> file = fileWithId(current_.files, *reference.fileId);
  if (!file) {
    logWarning("jumpToMeasurement: file " + *reference.fileId + " not found in state");
    // The annotations passed in are dropped here as well; highlights change only together with a
    // file that was found.
    return;
  }
  write([&](TenderAssessmentState& state) {
    state.selectedFile = file;
    state.selectedPage = viewerPage(reference.pageNumber);
    state.highlightedAnnotationIds = std::move(annotationIds);
  });
}

CitationJumpResult TenderAssessmentController::jumpToLineItem(const std::string& lineItemId) {
  // An id that is not in the loaded tree ends the jump before the scroll token or the request
  // changes, so views do not move towards a row they cannot show.
  if (!findLineItem(current_.lineItems, lineItemId)) {
    logWarning("jumpToLineItem: line item " + lineItemId + " not found in state");
    return CitationJumpResult::missingTarget;
  }
  const AssessmentNavRequest request{AssessmentNavTarget::lineItems, nextNavigationSequence()};
  write([&](TenderAssessmentState& state) {
    // The set is replaced, so at most one line item is highlighted after a jump.
    state.highlightedLineItemIds = {lineItemId};
    // A second jump to the same item leaves the highlighted set equal, so the counter is what
    // changes, say from 4 to 5, and makes views scroll again.
    ++state.lineItemScrollToken;
    state.navigationRequest = request;
  });
  // The timer is owned by lifetime_, and none is started once the controller is disposed.
  if (!disposed_) platform::spawn(lifetime_, clearHighlightLater(shared_from_this(), lineItemId));
  return CitationJumpResult::lineItem;
}

// Holds the controller through `self` while it waits, so the members used after the delay still
// exist. The delay takes the token of lifetime_, which lets disposal end the wait early.
platform::Future<void> TenderAssessmentController::clearHighlightLater(Self self, std::string lineItemId) {
  try {
    platform::Future<void> waiting = platform::Clock::current().delay(kHighlightDuration, self->lifetime_.token());
    co_await waiting;
  } catch (...) {
    // Disposed: the highlight goes with the controller.
    co_return;
  }
  // A jump to another item in the meantime has replaced the set. After jumps to A and then B the
  // set is {B}, so A's timer finds no A and leaves B highlighted for its own time.
  if (self->current_.highlightedLineItemIds.contains(lineItemId)) {
    self->write([](TenderAssessmentState& state) { state.highlightedLineItemIds.clear(); });
  }
}

// Line-item edits.

platform::Future<void> TenderAssessmentController::updateLineItem(std::string lineItemId, Json changes) {
  // The refusal comes back as a failed future, not as a throw from this call, so callers handle it
  // where they await.
  if (!ref().mounted()) return platform::Future<void>::failed(std::make_exception_ptr(platform::CancelledError()));
  platform::Future<void> saving = ref()
                                      .container()
                                      .notifier(lineItemEditorProvider(assessmentId_))
                                      .update(std::move(lineItemId), std::move(changes));
  return reportUpdateFailure(std::move(saving));
}

platform::Future<void> TenderAssessmentController::reportUpdateFailure(platform::Future<void> saving) {
  // failureOf turns the outcome into a pointer that is null on success. The error can then be
  // reported centrally and still be rethrown, so the caller also learns that the save failed.
  const std::exception_ptr failure = co_await platform::failureOf(std::move(saving));
  if (!failure) co_return;
  CentralizedErrorHandler::instance().handleException(failure, "Failed to update line item");
  std::rethrow_exception(failure);
}

platform::Future<void> TenderAssessmentController::deleteLineItem(std::string lineItemId) {
  // Passing shared_from_this and a copy of the ref keeps both usable for the whole request, even
  // if the caller lets go of the controller.
  return runDeleteLineItem(shared_from_this(), ref(), std::move(lineItemId));
}

platform::Future<void> TenderAssessmentController::runDeleteLineItem(Self self, platform::Ref ref,
                                                                     std::string lineItemId) {
  // The lambda captures nothing and takes its values as parameters, which are kept in the
  // coroutine frame. Captures would live in the temporary closure, which is gone once the first
  // suspension returns here.
  platform::Future<void> attempt = [](Self self, platform::Ref ref, std::string lineItemId) -> platform::Future<void> {
    auto clientLoad = ref.future(httpClientProvider);
    const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
    platform::Future<void> deleting = LineItemsApi(client).delete_(lineItemId);
    co_await deleting;
    // Checked after the awaits, since the assessment or the container may have gone while the
    // request ran. The deletion itself stands either way; only the local updates are skipped.
    if (const std::optional<std::string> id = self->loadedId(); id && ref.mounted()) {
      notifyLineItemsChanged(ref.container(), {.assessmentId = *id, .assessmentLists = true});
      platform::Future<void> syncing = syncLineItemsFromTree(self, ref);
      co_await syncing;
    }
  }(std::move(self), std::move(ref), std::move(lineItemId));
  // Cancellation comes back as a failure like the others, so that the check below can tell it
  // apart.
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return;
  // A cancelled deletion is rethrown but neither logged nor reported, as it is not an error to
  // show.
  if (!platform::isCancellation(failure)) {
    logError(kLineItemDeleteFailedLog + describeException(failure).text);
    CentralizedErrorHandler::instance().handleException(failure, "Failed to delete line item");
  }
  // The screen tells the user; a success toast after a refusal would be wrong.
  std::rethrow_exception(failure);
}

platform::Future<void> TenderAssessmentController::deleteLineItems(std::vector<std::string> lineItemIds) {
  // Nothing to delete counts as success, and this is decided before the mounted check, so an empty
  // list does not fail even after the container is gone.
  if (lineItemIds.empty()) return platform::Future<void>::ready();
  if (!ref().mounted()) return platform::Future<void>::failed(std::make_exception_ptr(platform::CancelledError()));
  return runDeleteLineItems(shared_from_this(), ref(), std::move(lineItemIds));
}

platform::Future<void> TenderAssessmentController::runDeleteLineItems(Self self, platform::Ref ref,
                                                                      std::vector<std::string> lineItemIds) {
  platform::Future<std::shared_ptr<HttpClientWrapper>> clientLoad = ref.future(httpClientProvider);
  std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
  // `deleting` is not moved into failureOf below because its result is read again afterwards.
  platform::Future<LineItemBulkDeleteResult> deleting =
      deleteLineItemsBounded(std::move(client), std::move(lineItemIds));
  std::exception_ptr failure = co_await platform::failureOf(deleting, platform::Cancellation::returned);
  // The bulk call can finish normally and still carry an error of single items, so both kinds are
  // folded into one `failure`.
  if (!failure) failure = deleting.get().firstError;
  // Cancellation leaves before the reload; other failures go on to it.
  if (platform::isCancellation(failure)) std::rethrow_exception(failure);
  if (ref.mounted()) {
    // Reloads even after a failure, because some of the ids may already have been deleted and the
    // list must show what is left.
    platform::Future<void> reloading = refreshLineItemsFromApi(self, ref);
    co_await reloading;
    // Mounted is asked again because the reload suspended. The notice follows the reload, so this
    // controller's own items are fresh by then.
    if (ref.mounted()) notifyLineItemsChanged(ref.container(), {.assessmentLists = true});
  }
  // Held back until after the reload, so the caller gets the error when the list already matches
  // the backend.
  if (failure) std::rethrow_exception(failure);
}

}  // namespace tessarel
