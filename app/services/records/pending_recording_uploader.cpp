#include "app/services/records/pending_recording_uploader.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <variant>

#include "app/services/records/pending_recording_store.h"
#include "app/services/records/record_summarize_request.h"
#include "app/services/records/recording_transcript.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/clock.h"
#include "platform/async/owned_work.h"
#include "platform/http/http_transport.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/config/config.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/errors/auth_required_exception.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/storage/object_storage.h"

namespace tessarel {

struct PendingRecordingUploader::Core {
  HttpClientSource client;
  TextProvider userId;
  std::shared_ptr<PendingRecordingStore> store;
  UploadFile upload;
  bool running = false;
  // Completed when the running pass ends, however it ends.
  platform::Completer<void> passEnd;
  platform::Timer retryTimer;
  platform::StreamController<int> pendingCounts{platform::StreamKind::broadcast};
  std::optional<std::string> lastAssessmentFileUid;
  std::map<std::string, std::optional<std::string>> delivered;
  platform::CancellationScope scope;
};

namespace {

using Core = PendingRecordingUploader::Core;

std::int64_t nowEpoch() { return platform::Clock::current().wallMillis() / 1000; }

// Holds the pass's mark, and clears it however the pass ends.
class RunningMark {
 public:
  explicit RunningMark(std::shared_ptr<Core> core) : core_(std::move(core)) {
    core_->running = true;
    core_->passEnd = platform::Completer<void>();
  }
  RunningMark(const RunningMark&) = delete;
  RunningMark& operator=(const RunningMark&) = delete;
  ~RunningMark() {
    core_->running = false;
    core_->passEnd.complete();
  }

 private:
  std::shared_ptr<Core> core_;
};

// The file id of an accepted answer; none for an answer that is no object or names none.
std::optional<std::string> assessmentFileUidOf(const std::string& body) {
  try {
    const Json reply = parseJson(body);
    if (!reply.is_object()) return std::nullopt;
    return readString(reply, "assessment_file_uid");
  } catch (...) {
    logWarning("[PendingRecordings] Could not parse summarize response: " +
               describeException(std::current_exception()).text);
    return std::nullopt;
  }
}

platform::Future<platform::HttpRawResponse> summarizing(std::shared_ptr<Core> core,
                                                        std::shared_ptr<HttpClientWrapper> client, std::string key,
                                                        const PendingRecording& entry) {
  Json body = Json::object();
  body["s3_bucket"] = Config::bucket();
  body["s3_key_audio"] = key;
  if (!entry.segments.empty()) body["transcript_json"] = recordingTranscriptJson(entry);
  return sendRecordSummarize(*client, body, core->scope.token());
}

// The user's client when it has a token to send; none while nobody is signed in or no token can be had, so that
// nothing is uploaded for a summarise call that could not be sent.
platform::Future<std::shared_ptr<HttpClientWrapper>> signedInClient(std::shared_ptr<Core> core) {
  if (!core->client) co_return nullptr;
  std::shared_ptr<HttpClientWrapper> client;
  try {
    platform::Future<std::shared_ptr<HttpClientWrapper>> reading = core->client();
    client = co_await reading;
    platform::Future<std::string> tokening = client->accessToken();
    const std::string token = co_await tokening;
    if (token.empty()) co_return nullptr;
  } catch (const AuthRequiredException&) {
    co_return nullptr;
  } catch (const ApiError& error) {
    if (error.code() != "NO_TOKEN") throw;
    co_return nullptr;
  }
  co_return client;
}

// What the upload and the summarise call came to: the accepted answer's body, or the failure's text.
struct Attempt {
  bool accepted = false;
  std::string text;
};

platform::Future<Attempt> attempting(std::shared_ptr<Core> core, std::shared_ptr<HttpClientWrapper> client,
                                     std::string key, PendingRecording entry) {
  std::string failure;
  try {
    platform::Future<void> uploading = core->upload(key, core->store->audioFile(entry), core->scope.token());
    co_await uploading;
    platform::Future<platform::HttpRawResponse> posting = summarizing(core, client, key, entry);
    const platform::HttpRawResponse response = co_await posting;
    if (platform::isSuccessStatus(response.statusCode)) co_return Attempt{true, response.body};
    const std::string refused = "summarize returned " + refusalText(response.statusCode, response.body);
    logWarning(refused);
    co_return Attempt{false, refused};
  } catch (const platform::CancelledError&) {
    throw;
  } catch (...) {
    failure = describeException(std::current_exception()).text;
  }
  logError("[PendingRecordings] Upload failed for " + entry.uuid + ": " + failure);
  co_return Attempt{false, failure};
}

platform::Future<UploadOutcome> delivering(std::shared_ptr<Core> core, PendingRecording entry) {
  platform::Future<std::optional<std::string>> askingUser = core->userId();
  const std::optional<std::string> user = co_await askingUser;
  std::shared_ptr<HttpClientWrapper> client;
  if (user && !user->empty()) {
    platform::Future<std::shared_ptr<HttpClientWrapper>> asking = signedInClient(core);
    client = co_await asking;
  }
  if (!client) {
    logInfo("[PendingRecordings] Not signed in; deferring " + entry.audioFileName);
    co_return UploadOutcome::notReady;
  }
  platform::Future<std::optional<std::uint64_t>> measuring = core->store->audioSize(entry);
  const std::optional<std::uint64_t> size = co_await measuring;
  if (!size) {
    logWarning("[PendingRecordings] Audio vanished for " + entry.uuid + "; dropping sidecar");
    platform::Future<void> removing = core->store->remove(entry);
    co_await removing;
    co_return UploadOutcome::dropped;
  }
  const std::string key = "files/" + *user + "/records/" + entry.uuid + "." + entry.extension();
  logInfo("[PendingRecordings] Uploading " + entry.audioFileName + " (" + std::to_string(*size) + " bytes, " +
          std::to_string(entry.durationSec) + "s, attempt " + std::to_string(entry.attempts + 1) + ") to " + key);
  platform::Future<Attempt> trying = attempting(core, client, key, entry);
  const Attempt attempt = co_await trying;
  if (!attempt.accepted) {
    platform::Future<PendingRecording> recording = core->store->recordFailure(entry, attempt.text);
    co_await recording;
    co_return UploadOutcome::retry;
  }
  const std::optional<std::string> uid = assessmentFileUidOf(attempt.text);
  core->lastAssessmentFileUid = uid;
  core->delivered[entry.uuid] = uid;
  platform::Future<void> removing = core->store->remove(entry);
  co_await removing;
  logInfo("[PendingRecordings] Delivered " + entry.uuid + " (assessmentFileUid=" + uid.value_or("null") + ")");
  co_return UploadOutcome::succeeded;
}

platform::Future<int> retryPass(std::shared_ptr<Core> core);

void armRetry(const std::shared_ptr<Core>& core) {
  std::weak_ptr<Core> weak = core;
  core->retryTimer = platform::Clock::current().timer(PendingRecordingUploader::kRetryTimerDelay, [weak] {
    if (auto held = weak.lock()) platform::spawn(held->scope, retryPass(held));
  });
}

platform::Future<int> draining(std::shared_ptr<Core> core) {
  if (core->running) co_return -1;
  const RunningMark mark(core);
  core->delivered.clear();
  platform::Future<std::vector<PendingRecording>> listing = core->store->list();
  const std::vector<PendingRecording> entries = co_await listing;
  if (entries.empty()) {
    core->retryTimer.cancel();
    core->pendingCounts.add(0);
    co_return 0;
  }
  logInfo("[PendingRecordings] Draining " + std::to_string(entries.size()) + " pending recording(s)");
  int remaining = 0;
  bool retryWanted = false;
  for (const PendingRecording& entry : entries) {
    // Disposed during the pass: nothing more is sent.
    core->scope.token().throwIfCancelled();
    if (!PendingRecordingUploader::isDue(entry, nowEpoch())) {
      ++remaining;
      retryWanted = true;
      continue;
    }
    platform::Future<UploadOutcome> delivery = delivering(core, entry);
    switch (co_await delivery) {
      case UploadOutcome::succeeded:
      case UploadOutcome::dropped:
        break;
      case UploadOutcome::retry:
        ++remaining;
        retryWanted = true;
        break;
      case UploadOutcome::notReady:
        ++remaining;
        break;
    }
  }
  core->pendingCounts.add(remaining);
  if (retryWanted) {
    armRetry(core);
  } else {
    core->retryTimer.cancel();
  }
  co_return remaining;
}

platform::Future<int> retryPass(std::shared_ptr<Core> core) {
  platform::Future<int> passing = draining(core);
  std::string failure;
  try {
    co_return co_await passing;
  } catch (const platform::CancelledError&) {
    throw;
  } catch (...) {
    failure = describeException(std::current_exception()).text;
  }
  logWarning("[PendingRecordings] Retry pass failed (non-fatal): " + failure);
  co_return -1;
}

platform::Future<void> uploadToStorage(std::string key, std::filesystem::path file,
                                       platform::CancellationToken cancellation) {
  return ObjectStorage::uploadFile(std::move(key), std::move(file), std::move(cancellation));
}

}  // namespace

PendingRecordingUploader::PendingRecordingUploader(HttpClientSource client, TextProvider userId,
                                                   std::shared_ptr<PendingRecordingStore> store, UploadFile upload)
    : core_(std::make_shared<Core>()) {
  core_->client = std::move(client);
  core_->userId = std::move(userId);
  core_->store = std::move(store);
  core_->upload = upload ? std::move(upload) : UploadFile(&uploadToStorage);
}

PendingRecordingUploader::~PendingRecordingUploader() { dispose(); }

platform::Future<int> PendingRecordingUploader::drain() { return draining(core_); }

platform::Future<void> PendingRecordingUploader::runningPass() const {
  if (!core_->running) return platform::Future<void>::ready();
  return core_->passEnd.future();
}

platform::Stream<int> PendingRecordingUploader::pendingCounts() const { return core_->pendingCounts.stream(); }

const std::optional<std::string>& PendingRecordingUploader::lastAssessmentFileUid() const {
  return core_->lastAssessmentFileUid;
}

const std::map<std::string, std::optional<std::string>>& PendingRecordingUploader::deliveredFileUids() const {
  return core_->delivered;
}

void PendingRecordingUploader::dispose() {
  core_->scope.cancel();
  core_->retryTimer.cancel();
  core_->pendingCounts.close();
}

bool PendingRecordingUploader::isDue(const PendingRecording& entry, std::int64_t nowEpoch) {
  if (entry.attempts <= 0 || entry.lastAttemptEpoch == 0) return true;
  return nowEpoch - entry.lastAttemptEpoch >= retryDelay(entry.attempts).count();
}

std::chrono::seconds PendingRecordingUploader::retryDelay(std::int64_t attempts) {
  const std::int64_t steps = std::clamp<std::int64_t>(attempts, 1, 5) - 1;
  return std::min(kRetryTimerDelay * (std::int64_t{1} << steps), std::chrono::seconds(900));
}

}  // namespace tessarel
