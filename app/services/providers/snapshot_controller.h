#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/async/future.h"
#include "platform/state/future_provider.h"
#include "platform/state/notifier.h"
#include "platform/state/notifier_provider.h"
#include "shared/src/models/assessment_snapshot_page.h"

namespace tessarel {

class Assessment;
class SnapshotService;

// The snapshot service on the current HTTP client; another signed-in user gives a new one. Kept.
[[nodiscard]] platform::Future<std::shared_ptr<SnapshotService>> loadSnapshotService(platform::Ref ref);
extern const platform::FutureProvider<std::shared_ptr<SnapshotService>> snapshotServiceProvider;

struct SnapshotControllerState {
  bool isCreating = false;
  bool isRestoring = false;
  // The message of the last failed operation, cleared by the next success.
  std::optional<std::string> error;

  bool operator==(const SnapshotControllerState&) const = default;
};

// Creates snapshots and restores assessments from them, one flag per operation for all assessments; the operations
// may overlap and each clears only its own flag. Kept for the life of the container; main loop only.
class SnapshotController : public platform::Notifier<SnapshotControllerState>,
                           public std::enable_shared_from_this<SnapshotController> {
 public:
  [[nodiscard]] SnapshotControllerState build() override { return {}; }

  // The new snapshot's id. A failure is recorded in `error` (an ApiError's message alone) and passed on unchanged.
  [[nodiscard]] platform::Future<std::string> createSnapshot(std::shared_ptr<Assessment> assessment);
  // The backup snapshot's id; failures as createSnapshot's.
  [[nodiscard]] platform::Future<std::string> restoreFromSnapshot(std::shared_ptr<Assessment> assessment,
                                                                  std::string snapshotId);

  // The plain record calls on snapshots, through the assessments client on the current HTTP client; they touch no
  // flag and pass failures on unchanged.
  // Ten snapshots of the assessment from `offset`, and how many there are.
  [[nodiscard]] platform::Future<AssessmentSnapshotPage> listSnapshots(std::string assessmentId, std::int64_t offset);
  [[nodiscard]] platform::Future<void> deleteSnapshot(std::string assessmentId, std::string snapshotId);
  // A snapshot is renamed as any assessment record; the record as stored after the change.
  [[nodiscard]] platform::Future<Assessment> renameSnapshot(std::string snapshotId, std::string name);

 private:
  using Self = std::shared_ptr<SnapshotController>;
  enum class Operation { create, restore };

  [[nodiscard]] static platform::Future<std::string> run(Self self, platform::Ref ref, Operation operation,
                                                         std::string assessmentId, std::string snapshotId);
  void setRunning(Operation operation, bool running, std::optional<std::string> error);
};

extern const platform::NotifierProvider<SnapshotController> snapshotControllerProvider;

}  // namespace tessarel
