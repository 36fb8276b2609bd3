/*
 * Runs the snapshot list's loads and writes as coroutines that outlast the call starting them. A
 * public method refuses or accepts the request, raises its busy mark, announces the change and
 * hands a static run function to spawnHeld. That function holds the controller by shared pointer,
 * awaits the snapshot controller, lowers the mark and then reports through tell. Loads are not
 * refused while another runs; they are numbered instead.
 */
#include "app/services/providers/assessment_snapshots_controller.h"

#include <exception>
#include <optional>
#include <utility>

#include "app/services/providers/snapshot_controller.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/assessment_snapshot_page.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

const platform::NotifierProviderFamily<AssessmentSnapshotsController, std::string>
    assessmentSnapshotsControllerProvider("assessmentSnapshotsControllerProvider");

AssessmentSnapshotsController::AssessmentSnapshotsController(std::string assessmentId)
    : assessmentId_(std::move(assessmentId)) {}

// Posts before announcing, so that a dialog reacting to the change by taking the notices already
// finds this one.
void AssessmentSnapshotsController::tell(UserNotificationSeverity severity, std::string text) {
  notices_.post(severity, std::move(text));
  changed();
}

void AssessmentSnapshotsController::opened() { loadPage(0); }

void AssessmentSnapshotsController::loadPage(int page) {
  loading_ = true;
  changed();
  // The number given to this load lets runLoad tell whether a newer one has started since.
  spawnHeld(runLoad(self<AssessmentSnapshotsController>(), page, ++loads_));
}

platform::Future<void> AssessmentSnapshotsController::runLoad(Self self, int page, std::uint64_t load) {
  // Pages count from 0, so page 2 starts at offset 20. The page is widened before multiplying,
  // which keeps a large page from overflowing int.
  platform::Future<AssessmentSnapshotPage> listing =
      self->container()
          .notifier(snapshotControllerProvider)
          .listSnapshots(self->assessmentId_, static_cast<std::int64_t>(page) * kPageSize);
  const std::exception_ptr failure = co_await platform::failureOf(listing, platform::Cancellation::returned);
  // Rows, total and page number are set together with no suspension between them, so a dialog
  // never sees the rows of one page under the number of another.
  if (!failure) {
    AssessmentSnapshotPage result = listing.get();
    self->snapshots_ = std::move(result.snapshots);
    self->totalCount_ = result.totalCount;
    self->currentPage_ = page;
  }
  // If load 1 ends while load 2 still runs, 1 differs from loads_ and the loading mark stays up
  // until load 2 ends.
  if (load == self->loads_) self->loading_ = false;
  self->changed();
}

void AssessmentSnapshotsController::create(std::shared_ptr<Assessment> assessment) {
  // The null test comes first, because the exchange raises the mark as it tests it; a refused null
  // would otherwise leave creating_ set with no run to lower it.
  if (!assessment || std::exchange(creating_, true)) return;
  changed();
  spawnHeld(runCreate(self<AssessmentSnapshotsController>(), std::move(assessment)));
}

platform::Future<void> AssessmentSnapshotsController::runCreate(Self self, std::shared_ptr<Assessment> assessment) {
  const std::exception_ptr failure = co_await platform::failureOf(
      self->container().notifier(snapshotControllerProvider).createSnapshot(std::move(assessment)));
  // Lowered before the outcome is looked at, so that the change announced by tell already shows
  // creation as possible again.
  self->creating_ = false;
  if (failure) {
    self->tell(UserNotificationSeverity::error, "Failed to create snapshot: " + describeException(failure).text);
    co_return;
  }
  ++self->created_;
  // Starts the load without waiting for it, so the success notice does not depend on the list
  // being read.
  self->loadPage(0);
  self->tell(UserNotificationSeverity::success, "Snapshot created");
}

void AssessmentSnapshotsController::rename(std::shared_ptr<Assessment> snapshot, std::string name) {
  name = std::string(trimText(name));
  const std::string current = snapshot ? snapshot->name.value_or("") : "";
  // Both names are compared trimmed, so typing " Draft " over "Draft" sends nothing. A rename or
  // delete under way also refuses this one, as they share busySnapshotId_.
  if (!snapshot || name.empty() || name == trimText(current) || !busySnapshotId_.empty()) return;
  busySnapshotId_ = snapshot->id.value_or("");
  changed();
  spawnHeld(runRename(self<AssessmentSnapshotsController>(), std::move(snapshot), std::move(name)));
}

platform::Future<void> AssessmentSnapshotsController::runRename(Self self, std::shared_ptr<Assessment> snapshot,
                                                                std::string name) {
  const std::string id = snapshot->id.value_or("");
  platform::Future<Assessment> updating =
      self->container().notifier(snapshotControllerProvider).renameSnapshot(id, name);
  const std::exception_ptr failure = co_await platform::failureOf(updating, platform::Cancellation::returned);
  self->busySnapshotId_.clear();
  if (failure) {
    logError("Failed to rename snapshot " + id + ": " + describeException(failure).text);
    self->tell(UserNotificationSeverity::error, "Failed to rename snapshot: " + describeException(failure).text);
    co_return;
  }
  // The listed record takes the new name; the page is not read again.
  snapshot->name = updating.get().name.value_or(name);
  // The name was changed inside the shared record, which announces nothing by itself; the change
  // sent by this notice is what lets watchers show it.
  self->tell(UserNotificationSeverity::success, "Snapshot renamed");
}

void AssessmentSnapshotsController::remove(std::string snapshotId) {
  if (!busySnapshotId_.empty()) return;
  // Copied here because the id is moved into the run below.
  busySnapshotId_ = snapshotId;
  changed();
  spawnHeld(runRemove(self<AssessmentSnapshotsController>(), std::move(snapshotId)));
}

platform::Future<void> AssessmentSnapshotsController::runRemove(Self self, std::string snapshotId) {
  const std::exception_ptr failure = co_await platform::failureOf(
      self->container().notifier(snapshotControllerProvider).deleteSnapshot(self->assessmentId_, snapshotId));
  self->busySnapshotId_.clear();
  if (failure) {
    logError("Failed to delete snapshot " + snapshotId + ": " + describeException(failure).text);
    self->tell(UserNotificationSeverity::error, "Failed to delete snapshot: " + describeException(failure).text);
    co_return;
  }
  // The last row of a later page gone, the page before it is shown.
  const int page = self->snapshots_.size() == 1 && self->currentPage_ > 0 ? self->currentPage_ - 1 : self->currentPage_;
  // With one row left on page 3, page 2 is read; on page 0 the same page is read again and may
  // come back empty.
  self->loadPage(page);
  self->tell(UserNotificationSeverity::success, "Snapshot deleted");
}

void AssessmentSnapshotsController::restore(std::shared_ptr<Assessment> assessment, std::string snapshotId) {
  // The exchange stands last for the same reason as in create: a restore refused because a rename
  // or delete runs must not leave restoring_ raised.
  if (!assessment || !busySnapshotId_.empty() || std::exchange(restoring_, true)) return;
  changed();
  spawnHeld(runRestore(self<AssessmentSnapshotsController>(), std::move(assessment), std::move(snapshotId)));
}

platform::Future<void> AssessmentSnapshotsController::runRestore(Self self, std::shared_ptr<Assessment> assessment,
                                                                 std::string snapshotId) {
  const std::exception_ptr failure = co_await platform::failureOf(
      self->container().notifier(snapshotControllerProvider).restoreFromSnapshot(std::move(assessment), snapshotId));
  self->restoring_ = false;
  if (failure) {
    self->tell(UserNotificationSeverity::error, "Failed to restore: " + describeException(failure).text);
    co_return;
  }
  // Counted before tell announces the change, so a dialog comparing the count sees the restore at
  // once. No page is read again here.
  ++self->restored_;
  self->tell(UserNotificationSeverity::success, "Assessment restored from snapshot");
}

}  // namespace tessarel
