// The assessment detail controller's poll of the images' analysis and its handling of the assessment's change
// stream.

#include <exception>

#include "app/services/api/assessment_files_api.h"
#include "app/services/api/assessment_images_api.h"
#include "app/services/api/image_measurement_results_api.h"
#include "app/services/providers/assessment_detail_controller.h"
#include "app/services/providers/assessment_detail_providers.h"
#include "app/services/providers/assessment_line_items.h"
#include "app/services/providers/assessment_todos_notifier.h"
#include "app/services/providers/line_items_notifications.h"
#include "app/services/providers/reports_version_provider.h"
#include "platform/async/cancellation.h"
#include "platform/async/main_loop.h"
#include "platform/async/owned_work.h"
#include "platform/state/async_value.h"
#include "platform/state/change_hub.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/models/image_measurement_result.h"
#include "shared/src/models/model_text.h"
#include "shared/src/models/record_kinds.h"
#include "shared/src/services/chat/go_agent_sse_service.h"

namespace tessarel {

namespace {

// Copes with a null pointer and an absent id itself, so that callers can pass state.selectedImage,
// which is null while nothing is selected, without a check of their own.
std::string assessmentDetailControllerStreamIdOf(const std::shared_ptr<AssessmentImage>& image) {
  return image && image->id ? *image->id : "";
}

// Failure counts as finished too, so an image that ends in an error triggers the same refresh in
// the poll as one that succeeds.
bool isFinished(ProcessingStatus status) {
  return status == ProcessingStatus::succeeded || status == ProcessingStatus::errored;
}

// A local edit of a text the server has not returned yet wins over the server's older value.
void keepLocalText(const std::optional<std::string>& old, std::optional<std::string>& fetched) {
  // A blank or absent held text leaves the fetched one alone. With "Rear door" held and "Door"
  // fetched the result is "Rear door"; with nothing held it stays "Door".
  if (!isBlankText(old) && old != fetched) fetched = old;
}

// Writes the held texts into the fetched records themselves, matched by id, and returns a list of
// the same pointers. Whoever else holds the fetched list therefore sees the merged texts as well,
// as pollProcessingStatus does when it hands files.images on to refreshAfterCompletion. Fetched
// images without a held counterpart pass through as they came; held images missing from the
// fetched list are dropped.
std::vector<std::shared_ptr<AssessmentImage>> mergeImagesPreservingMetadata(
    const std::vector<std::shared_ptr<AssessmentImage>>& old,
    const std::vector<std::shared_ptr<AssessmentImage>>& fetched) {
  for (const auto& image : fetched) {
    for (const auto& previous : old) {
      if (previous->id != image->id) continue;
      keepLocalText(previous->location, image->location);
      keepLocalText(previous->name, image->name);
      keepLocalText(previous->description, image->description);
    }
  }
  return fetched;
}

// For the log only: the ids a and b give "[a, b]", since the separator is put before every element
// but the first.
std::string listText(const std::vector<std::string>& ids) {
  std::string text = "[";
  for (std::size_t i = 0; i < ids.size(); ++i) text += (i ? ", " : "") + ids[i];
  return text + "]";
}

}  // namespace

// Polling.

bool AssessmentDetailController::isPollingNeeded() const { return current_.hasActiveProcessing(); }

// Hands the poll the condition and the work as member pointers, together with a shared pointer to
// this controller. shared_from_this needs the controller to be owned by a shared_ptr already, so
// this can't be called from the constructor.
void AssessmentDetailController::startPollingIfNeeded() {
  poll_.startIfNeeded(shared_from_this(), kPollInterval, &AssessmentDetailController::isPollingNeeded,
                      &AssessmentDetailController::pollProcessingStatus);
}

// One tick of the poll: lists the assessment's images, compares their statuses with the held ones,
// writes the state only when a status differs, and reloads the selection's details when an image
// went from active to finished. A failed tick is logged and leaves the timer as it is, so the next
// tick can try again.
platform::Future<void> AssessmentDetailController::pollProcessingStatus(Self self) {
  // Without a loaded assessment there is no id to list images for, so the timer is stopped rather
  // than left ticking for nothing.
  if (!self->current_.assessment) {
    self->poll_.stop();
    co_return;
  }
  const platform::Ref ref = self->ref();
  try {
    auto clientLoad = ref.future(httpClientProvider);
    const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
    platform::Future<AssessmentFilesData> listing =
        AssessmentFilesApi(client).listAssessmentFiles(self->current_.assessment->id.value_or(""));
    const AssessmentFilesData files = co_await listing;
    // Disposal may have happened during either wait above; from here to the write nothing
    // suspends, so one check covers the comparison.
    if (self->disposed_) co_return;

    // A reference into the live state, not a copy. It is read only in the loop below, before the
    // write replaces the map it refers to.
    const auto& old = self->current_.processingStatus;
    std::map<std::string, ProcessingStatus> statuses;
    bool changed = false;
    std::size_t completed = 0;
    for (const auto& image : files.images) {
      // An image without a status gets no entry in the new map, and as the map is replaced as a
      // whole, an older entry of that image goes away with the write.
      if (!image->status) continue;
      const std::string id = assessmentDetailControllerStreamIdOf(image);
      statuses.insert_or_assign(id, *image->status);
      const auto previous = old.find(id);
      // An id not held before counts as a change as well, so a newly listed image reaches the
      // state even if it is already finished.
      if (previous == old.end() || previous->second != *image->status) changed = true;
      // Completion needs a held active status. An image held as active and now succeeded sets
      // `changed` and raises `completed` to 1; one seen for the first time as succeeded only sets
      // `changed`, so it causes no detail reload.
      if (previous != old.end() && isActiveProcessingStatus(previous->second) && isFinished(*image->status)) {
        ++completed;
        logInfo("AssessmentDetail: Image " + id + " completed: " + std::string(previous->second.toJson()) + " -> " +
                std::string(image->status->toJson()));
      }
    }
    if (changed) {
      logInfo("AssessmentDetail: Status changed, updating state");
      // Merged against the images held now, after the waits, so a text edited while the listing
      // was on its way is kept.
      const auto merged = mergeImagesPreservingMetadata(self->current_.images, files.images);
      self->write([&](AssessmentDetailState& state) {
        state.images = merged;
        state.processingStatus = statuses;
      });
    }
    if (completed > 0) {
      logInfo("AssessmentDetail: " + std::to_string(completed) +
              " images completed processing, refreshing ALL assessment data for entire assessment");
      // Awaited before the stop check below, so that check sees the state as the refresh left it.
      platform::Future<void> refreshing = refreshAfterCompletion(self, ref, files.images);
      co_await refreshing;
    }
    // Reached only when the tick went through; an exception above skips it and the poll goes on.
    if (!self->current_.hasActiveProcessing()) self->poll_.stop();
  } catch (...) {
    // Cancellation and errors after disposal are the ordinary end of the work, not polling
    // failures, and stay out of the log.
    if (!self->disposed_ && !platform::isCancellation(std::current_exception())) {
      logError("Polling error: " + describeException(std::current_exception()).text);
    }
  }
}

// Reloads the details of the selected image from the fetched records, then tells the
// assessment-wide providers that their data is stale. If that fails, it falls back to a full
// forced selection of the same image.
platform::Future<void> AssessmentDetailController::refreshAfterCompletion(Self self, platform::Ref ref,
                                                                          Images fetched) {
  // Returns the fetched record with the selected image's id, or the selected one itself when the
  // listing lacks it, so the result is never null for a non-null argument. It refers to the
  // `fetched` parameter, which lives in the coroutine frame and so is still valid for the fallback
  // after the waits.
  const auto fetchedWithId = [&fetched](const std::shared_ptr<AssessmentImage>& selected) {
    for (const auto& image : fetched) {
      if (image->id == selected->id) return image;
    }
    return selected;
  };
  try {
    if (const std::shared_ptr<AssessmentImage> selected = self->current_.selectedImage) {
      const std::shared_ptr<AssessmentImage> target = fetchedWithId(selected);
      platform::Future<DamageItems> damageLoad =
          fetchGroupDamageItems(self, ref, target, "Warning: Failed to fetch damage items for image ", false);
      const DamageItems damageItems = co_await damageLoad;
      platform::Future<LineItems> lineItemLoad = lineItemsFor(self, ref, target, false);
      const LineItems lineItems = co_await lineItemLoad;
      // Both loads are complete before this single write, so listeners don't see new damage items
      // beside old line items. If either load throws, the state keeps its former details until the
      // fallback runs.
      self->write([&](AssessmentDetailState& state) {
        state.selectedImage = target;
        state.damageItems = damageItems;
        state.lineItems = lineItems;
      });
      logInfo("AssessmentDetail: Successfully refreshed display data - damage items: " +
              std::to_string(damageItems.size()) + ", line items: " + std::to_string(lineItems.size()));
    }
    const std::string id = self->assessmentId_;
    // Runs as a later main-loop task, outside this coroutine. It captures the ref and a copy of
    // the id rather than the controller, and has its own catch because an exception thrown there
    // could no longer reach the one below.
    platform::postToMainLoop([ref, id] {
      // The provider may have been disposed between posting and running; its container is not
      // touched then.
      if (!ref.mounted()) return;
      try {
        ref.container().invalidate(allAssessmentLineItemsProvider(id));
        platform::publishChange(ref.container(), {record_kinds::assessment, id});
      } catch (...) {
        logError("AssessmentDetail: Failed to refresh assessment-scoped providers: " +
                 describeException(std::current_exception()).text);
      }
    });
    logInfo("AssessmentDetail: Completed refreshing assessment data after processing completion");
    co_return;
  } catch (...) {
    if (self->disposed_ || platform::isCancellation(std::current_exception())) co_return;
    logError("AssessmentDetail: Failed to refresh assessment data after completion: " +
             describeException(std::current_exception()).text);
  }
  // Stands after the try block because C++ does not allow co_await inside a catch handler. The
  // success path has already returned, so only a failed refresh gets here. The selection is read
  // afresh, since it may have changed during the waits.
  if (const std::shared_ptr<AssessmentImage> selected = self->current_.selectedImage) {
    platform::Future<void> reselecting = selectWithRetry(self, ref, fetchedWithId(selected), true);
    co_await reselecting;
  }
}

// The change stream.

platform::Future<void> AssessmentDetailController::startAssessmentSseStream(Self self, platform::Ref ref,
                                                                            std::string assessmentId) {
  // Closes the stream of an earlier load first, so that a reload does not leave two streams
  // delivering the same events.
  self->changeStream_.close();
  try {
    // The callback is handed to a stream that the controller itself owns; a shared pointer in it
    // could keep the controller alive through its own member.
    std::weak_ptr<AssessmentDetailController> weak = self;
    platform::Future<bool> opening =
        self->changeStream_.open(ref, assessmentId, [weak, ref](const GoAgentEvent& event) {
          if (auto controller = weak.lock(); controller && !controller->disposed_) {
            // The handler is a coroutine that takes the event by value, so it keeps its own copy
            // after this callback has returned. Spawning it in the controller's scope ties it to
            // the controller's lifetime.
            platform::spawn(controller->lifetime_, handleAssessmentSseEvent(controller, ref, event));
          }
        });
    if (co_await opening) logInfo("Assessment SSE stream connected for assessment " + assessmentId);
  } catch (...) {
    if (!self->disposed_ && !platform::isCancellation(std::current_exception())) {
      logWarning("Failed to connect assessment SSE stream: " + describeException(std::current_exception()).text);
    }
  }
}

// Dispatches by type, and only if the matching payload is present; other events are ignored
// without a log line. Entity changes are handled at once, image analysis is awaited.
platform::Future<void> AssessmentDetailController::handleAssessmentSseEvent(Self self, platform::Ref ref,
                                                                            GoAgentEvent event) {
  if (event.type == GoAgentEventType::assessmentEntityChanged && event.entityChanged) {
    const AssessmentEntityChangedEventData& data = *event.entityChanged;
    logInfo("Assessment SSE: assessment_entity_changed entityType=" + data.entityType + " action=" + data.action +
            " ids=" + listText(data.entityIds));
    self->handleAssessmentEntityChanged(ref, data);
  } else if (event.type == GoAgentEventType::imageAnalysis && event.imageAnalysis) {
    platform::Future<void> handling = handleImageAnalysis(self, ref, std::move(event));
    co_await handling;
  }
}

// Turns a change of one entity kind into the notification for the providers that show it. The
// controller's own state is not written here.
void AssessmentDetailController::handleAssessmentEntityChanged(const platform::Ref& ref,
                                                               const AssessmentEntityChangedEventData& data) {
  if (data.entityType == "line_item") {
    notifyLineItemsChanged(ref.container(), lineItemsChangeOfEvent(data.assessmentId, data.action));
  } else if (data.entityType == "todo") {
    platform::spawn(lifetime_, refreshTodosAfterChangeEvent(ref, data.assessmentId));
  } else if (data.entityType == "damage_item") {
    notifyDamageItemsChanged(ref);
  } else if (data.entityType == "measurement") {
    notifyMeasurementsChanged(ref);
  } else if (data.entityType == "report") {
    // The report notification needs the assessment record itself, not just its id, so an event
    // arriving before the load is passed over.
    if (current_.assessment) notifyReportsChanged(ref, *current_.assessment);
  } else {
    logWarning("Assessment SSE: unknown entityType \"" + data.entityType + "\" in assessment_entity_changed");
  }
}

// Takes one of three ways: a failed analysis fetches the single image for its error text, a
// finished measurement fetches the measurement results, and any other type reloads the image
// listing. Each way catches its own errors, so one bad event ends in a log line.
platform::Future<void> AssessmentDetailController::handleImageAnalysis(Self self, platform::Ref ref,
                                                                       GoAgentEvent event) {
  const ImageAnalysisEventData data = *event.imageAnalysis;
  logInfo("Assessment SSE: image_analysis event imageId=" + data.imageId + " type=" + data.analysisType +
          " status=" + data.status);
  // Tested before the analysis type, so a failed measurement also goes this way and does not fetch
  // results.
  if (data.status == "FAILED") {
    try {
      auto clientLoad = ref.future(httpClientProvider);
      const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
      platform::Future<AssessmentImage> fetching = AssessmentImagesApi(client).getById(data.imageId);
      auto image = std::make_shared<AssessmentImage>(co_await fetching);
      if (self->disposed_) co_return;
      // The metadata error takes precedence over the measurement error; the fixed text is used
      // only when the image carries neither.
      logWarning(kImageAnalysisFailedLog +
                 image->metadataAnalysisError.value_or(image->measurementAnalysisError.value_or("Analysis failed")));
      self->updateImageInState(image);
    } catch (...) {
      if (!self->disposed_ && !platform::isCancellation(std::current_exception())) {
        logError("Failed to fetch image after analysis failure: " + describeException(std::current_exception()).text);
      }
    }
    co_return;
  }
  if (data.analysisType == "measurement") {
    try {
      notifyMeasurementsChanged(ref);
      auto clientLoad = ref.future(httpClientProvider);
      const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
      platform::Future<std::vector<std::shared_ptr<ImageMeasurementResult>>> measuring =
          ImageMeasurementResultsApi(client).listForAssessmentImage(data.imageId);
      const auto results = co_await measuring;
      for (const auto& image : self->current_.images) {
        if (assessmentDetailControllerStreamIdOf(image) == data.imageId) image->imageMeasurementResults = results;
      }
      if (self->disposed_) co_return;
      // The selection is compared inside the write, after the fetch, so results for an image the
      // user has left meanwhile do not replace the measurements on display.
      self->write([&](AssessmentDetailState& state) {
        if (assessmentDetailControllerStreamIdOf(state.selectedImage) == data.imageId) state.measurements = results;
      });
    } catch (...) {
      if (!self->disposed_ && !platform::isCancellation(std::current_exception())) {
        logError("Failed to refetch measurement results after SSE: " +
                 describeException(std::current_exception()).text);
      }
    }
    co_return;
  }
  try {
    platform::Future<std::shared_ptr<AssessmentImage>> refreshing =
        refreshImageFromAssessmentFiles(self, ref, data.imageId);
    const std::shared_ptr<AssessmentImage> image = co_await refreshing;
    // Null means that the listing does not contain the image of the event, so there is nothing to
    // show.
    if (!image || self->disposed_) co_return;
    // The listing has already replaced the images and the selection when an assessment is loaded;
    // this call also reaches the results of pending uploads, and covers the case without an
    // assessment, where only one image was fetched.
    self->updateImageInState(image);
    if (assessmentDetailControllerStreamIdOf(self->current_.selectedImage) == data.imageId) {
      // Forced, because the image is already the selected one and would otherwise not be loaded
      // again.
      platform::Future<void> reselecting = selectWithRetry(self, ref, image, true);
      co_await reselecting;
    }
  } catch (...) {
    if (!self->disposed_ && !platform::isCancellation(std::current_exception())) {
      logError("Failed to refetch image after SSE analysis event: " + describeException(std::current_exception()).text);
    }
  }
}

// Fetches the whole listing and writes it to the state, returning the wanted image or null if it
// is not listed. Before an assessment is loaded it fetches that single image instead and leaves
// the state to the caller.
platform::Future<std::shared_ptr<AssessmentImage>> AssessmentDetailController::refreshImageFromAssessmentFiles(
    Self self, platform::Ref ref, std::string imageId) {
  auto clientLoad = ref.future(httpClientProvider);
  const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
  if (!self->current_.assessment) {
    platform::Future<AssessmentImage> fetching = AssessmentImagesApi(client).getById(imageId);
    co_return std::make_shared<AssessmentImage>(co_await fetching);
  }
  platform::Future<AssessmentFilesData> listing =
      AssessmentFilesApi(client).listAssessmentFiles(self->current_.assessment->id.value_or(""));
  const AssessmentFilesData files = co_await listing;
  std::shared_ptr<AssessmentImage> found;
  self->write([&](AssessmentDetailState& state) {
    for (const auto& image : files.images) {
      // Updates entry by entry, unlike the poll, which replaces the map. A status recorded here is
      // the one the next poll compares with: if an image becomes succeeded here and the poll lists
      // it as succeeded, it counts neither as changed nor as completed. That is why
      // handleImageAnalysis reloads the selection itself.
      if (image->status)
        state.processingStatus.insert_or_assign(assessmentDetailControllerStreamIdOf(image), *image->status);
      if (state.selectedImage && image->id == state.selectedImage->id) state.selectedImage = image;
    }
    state.images = files.images;
  });
  for (const auto& image : files.images) {
    if (assessmentDetailControllerStreamIdOf(image) == imageId) found = image;
  }
  co_return found;
}

// Swaps in the new record at each place that holds one of the same id: the image list, the results
// of pending uploads and the selection. Doing so in one write keeps them pointing to the same
// object. An unknown id changes nothing, and processingStatus is left as it is.
void AssessmentDetailController::updateImageInState(const std::shared_ptr<AssessmentImage>& image) {
  write([&image](AssessmentDetailState& state) {
    for (auto& held : state.images) {
      if (held->id == image->id) held = image;
    }
    for (auto& upload : state.pendingUploads) {
      if (upload.result && upload.result->id == image->id) upload.result = image;
    }
    if (state.selectedImage && state.selectedImage->id == image->id) state.selectedImage = image;
  });
}

}  // namespace tessarel
