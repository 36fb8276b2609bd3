#pragma once

#include <memory>
#include <string>

#include "platform/async/future.h"

namespace tessarel {

class HttpClientWrapper;

// The two snapshot operations beyond plain record access: saving an assessment's state as a snapshot and restoring
// an assessment from one (the backend saves a backup snapshot of the current state first). Each call is timed and
// logged; every failure, a reply without the id included, goes to the central error handler and is passed on. Holds
// only the HTTP client; calls under way do not need the object. Main loop only.
class SnapshotService {
 public:
  explicit SnapshotService(std::shared_ptr<HttpClientWrapper> client);

  // The new snapshot's id; a reply without one fails with ApiError "Snapshot creation returned no UID"
  // ("SNAPSHOT_CREATION_ERROR").
  [[nodiscard]] platform::Future<std::string> createSnapshot(const std::string& assessmentId);
  // The id of the backup snapshot made before the restore; a reply without one fails with ApiError "Restore returned
  // no backup UID" ("RESTORE_ERROR").
  [[nodiscard]] platform::Future<std::string> restoreFromSnapshot(const std::string& assessmentId,
                                                                  const std::string& snapshotId);

 private:
  std::shared_ptr<HttpClientWrapper> client_;
};

}  // namespace tessarel
