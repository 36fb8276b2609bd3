#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/services/records/pending_recording.h"
#include "platform/async/future.h"
#include "shared/src/services/speech/transcript_segment.h"

namespace tessarel {

namespace platform {
class WorkerQueue;
}  // namespace platform

// The queue of unsent recordings as files in one directory: per recording its audio ("<uuid>.m4a" or
// "<uuid>.wav") and its JSON sidecar ("<uuid>.json"). A sidecar is written to "<uuid>.json.tmp", flushed to the
// disk and renamed onto the old one, so that a reader finds the old sidecar or the new one, never half of one, after
// a crash too. The files are read and written on a background thread of the store's own, one operation after
// another in the order they were asked for; every operation answers on the main loop, where its log lines are
// written. Names come from sidecars only when they are plain file names, so nothing outside the directory is
// opened, renamed or deleted. Main loop only; destroying the store waits for the operations already asked for.
class PendingRecordingStore {
 public:
  explicit PendingRecordingStore(std::filesystem::path directory);
  ~PendingRecordingStore();
  PendingRecordingStore(const PendingRecordingStore&) = delete;
  PendingRecordingStore& operator=(const PendingRecordingStore&) = delete;

  [[nodiscard]] const std::filesystem::path& directory() const { return directory_; }

  // Moves `source` into the queue as "<uuid>" and its lower-cased extension (".m4a" when it has none) and writes its
  // sidecar; answers none (with a warning) when the source is missing or 99 bytes or smaller. A rename across file
  // systems becomes a copy, flushed to the disk before the source goes. Other file failures fail the future; a
  // uuid that is no plain file name fails it with std::invalid_argument.
  [[nodiscard]] platform::Future<std::optional<PendingRecording>> enqueue(std::filesystem::path source,
                                                                          std::string uuid, std::int64_t durationSec,
                                                                          std::vector<TranscriptSegment> segments,
                                                                          std::int64_t createdAtEpoch);
  // Every queued recording, oldest first, after tidying the directory: interrupted sidecar writes are deleted,
  // audio of 99 bytes or less goes with its sidecar, audio without a sidecar of its own is adopted (duration 0, no
  // segments, queued at the file's last change), and sidecars without audio are deleted.
  [[nodiscard]] platform::Future<std::vector<PendingRecording>> list();
  // The length of list(), with the same tidying.
  [[nodiscard]] platform::Future<std::size_t> count();

  // The entry's audio file.
  [[nodiscard]] std::filesystem::path audioFile(const PendingRecording& entry) const;
  // The size of the entry's audio file; none when it is gone.
  [[nodiscard]] platform::Future<std::optional<std::uint64_t>> audioSize(PendingRecording entry);
  // The entry with one more failed attempt, now, and `error`, after its sidecar is written.
  [[nodiscard]] platform::Future<PendingRecording> recordFailure(PendingRecording entry, std::string error);
  // Deletes the entry's audio and sidecar; a file that cannot be deleted is logged and left.
  [[nodiscard]] platform::Future<void> remove(PendingRecording entry);

 private:
  std::filesystem::path directory_;
  std::unique_ptr<platform::WorkerQueue> worker_;
};

}  // namespace tessarel
