/*
 * Walks a queued file record through two timed status changes in a coroutine spawned per start,
 * where the run number that start records is checked after each delay, so that of overlapping runs
 * for one file just the newest writes.
 */
#include "tools/dev_backend/file_indexing.h"

#include "platform/async/clock.h"
#include "platform/async/owned_work.h"

namespace tessarel::devbackend {

void FileIndexing::start(const std::string& fileId) {
  // Numbers rise and are not reused: a file started twice, as runs 1 and 2, makes run 1 quit at
  // its next check.
  const std::uint64_t run = ++nextRun_;
  runs_[fileId] = run;
  platform::spawn(scope_, advance(this, fileId, run, scope_.token()));
}

bool FileIndexing::isCurrent(const std::string& fileId, std::uint64_t run) const {
  const auto found = runs_.find(fileId);
  return found != runs_.end() && found->second == run && store_.find("files", fileId) != nullptr;
}

platform::Future<void> FileIndexing::advance(FileIndexing* self, std::string fileId, std::uint64_t run,
                                             platform::CancellationToken token) {
  platform::Clock& clock = platform::Clock::current();
  co_await clock.delay(kQueuedFor, token);
  if (!self->isCurrent(fileId, run)) co_return;
  (void)self->store_.update("files", fileId, Json{{"status", "INDEXING"}});
  co_await clock.delay(kIndexingFor, token);
  if (!self->isCurrent(fileId, run)) co_return;
  (void)self->store_.update(
      "files", fileId, Json{{"status", "SUCCEEDED"}, {"isProcessed", true}, {"pageExtractionStatus", "SUCCEEDED"}});
  self->runs_.erase(fileId);
}

}  // namespace tessarel::devbackend
