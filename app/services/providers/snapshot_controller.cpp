/*
 * Creates, restores, lists, renames and deletes snapshots of an assessment. Creating and restoring
 * share one path that goes through the snapshot service and publishes progress and errors in the
 * controller's state. Listing, renaming and deleting go straight to the assessments API and leave
 * that state alone, so their callers learn of a failure only from the returned future. Each path
 * first awaits the HTTP client, directly or through the service provider.
 */
#include "app/services/providers/snapshot_controller.h"

#include <exception>
#include <utility>

#include "app/services/api/assessments_api.h"
#include "app/services/api/snapshot_service.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/models/assessment.h"

namespace tessarel {
// Watches the client rather than reading it once, so the service is built again when the client's
// provider changes and does not keep an old client.
platform::Future<std::shared_ptr<SnapshotService>> loadSnapshotService(platform::Ref ref) {
  auto clientLoad = ref.watchFuture(httpClientControllerProvider);
  std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
  co_return std::make_shared<SnapshotService>(std::move(client));
}

// The assessment must not be null; one without an id is sent with an empty id. The shared pointer
// to the controller keeps it alive until the run ends.
platform::Future<std::string> SnapshotController::createSnapshot(std::shared_ptr<Assessment> assessment) {
  return run(shared_from_this(), ref(), Operation::create, assessment->id.value_or(""), {});
}

platform::Future<std::string> SnapshotController::restoreFromSnapshot(std::shared_ptr<Assessment> assessment,
                                                                      std::string snapshotId) {
  return run(shared_from_this(), ref(), Operation::restore, assessment->id.value_or(""), std::move(snapshotId));
}

namespace {

// The client is read at the time of the call and not watched, since this is a single request. The
// same holds for the delete and the rename below.
platform::Future<AssessmentSnapshotPage> listSnapshotPage(platform::Ref ref, std::string assessmentId,
                                                          std::int64_t offset) {
  auto clientLoad = ref.future(httpClientControllerProvider);
  std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
  // The API object is a temporary that is gone before the await, so the request must not rely on
  // it after this statement.
  platform::Future<AssessmentSnapshotPage> listing = AssessmentsApi(client).listSnapshots(assessmentId, offset);
  AssessmentSnapshotPage page = co_await listing;
  co_return page;
}

platform::Future<void> deleteSnapshotRecord(platform::Ref ref, std::string assessmentId, std::string snapshotId) {
  auto clientLoad = ref.future(httpClientControllerProvider);
  std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
  platform::Future<void> deleting = AssessmentsApi(client).deleteSnapshot(assessmentId, snapshotId);
  co_await deleting;
}

platform::Future<Assessment> renameSnapshotRecord(platform::Ref ref, std::string snapshotId, std::string name) {
  auto clientLoad = ref.future(httpClientControllerProvider);
  std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
  // A snapshot is renamed through the assessment update, with the snapshot's id in place of an
  // assessment's; only the name is sent.
  platform::Future<Assessment> updating = AssessmentsApi(client).update(snapshotId, Json{{"name", name}});
  Assessment updated = co_await updating;
  co_return updated;
}

}  // namespace

platform::Future<AssessmentSnapshotPage> SnapshotController::listSnapshots(std::string assessmentId,
                                                                           std::int64_t offset) {
  return listSnapshotPage(ref(), std::move(assessmentId), offset);
}

platform::Future<void> SnapshotController::deleteSnapshot(std::string assessmentId, std::string snapshotId) {
  return deleteSnapshotRecord(ref(), std::move(assessmentId), std::move(snapshotId));
}

platform::Future<Assessment> SnapshotController::renameSnapshot(std::string snapshotId, std::string name) {
  return renameSnapshotRecord(ref(), std::move(snapshotId), std::move(name));
}

// Starts from the current state, so the other operation's flag is kept: ending a create while a
// restore runs leaves isRestoring true. The error is shared by both and replaced on each call, so
// starting either one clears the message left by the other.
void SnapshotController::setRunning(Operation operation, bool running, std::optional<std::string> error) {
  SnapshotControllerState next = state();
  (operation == Operation::create ? next.isCreating : next.isRestoring) = running;
  next.error = std::move(error);
  setState(std::move(next));
}

platform::Future<std::string> SnapshotController::run(Self self, platform::Ref ref, Operation operation,
                                                      std::string assessmentId, std::string snapshotId) {
  self->setRunning(operation, true, std::nullopt);
  // The lambda captures nothing and takes everything as parameters: these live in the coroutine's
  // frame, whereas captures would go with the temporary lambda while the coroutine is still
  // suspended. `self` is copied and not moved, because the failure path below needs it too.
  platform::Future<std::string> attempt = [](Self self, platform::Ref ref, Operation operation,
                                             std::string assessmentId,
                                             std::string snapshotId) -> platform::Future<std::string> {
    auto serviceLoad = ref.future(snapshotServiceProvider);
    const std::shared_ptr<SnapshotService> service = co_await serviceLoad;
    platform::Future<std::string> call = operation == Operation::create
                                             ? service->createSnapshot(assessmentId)
                                             : service->restoreFromSnapshot(assessmentId, snapshotId);
    std::string id = co_await call;
    // Lowered before the id is returned, so a caller that resumes with the id already sees the
    // operation as ended.
    self->setRunning(operation, false, std::nullopt);
    co_return id;
  }(self, std::move(ref), operation, std::move(assessmentId), std::move(snapshotId));
  // Waits for the attempt without throwing, so a failure in loading the service or in the call
  // itself can reach the state first.
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return attempt.get();
  self->setRunning(operation, false, apiErrorMessageOr(failure));
  // The error goes on to the caller as well: the state holds the message for the views, while the
  // future carries the original exception.
  std::rethrow_exception(failure);
}

const platform::FutureProvider<std::shared_ptr<SnapshotService>> snapshotServiceProvider =
    platform::FutureProvider<std::shared_ptr<SnapshotService>>(
        "snapshotServiceProvider", [](platform::Ref& ref) { return loadSnapshotService(ref); });

// Without a call to set disposal here, unlike the template edit scope, the controller has the
// provider's default lifetime.
const platform::NotifierProvider<SnapshotController> snapshotControllerProvider =
    platform::NotifierProvider<SnapshotController>("snapshotControllerProvider");

}  // namespace tessarel
