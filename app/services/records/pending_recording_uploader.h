#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/services/records/pending_recording.h"
#include "platform/async/cancellation.h"
#include "platform/async/future.h"
#include "platform/async/stream.h"
#include "shared/src/api/http_client_source.h"

namespace tessarel {

class PendingRecordingStore;

// Delivers the queue of unsent recordings: for each recording that is due, its audio goes to object storage under
// "files/<user id>/records/<uuid>.<extension>", then POST "/go-api/records/summarize" asks the backend to make the
// recording's file, transcript and summary, and only its 2xx takes the recording out of the queue (the queue
// holds the only copy until the backend confirms it). A failure is counted in the sidecar and retried after 30 s,
// 1, 2, 4 and from the fifth failure on 8 minutes. The summarise call is one attempt on the signed-in user's client
// (sendRecordSummarize), given 60 s: a time-out is a failed attempt like any other, never sent again at once. Passes
// are single-flight; recordings are delivered one after another. Main loop only; what runs when the uploader is
// disposed (or destroyed) stops without touching it, and no retry follows.
class PendingRecordingUploader {
 public:
  // Answers a text or none; none or empty means nobody is signed in.
  using TextProvider = std::function<platform::Future<std::optional<std::string>>()>;
  // Uploads the file under the key; by default the storage client's streamed file upload.
  using UploadFile =
      std::function<platform::Future<void>(std::string key, std::filesystem::path file, platform::CancellationToken)>;

  static constexpr std::chrono::seconds kRetryTimerDelay{30};

  // `client` is asked once per recording; without a user, a client or a token the recording waits for the next
  // pass, and any other failure of it ends the pass.
  PendingRecordingUploader(HttpClientSource client, TextProvider userId, std::shared_ptr<PendingRecordingStore> store,
                           UploadFile upload = {});
  ~PendingRecordingUploader();
  PendingRecordingUploader(const PendingRecordingUploader&) = delete;
  PendingRecordingUploader& operator=(const PendingRecordingUploader&) = delete;

  // One delivery pass: answers how many recordings are still queued, or -1 at once when a pass is running. After
  // the pass it publishes that count and arms the retry timer when a recording waits for its next attempt (else
  // it cancels it). A failing client or user-id provider ends the pass with its failure; nothing is published then.
  [[nodiscard]] platform::Future<int> drain();
  // Completes when the pass running now has ended (delivered, failed or cancelled), at once when none runs; never
  // fails. Its deliveries stay readable in deliveredFileUids() until the next pass starts.
  [[nodiscard]] platform::Future<void> runningPass() const;

  // After every pass, the number still queued. A broadcast stream of changes only.
  [[nodiscard]] platform::Stream<int> pendingCounts() const;
  // The file id the backend answered for the last recording delivered; none at first, and none when its answer had
  // none.
  [[nodiscard]] const std::optional<std::string>& lastAssessmentFileUid() const;
  // The recordings the current (or last) pass delivered, by uuid, with the file id the backend answered for each.
  // A recording whose audio had vanished is not among them.
  [[nodiscard]] const std::map<std::string, std::optional<std::string>>& deliveredFileUids() const;

  // Cancels the retry timer and what runs (a summarise call under way is aborted) and ends pendingCounts.
  void dispose();

  // Whether `entry` may be tried at `nowEpoch` (seconds): never tried, or its delay has passed since the last try.
  [[nodiscard]] static bool isDue(const PendingRecording& entry, std::int64_t nowEpoch);
  // The wait after `attempts` failures (at least 1): 30 s doubling to 480 s from the fifth on.
  [[nodiscard]] static std::chrono::seconds retryDelay(std::int64_t attempts);

  struct Core;

 private:
  std::shared_ptr<Core> core_;
};

}  // namespace tessarel
