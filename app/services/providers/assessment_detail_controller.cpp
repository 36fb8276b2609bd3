/*
 * Holds the detail state of one assessment: its record and images, and the damage items, line
 * items and measurements of the selected image. Public calls pass a shared pointer to the
 * controller and its ref to static coroutines, where the run functions do the requests and the
 * WithRetry functions turn failures into `error`, trying once more when the token has expired. A
 * load writes the record and images first, then starts polling and the change stream, then selects
 * the first image. Changes go through write(), which edits a copy of current_ and does nothing
 * after dispose(). Cancelling lifetime_ ends the background work.
 */
#include "app/services/providers/assessment_detail_controller.h"

#include <algorithm>
#include <exception>
#include <set>

#include "app/services/api/assessment_files_api.h"
#include "app/services/api/assessments_api.h"
#include "app/services/api/damage_items_api.h"
#include "app/services/api/image_measurement_results_api.h"
#include "app/services/providers/assessment_line_items.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/api_error_handler.h"
#include "shared/src/api/centralized_error_handler.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/models/damage_item.h"
#include "shared/src/models/image_measurement_result.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/model_text.h"
#include "shared/src/storage/assessment_image_upload_service.h"

namespace tessarel {

namespace {

constexpr const char* kAssessmentDetailControllerOperationFailed = "Assessment detail operation failed";

// The failure as the ApiError family has it.
std::shared_ptr<const ApiError> mapped(const std::exception_ptr& failure) {
  return ApiErrorHandler::handleException(failure);
}

// Both the type and the code must fit: another AuthenticationError gets no second try. The pointer
// form of dynamic_cast gives null for other types instead of throwing.
bool isTokenExpired(const ApiError& error) {
  return dynamic_cast<const AuthenticationError*>(&error) && error.code() == "TOKEN_EXPIRED";
}

// Gives empty text for a null image and for one without an id, so callers can compare without
// checking first; two images without ids compare equal.
std::string idOf(const std::shared_ptr<AssessmentImage>& image) { return image && image->id ? *image->id : ""; }

// Trimmed, so "Kitchen" and "Kitchen " name one location. Empty text means the image has no
// location.
std::string locationKey(const AssessmentImage& image) {
  return image.location ? std::string(trimText(*image.location)) : std::string();
}

// The failure `running` ends in, or null.
platform::Future<std::exception_ptr> failureOf(platform::Future<void> running) {
  try {
    co_await running;
  } catch (...) {
    // Cancellation comes back as a value too, so callers have to test for it. Returning the
    // failure is also what makes a retry possible, as co_await is not allowed inside a catch
    // block.
    co_return std::current_exception();
  }
  co_return nullptr;
}

platform::Future<std::shared_ptr<HttpClientWrapper>> clientOf(const platform::Ref& ref) {
  return ref.future(httpClientProvider);
}

template <class T>
bool containsId(const std::vector<std::shared_ptr<T>>& list, const std::string& id) {
  return std::any_of(list.begin(), list.end(), [&id](const auto& record) { return record->id == id; });
}

}  // namespace

AssessmentDetailController::AssessmentDetailController(std::string assessmentId)
    : assessmentId_(std::move(assessmentId)) {
  // Ties polling and the stream to lifetime_: dispose() cancels it, and this callback stops both.
  stopOnCancel_ = lifetime_.token().onCancel([this] { stopBackgroundWork(); });
}

AssessmentDetailController::~AssessmentDetailController() {
  // The callback holds a plain `this`, so it is dropped before the members go. As it can no longer
  // run, the work is stopped by hand on the next line.
  stopOnCancel_.reset();
  stopBackgroundWork();
}

AssessmentDetailState AssessmentDetailController::build() {
  // A weak pointer, so that the dispose callback does not keep the controller alive by itself.
  std::weak_ptr<AssessmentDetailController> weak = weak_from_this();
  ref().onDispose([weak] {
    if (auto self = weak.lock()) self->dispose();
  });
  // Starts empty; nothing is fetched until loadAssessment() is called.
  current_ = AssessmentDetailState{};
  return current_;
}

// The change is made on a copy, so one that throws leaves current_ as it was. Coroutines may call
// this after any wait, since a disposed controller ignores it.
void AssessmentDetailController::write(const std::function<void(AssessmentDetailState&)>& change) {
  if (disposed_) return;
  AssessmentDetailState next = current_;
  change(next);
  // Set before setState(), so that whatever runs from there already finds the new values in
  // current_.
  current_ = next;
  setState(std::move(next));
}

void AssessmentDetailController::dispose() {
  if (disposed_) return;
  // Set before the cancel, so that code run by the cancellation can write no more state. The check
  // above makes a second call harmless.
  disposed_ = true;
  lifetime_.cancel();
}

// Runs on cancellation and again in the destructor, so it has to bear being called twice.
void AssessmentDetailController::stopBackgroundWork() {
  poll_.stop();
  changeStream_.close();
}

// Loading.

platform::Future<void> AssessmentDetailController::loadAssessment(std::shared_ptr<Assessment> assessment) {
  // Only the id is used; the record itself is fetched anew. A null assessment gives an empty id.
  return loadWithRetry(shared_from_this(), ref(), assessment && assessment->id ? *assessment->id : "");
}

platform::Future<void> AssessmentDetailController::refresh() {
  // Before a first successful load there is no id to load, so this ends at once without a request.
  if (!current_.assessment) return platform::Future<void>::ready();
  return loadAssessment(current_.assessment);
}

// The returned future does not carry a load failure: it ends normally and the failure is found in
// `error`. An expired token leads to a second full load, and a failure of that one is final.
platform::Future<void> AssessmentDetailController::loadWithRetry(Self self, platform::Ref ref,
                                                                 std::string assessmentId) {
  platform::Future<std::exception_ptr> loading = failureOf(runLoad(self, ref, assessmentId));
  const std::exception_ptr failure = co_await loading;
  // After disposal or cancellation there is nobody to tell, so the failure is neither reported nor
  // written.
  if (!failure || self->disposed_ || platform::isCancellation(failure)) co_return;
  CentralizedErrorHandler::instance().handleException(failure, kAssessmentDetailControllerOperationFailed);
  const std::shared_ptr<const ApiError> error = mapped(failure);
  if (!isTokenExpired(*error)) {
    // runLoad() set isLoading and left by exception, so the flag has to be taken back here.
    self->write([&failure](AssessmentDetailState& state) {
      state.isLoading = false;
      state.error = describeException(failure).text;
    });
    co_return;
  }
  logInfo(kAssessmentLoadRetryLog);
  // Starts from the beginning, with isLoading set and the error cleared again.
  platform::Future<std::exception_ptr> reloading = failureOf(runLoad(self, ref, assessmentId));
  const std::exception_ptr retryFailure = co_await reloading;
  if (!retryFailure || self->disposed_ || platform::isCancellation(retryFailure)) co_return;
  logError("❌ Retry after token refresh failed: " + describeException(retryFailure).text);
  const std::string message = mapped(retryFailure)->message();
  self->write([&message](AssessmentDetailState& state) {
    state.isLoading = false;
    state.error = message;
  });
}

platform::Future<void> AssessmentDetailController::runLoad(Self self, platform::Ref ref, std::string assessmentId) {
  // Just these two fields change, so the assessment and images of an earlier load stay in place
  // while the new ones are fetched.
  self->write([](AssessmentDetailState& state) {
    state.isLoading = true;
    state.error.reset();
  });
  auto clientLoad = clientOf(ref);
  const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
  platform::Future<std::optional<Assessment>> fetching = AssessmentsApi(client).getAssessment(assessmentId);
  std::optional<Assessment> fetched = co_await fetching;
  // Ends in loadWithRetry(), which shows it as the error; it is not a token failure, so there is
  // no second try.
  if (!fetched) throw ApiError("Assessment not found", "ASSESSMENT_NOT_FOUND");
  auto assessment = std::make_shared<Assessment>(std::move(*fetched));
  platform::Future<AssessmentFilesData> listing = AssessmentFilesApi(client).listAssessmentFiles(assessmentId);
  const AssessmentFilesData files = co_await listing;

  std::map<std::string, ProcessingStatus> statuses;
  for (const auto& image : files.images) {
    // An image without a status gets no entry, so a lookup has to allow for a missing one. If an
    // id occurs twice, the later image wins.
    if (image->status) statuses.insert_or_assign(idOf(image), *image->status);
  }
  // Record, images and statuses go in together, so no state pairs new images with old statuses.
  self->write([&](AssessmentDetailState& state) {
    state.assessment = assessment;
    state.images = files.images;
    state.processingStatus = statuses;
    state.isLoading = false;
  });
  // write() guards itself, but the calls below would start new background work for a controller
  // already disposed.
  if (self->disposed_) co_return;
  self->startPollingIfNeeded();
  // Not awaited: the load goes on to the images while the stream connects. lifetime_ owns the
  // work.
  platform::spawn(self->lifetime_, startAssessmentSseStream(self, ref, assessmentId));

  if (!files.images.empty()) {
    // Forced, because on a refresh the first image may be the selected one already, and
    // runSelect() would then return without fetching. A failed selection is handled inside
    // selectWithRetry(), so it does not cause the whole assessment to be loaded again.
    platform::Future<void> selecting = selectWithRetry(self, ref, files.images.front(), true);
    co_await selecting;
  } else {
    // With no image to select, nothing would replace the selection of an earlier load, so it is
    // cleared here.
    self->write([](AssessmentDetailState& state) {
      state.selectedImage.reset();
      state.damageItems.clear();
      state.lineItems.clear();
      state.selectedDamageItem.reset();
    });
  }
}

// Selecting.

platform::Future<void> AssessmentDetailController::selectImage(std::shared_ptr<AssessmentImage> image,
                                                               bool forceRefresh) {
  return selectWithRetry(shared_from_this(), ref(), std::move(image), forceRefresh);
}

// Works like loadWithRetry(): one second try for an expired token, and failures end in `error`,
// not in the future. `image` is copied into each try because the error write needs it as well.
platform::Future<void> AssessmentDetailController::selectWithRetry(Self self, platform::Ref ref,
                                                                   std::shared_ptr<AssessmentImage> image,
                                                                   bool forceRefresh) {
  platform::Future<std::exception_ptr> selecting = failureOf(runSelect(self, ref, image, forceRefresh));
  const std::exception_ptr failure = co_await selecting;
  if (!failure || self->disposed_ || platform::isCancellation(failure)) co_return;
  CentralizedErrorHandler::instance().handleException(failure, kAssessmentDetailControllerOperationFailed);
  std::string errorText = describeException(failure).text;
  if (isTokenExpired(*mapped(failure))) {
    logWarning("Token expired in selectImage, retrying once...");
    platform::Future<std::exception_ptr> reselecting = failureOf(runSelect(self, ref, image, forceRefresh));
    const std::exception_ptr retryFailure = co_await reselecting;
    if (!retryFailure || self->disposed_ || platform::isCancellation(retryFailure)) co_return;
    logError("Retry selectImage after token refresh failed: " + describeException(retryFailure).text);
    // The message of the second failure replaces that of the first, which told only of the expired
    // token.
    errorText = mapped(retryFailure)->message();
  }
  // The image becomes the selected one although its data could not be loaded, so the error is
  // shown against the image that was asked for.
  self->write([&image, &errorText](AssessmentDetailState& state) {
    state.selectedImage = image;
    state.error = errorText;
  });
}

// The images of the state that share the target's trimmed location. With "Kitchen", " Kitchen" and
// "Hall", a kitchen target gives two images. A target without a location gives an empty group, so
// images without one are not lumped together.
AssessmentDetailController::Images AssessmentDetailController::locationGroupOf(const AssessmentImage& target) const {
  const std::string key = locationKey(target);
  Images group;
  if (key.empty()) return group;
  for (const auto& image : current_.images) {
    if (locationKey(*image) == key) group.push_back(image);
  }
  return group;
}

platform::Future<void> AssessmentDetailController::runSelect(Self self, platform::Ref ref,
                                                             std::shared_ptr<AssessmentImage> image,
                                                             bool forceRefresh) {
  // Selecting the selected image again costs no request unless it is forced.
  if (!forceRefresh && self->current_.selectedImage && idOf(self->current_.selectedImage) == idOf(image)) co_return;
  std::shared_ptr<AssessmentImage> target = image;
  // Prefers the instance in the state to the one given, which may be an older copy of the same
  // image. An image that is not in the list is used as it came.
  for (const auto& held : self->current_.images) {
    if (held->id == image->id) target = held;
  }
  // The three fetches run one after another and are written in one go at the end, so a failure in
  // any of them leaves the old selection untouched by this function.
  platform::Future<DamageItems> damageLoad =
      fetchGroupDamageItems(self, ref, target, "Warning: Failed to fetch damage items for image ", true);
  const DamageItems damageItems = co_await damageLoad;
  LineItems lineItems;
  // Line items are read by assessment id, so without a loaded assessment the list stays empty.
  if (self->current_.assessment) {
    platform::Future<LineItems> lineItemLoad = lineItemsFor(self, ref, target, true);
    lineItems = co_await lineItemLoad;
  }
  auto clientLoad = clientOf(ref);
  const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
  // Measurements are read for the target alone, whereas damage and line items cover its whole
  // location group.
  platform::Future<std::vector<std::shared_ptr<ImageMeasurementResult>>> measuring =
      ImageMeasurementResultsApi(client).listForAssessmentImage(idOf(target));
  const auto measurements = co_await measuring;
  self->write([&](AssessmentDetailState& state) {
    state.selectedImage = target;
    state.damageItems = damageItems;
    state.lineItems = lineItems;
    state.measurements = measurements;
    // These pointed into the lists just replaced, so they are dropped with them.
    state.selectedDamageItem.reset();
    state.selectedMeasurement.reset();
  });
}

platform::Future<AssessmentDetailController::DamageItems> AssessmentDetailController::fetchDamageItemsForImage(
    Self self, platform::Ref ref, std::shared_ptr<AssessmentImage> image) {
  std::string assessmentId;
  // The loaded assessment comes first, then the link the image itself carries. With neither, this
  // throws before any request is made.
  if (self->current_.assessment && self->current_.assessment->id) {
    assessmentId = *self->current_.assessment->id;
  } else if (image->assessment && image->assessment->id) {
    assessmentId = *image->assessment->id;
  }
  if (assessmentId.empty()) {
    throw ApiError("Assessment id is required to fetch damage items", "ASSESSMENT_ID_REQUIRED");
  }
  auto clientLoad = clientOf(ref);
  const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
  platform::Future<DamageItems> listing = DamageItemsApi(client).listAssessmentDamageItems(assessmentId, idOf(image));
  co_return co_await listing;
}

// Reads the damage items of each image at the target's location, or of the target alone when it
// shares its location with no other. In a group a failed image is logged and skipped: with three
// images and one failure the items of two come back. For a single image the failure goes to the
// caller.
platform::Future<AssessmentDetailController::DamageItems> AssessmentDetailController::fetchGroupDamageItems(
    Self self, platform::Ref ref, std::shared_ptr<AssessmentImage> target, std::string warningText,
    bool namesLocation) {
  const Images group = self->locationGroupOf(*target);
  const bool groupInUse = group.size() > 1;
  // A group of one is treated like no group, so a lone target keeps the strict handling of
  // failures.
  const Images sources = groupInUse ? group : Images{target};
  DamageItems items;
  for (const auto& image : sources) {
    DamageItems fetched;
    if (groupInUse) {
      try {
        platform::Future<DamageItems> fetching = fetchDamageItemsForImage(self, ref, image);
        fetched = co_await fetching;
      } catch (...) {
        // Rethrown, as skipping it would let the loop go on with the next image after the work was
        // cancelled.
        if (platform::isCancellation(std::current_exception())) throw;
        const std::string where = namesLocation ? " in location \"" + locationKey(*target) + "\"" : "";
        logWarning(warningText + idOf(image) + where + ": " + describeException(std::current_exception()).text);
        continue;
      }
    } else {
      platform::Future<DamageItems> fetching = fetchDamageItemsForImage(self, ref, image);
      fetched = co_await fetching;
    }
    for (const auto& item : fetched) {
      // Links each item to the image it was read for, so that items of a merged group can still be
      // told apart by image.
      item->assessmentImage = image;
      items.push_back(item);
    }
  }
  co_return items;
}

// Filters the assessment's line items down to those of the target's location group. With
// `withAssessmentLevel` the items that belong to no image or file are appended; the flag also
// switches the log lines on.
platform::Future<AssessmentDetailController::LineItems> AssessmentDetailController::lineItemsFor(
    Self self, platform::Ref ref, std::shared_ptr<AssessmentImage> target, bool withAssessmentLevel) {
  const std::string assessmentId = self->current_.assessment ? self->current_.assessment->id.value_or("") : "";
  if (withAssessmentLevel) logInfo("🔍 selectImage: Fetching all line items via shared provider");
  // refresh() has the shared tree built again, so a selection does not work with line items read
  // before a change.
  platform::Future<LineItemsGroupedData> rebuilding =
      ref.container().refresh(assessmentLineItemsProvider(assessmentId));
  const LineItemsGroupedData tree = co_await rebuilding;
  if (withAssessmentLevel) logInfo("🔍 selectImage: Got " + std::to_string(tree.totalCount) + " total items");

  // Worked out after the wait, so it goes by the images the state holds now.
  const Images group = self->locationGroupOf(*target);
  const bool groupInUse = group.size() > 1;
  const Images sources = groupInUse ? group : Images{target};
  std::set<std::string> imageIds;
  for (const auto& image : sources) imageIds.insert(idOf(image));
  LineItems items;
  // Keeps the tree's order. Items without an image are passed over here and looked at in the
  // second loop.
  for (const auto& item : tree.allItems) {
    if (item->assessmentImage && imageIds.contains(idOf(item->assessmentImage))) items.push_back(item);
  }
  if (!withAssessmentLevel) co_return items;
  if (groupInUse) {
    logInfo("🔍 selectImage: Filtered to " + std::to_string(items.size()) + " items for location \"" +
            locationKey(*target) + "\"");
  } else {
    logInfo("🔍 selectImage: Filtered to " + std::to_string(items.size()) + " items for image " + idOf(target));
  }
  std::size_t assessmentLevel = 0;
  for (const auto& item : tree.allItems) {
    // An item linked to a file but to no image is left out. Of ten items, four on the group, three
    // on other images, one on a file and two on nothing, six are returned: the four first, then
    // the two.
    if (!item->assessmentImage && !item->assessmentFile) {
      items.push_back(item);
      ++assessmentLevel;
    }
  }
  if (assessmentLevel > 0)
    logInfo("🔍 selectImage: Adding " + std::to_string(assessmentLevel) + " assessment-level items");
  co_return items;
}

void AssessmentDetailController::selectDamageItem(std::shared_ptr<DamageItem> item) {
  // A null item clears the selection.
  write([&item](AssessmentDetailState& state) { state.selectedDamageItem = item; });
}

platform::Future<void> AssessmentDetailController::refreshDamageItems() {
  return runRefreshDamageItems(shared_from_this(), ref());
}

// Replaces the damage items alone; the selected image, line items and measurements stay. A failure
// is logged and does not reach `error` or the caller, and the old items remain.
platform::Future<void> AssessmentDetailController::runRefreshDamageItems(Self self, platform::Ref ref) {
  // Held in a local, so the fetch keeps its image even if another one is selected during the wait.
  const std::shared_ptr<AssessmentImage> selected = self->current_.selectedImage;
  if (!selected) co_return;
  try {
    platform::Future<DamageItems> fetching =
        fetchGroupDamageItems(self, ref, selected, "Warning: Failed to refresh damage items for image ", false);
    const DamageItems items = co_await fetching;
    self->write([&items](AssessmentDetailState& state) { state.damageItems = items; });
  } catch (...) {
    if (!self->disposed_ && !platform::isCancellation(std::current_exception())) {
      logWarning("Failed to refresh damage items: " + describeException(std::current_exception()).text);
    }
  }
}

platform::Future<void> AssessmentDetailController::updateDamageItem(std::shared_ptr<DamageItem> item, Json changes) {
  return runUpdateDamageItem(shared_from_this(), ref(), std::move(item), std::move(changes));
}

platform::Future<void> AssessmentDetailController::runUpdateDamageItem(Self self, platform::Ref ref,
                                                                       std::shared_ptr<DamageItem> item, Json changes) {
  // The lambda has no captures: what it needs is passed in and lives in the coroutine's frame,
  // since the closure is gone once this statement ends.
  platform::Future<void> attempt = [](Self self, platform::Ref ref, std::shared_ptr<DamageItem> item,
                                      Json changes) -> platform::Future<void> {
    auto clientLoad = clientOf(ref);
    const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
    // The returned item is not used; the selection below reads the lists again.
    platform::Future<DamageItem> updating = DamageItemsApi(client).update(item->id.value_or(""), changes);
    (void)co_await updating;
    // Looks at the selection after the update, which may no longer be the one from before. The
    // reselect is forced, as the same image would otherwise be skipped. Its failures are dealt
    // with in selectWithRetry() and do not count as a failed update.
    if (const std::shared_ptr<AssessmentImage> selected = self->current_.selectedImage; selected && !self->disposed_) {
      platform::Future<void> reselecting = selectWithRetry(self, ref, selected, true);
      co_await reselecting;
    }
  }(self, std::move(ref), std::move(item), std::move(changes));
  // Asks for a cancellation as a value, so the next line can end quietly on it.
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure || self->disposed_ || platform::isCancellation(failure)) co_return;
  CentralizedErrorHandler::instance().handleException(failure, kAssessmentDetailControllerOperationFailed);
  // The caller's future still ends normally; a failed update shows in `error` alone.
  self->write([&failure](AssessmentDetailState& state) { state.error = describeException(failure).text; });
}

void AssessmentDetailController::updateImagesMetadata(const Images& images) {
  if (images.empty()) return;
  write([&images](AssessmentDetailState& state) {
    // Replaces images by id in their places, so the order stays; given images that are not in the
    // list are not added.
    for (auto& held : state.images) {
      for (const auto& given : images) {
        if (given->id == held->id) held = given;
      }
    }
    // The selection is a pointer of its own and would go on showing the old data if only the list
    // were updated.
    if (state.selectedImage) {
      for (const auto& given : images) {
        if (given->id == state.selectedImage->id) state.selectedImage = given;
      }
    }
  });
}

void AssessmentDetailController::addUploadedImages(const Images& images) {
  if (images.empty()) return;
  // Read before the write, which sets the selection itself.
  const bool selectFirst = !current_.selectedImage;
  write([&](AssessmentDetailState& state) {
    state.images.insert(state.images.end(), images.begin(), images.end());
    if (selectFirst) state.selectedImage = images.front();
  });
  // Has to be forced: the write above already marked this image as selected, so an unforced call
  // would return before fetching its items. It runs under lifetime_, and the caller does not wait
  // for it.
  if (selectFirst && !disposed_) platform::spawn(lifetime_, selectImage(images.front(), true));
}

platform::Future<void> AssessmentDetailController::deleteImage(std::shared_ptr<AssessmentImage> image) {
  return runDelete(shared_from_this(), ref(), std::move(image));
}

// Deletes the image on the server first and takes it out of the state after that, so a failed
// delete leaves the list complete. Unlike the update of a damage item, a failure is also thrown to
// the caller.
platform::Future<void> AssessmentDetailController::runDelete(Self self, platform::Ref ref,
                                                             std::shared_ptr<AssessmentImage> image) {
  platform::Future<void> attempt = [](Self self, platform::Ref ref,
                                      std::shared_ptr<AssessmentImage> image) -> platform::Future<void> {
    self->write([](AssessmentDetailState& state) { state.isLoading = true; });
    const std::string id = idOf(image);
    // Decided before the delete is sent, while the selection is still the one the user acted on.
    const bool wasSelected = self->current_.selectedImage && idOf(self->current_.selectedImage) == id;
    platform::Future<void> deleting = AssessmentImageUploadService::deleteImage(self->current_.assessment, image);
    co_await deleting;
    Images remaining;
    // Built from the list as it is after the wait, so images added in the meantime are kept.
    for (const auto& held : self->current_.images) {
      if (idOf(held) != id) remaining.push_back(held);
    }
    if (wasSelected) {
      // The image and what was shown for it go in one write, so no state shows items of a deleted
      // image.
      self->write([&remaining](AssessmentDetailState& state) {
        state.images = remaining;
        state.selectedImage.reset();
        state.damageItems.clear();
        state.lineItems.clear();
        state.selectedDamageItem.reset();
        state.isLoading = false;
        state.error.reset();
      });
      if (!remaining.empty()) {
        if (!self->disposed_) {
          // Needs no force: the write above cleared the selection, so runSelect() does not stop
          // early.
          platform::Future<void> selecting = selectWithRetry(self, ref, remaining.front(), false);
          co_await selecting;
        }
      } else {
        logInfo("AssessmentDetail: No images remaining after deletion");
      }
    } else {
      self->write([&remaining](AssessmentDetailState& state) {
        state.images = remaining;
        state.isLoading = false;
        state.error.reset();
      });
    }
  }(self, std::move(ref), std::move(image));
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return;
  // Disposal or cancellation skips the report and the write, but the rethrow below still tells the
  // caller that the delete did not end normally.
  if (!self->disposed_ && !platform::isCancellation(failure)) {
    CentralizedErrorHandler::instance().handleException(failure, kAssessmentDetailControllerOperationFailed);
    self->write([&failure](AssessmentDetailState& state) {
      state.isLoading = false;
      state.error = describeException(failure).text;
    });
  }
  std::rethrow_exception(failure);
}

platform::Future<std::vector<std::shared_ptr<LineItem>>> AssessmentDetailController::getAllLineItems() {
  return runGetAllLineItems(shared_from_this(), ref());
}

// Gives every line item of the assessment, unfiltered. An empty list can mean no assessment, no
// items or a failed read; the last of these shows in the log, unless it was a cancellation.
platform::Future<AssessmentDetailController::LineItems> AssessmentDetailController::runGetAllLineItems(
    Self self, platform::Ref ref) {
  if (!self->current_.assessment) co_return LineItems{};
  const std::string id = self->current_.assessment->id.value_or("");
  try {
    logInfo("🔍 getAllLineItems: Fetching all line items for assessment " + id);
    // future() takes the shared tree as the provider has it, where lineItemsFor() has it rebuilt.
    platform::Future<LineItemsGroupedData> reading = ref.container().future(assessmentLineItemsProvider(id));
    const LineItemsGroupedData tree = co_await reading;
    logInfo("🔍 getAllLineItems: Got " + std::to_string(tree.totalCount) + " total items");
    co_return tree.allItems;
  } catch (...) {
    if (!platform::isCancellation(std::current_exception())) {
      logError("Error getting all line items: " + describeException(std::current_exception()).text);
    }
  }
  // Reached after a caught failure, as the success path returns inside the try.
  co_return LineItems{};
}

// Keyed by the assessment id, so each assessment has its own controller with its own state,
// polling and stream.
const platform::NotifierProviderFamily<AssessmentDetailController, std::string> assessmentDetailControllerProvider =
    platform::NotifierProviderFamily<AssessmentDetailController, std::string>("assessmentDetailControllerProvider");

}  // namespace tessarel
