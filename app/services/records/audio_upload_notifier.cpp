/*
 * Takes one audio file from the selection dialog through a readability check and object storage to
 * the backend's summarize call. pickAndUpload() sets the picking state, which also bars a second
 * run, and starts running(), which holds the notifier only weakly and writes to it through
 * setAudioUploadState. The notifier can go during any wait, hence the token checks and weak
 * pointer tests between the steps. Whatever the inner coroutine throws is handled in one place at
 * the end of running(): a cancellation ends quietly, other failures become the error state.
 */
#include "app/services/records/audio_upload_notifier.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <fstream>
#include <stdexcept>
#include <utility>

#include "app/services/records/record_summarize_request.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/async/worker.h"
#include "platform/state/change_hub.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/auth_controller_seam.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/config/config.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/files/installed_file_selector.h"
#include "shared/src/files/supported_file_picker.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/model_text.h"
#include "shared/src/models/record_kinds.h"
#include "shared/src/storage/object_storage.h"
#include "shared/src/utils/random_uuid.h"

namespace tessarel {
namespace {

using Self = std::weak_ptr<AudioUploadNotifier>;

// Runs on a worker: the file opens for reading, so that an unreadable pick fails before anything is sent.
bool audioUploadOpensForReading(std::string path) {
  std::ifstream file(path, std::ios::binary);
  // errno has to be read before another library call can overwrite it.
  if (!file) throw std::runtime_error(path + ": " + std::strerror(errno));
  return true;
}

// A pick without a path has nothing to open here; its bytes are first read by uploadPicked. With a
// path, a failure on the worker is rethrown by the co_await, so the bool itself carries no news.
platform::Future<void> checkReadable(PlatformFile file) {
  if (!file.path()) co_return;
  platform::Future<bool> opening = platform::runOnWorker(&audioUploadOpensForReading, *file.path());
  (void)co_await opening;
}

platform::Future<void> uploadPicked(PlatformFile file, std::string key, platform::CancellationToken cancellation) {
  if (file.path()) {
    platform::Future<void> putting = ObjectStorage::uploadFile(key, *file.path(), cancellation);
    co_await putting;
    co_return;
  }
  // Without a path the whole content is held in memory before it is sent. The read takes no token,
  // so a cancellation can only take effect once the storage call begins.
  platform::Future<PlatformFile::Bytes> reading = file.readAsBytes();
  PlatformFile::Bytes bytes = co_await reading;
  platform::Future<void> putting = ObjectStorage::uploadData(key, std::move(bytes), cancellation);
  co_await putting;
}

// Sets the state while the notifier lives; answers whether it did.
bool setAudioUploadState(const Self& self, AudioUploadState state) {
  // The lock keeps the notifier alive through setState, even if a listener lets go of the last
  // other owner. mounted() covers a notifier that is still held but already disposed.
  const std::shared_ptr<AudioUploadNotifier> held = self.lock();
  if (!held || !held->mounted()) return false;
  held->setState(std::move(state));
  return true;
}

AudioUploadState audioUploadError(std::string message) {
  return AudioUploadState{.status = AudioUploadStatus::error, .errorMessage = std::move(message)};
}

// The file id of the backend's answer; none, with a warning, when the body is no object naming one as text.
std::optional<std::string> summarizedFileUid(const std::string& body) {
  // The throws inside lead to the catch below, so a broken body, a non-object and a missing id
  // share one warning. None is not a failure to the caller, which still reports done, only without
  // a file id.
  try {
    const Json reply = parseJson(body);
    if (!reply.is_object()) throw std::runtime_error("the answer is no JSON object");
    const std::optional<std::string> uid = readString(reply, "assessment_file_uid");
    if (!uid) throw std::runtime_error("the answer names no assessment_file_uid");
    return uid;
  } catch (...) {
    logWarning("[AudioUpload] Could not parse summarize response: " + describeException(std::current_exception()).text);
    return std::nullopt;
  }
}

}  // namespace

const std::vector<std::string>& AudioUploadNotifier::audioExtensions() {
  static const std::vector<std::string> kExtensions{"mp3", "wav",  "flac", "ogg", "oga", "opus", "m4a", "aac", "amr",
                                                    "3gp", "3gpp", "aiff", "aif", "caf", "wma",  "mp4", "webm"};
  return kExtensions;
}

platform::Future<void> AudioUploadNotifier::pickAndUpload() {
  if (!mounted()) return platform::Future<void>::ready();
  const AudioUploadStatus status = state().status;
  // Done and error do not block a new run, so a retry needs no reset() first.
  if (status == AudioUploadStatus::picking || status == AudioUploadStatus::uploading) {
    return platform::Future<void>::ready();
  }
  // Set before the coroutine starts, so that a second call made while the dialog is open finds
  // picking and returns at once.
  setState(AudioUploadState{.status = AudioUploadStatus::picking});
  return running(weak_from_this(), ref(), scope_.token());
}

// Replaces the state and leaves scope_ alone, so it belongs after done or error, when no flow is
// left to write a later state.
void AudioUploadNotifier::reset() { setState(AudioUploadState{}); }

platform::Future<void> AudioUploadNotifier::running(Self self, platform::Ref ref,
                                                    platform::CancellationToken cancellation) {
  // The lambda captures nothing and takes all it needs as parameters, which are copied into the
  // coroutine's frame. Captures would live in the temporary closure, which is gone after this
  // statement while the coroutine may still be suspended.
  platform::Future<void> attempt = [](Self self, platform::Ref ref,
                                      platform::CancellationToken cancellation) -> platform::Future<void> {
    platform::FileSelectorClient* selector = InstalledFileSelector::get();
    if (!selector) throw std::logic_error("No file selection dialogs are installed");
    platform::Future<UploadFileFilterResult<PlatformFile>> picking =
        SupportedFilePicker::pickFiles(*selector, SupportedPickOptions{.allowMultiple = false,
                                                                       .allowedExtensions = audioExtensions(),
                                                                       .supportedSummary = kAudioSummary});
    const UploadFileFilterResult<PlatformFile> picked = co_await picking;
    // The dialog gets no token, so a cancellation that came while it was open is noticed only
    // here.
    cancellation.throwIfCancelled();
    // Nothing accepted and nothing rejected means the user picked no file, so the state goes back
    // to idle; a rejected file gives an error with the reason instead.
    if (picked.accepted.empty()) {
      setAudioUploadState(self,
                          picked.rejected.empty() ? AudioUploadState{} : audioUploadError(picked.rejectionMessage()));
      co_return;
    }
    const PlatformFile file = picked.accepted.front();

    platform::Future<void> attempt = [](PlatformFile file) -> platform::Future<void> {
      platform::Future<void> checking = checkReadable(file);
      co_await checking;
    }(file);
    const std::exception_ptr unreadable = co_await platform::failureOf(attempt, platform::Cancellation::returned);
    // Comes before the test of unreadable because failureOf also returns cancellations, which
    // would otherwise be shown as an unreadable file.
    cancellation.throwIfCancelled();
    if (unreadable) {
      logError("Could not read picked audio file " + file.name() + ": " + describeException(unreadable).text);
      setAudioUploadState(self, audioUploadError("Could not read the selected file"));
      co_return;
    }

    // A false answer means the notifier has gone, and the flow ends before anything is sent.
    if (!setAudioUploadState(self, AudioUploadState{.status = AudioUploadStatus::uploading})) co_return;
    const std::optional<std::string> userId = authControllerSeam().readSignedInUserId(ref);
    if (!userId || userId->empty()) {
      setAudioUploadState(self, audioUploadError("User not authenticated"));
      co_return;
    }
    const std::string extension = lowerText(SupportedUploadTypes::extensionOf(file.name()).value_or(""));
    // The uuid keeps two uploads of the same file name apart. Only the lowercased extension of the
    // name enters the key, so "Memo.MP3" is stored as "<uuid>.mp3".
    const std::string key = "files/" + *userId + "/records/" + randomUuid() + "." + extension;
    logInfo("[AudioUpload] Uploading to S3: " + key);
    platform::Future<void> uploading = uploadPicked(file, key, cancellation);
    co_await uploading;
    logInfo("[AudioUpload] Upload complete");

    // The request must wait for the upload to finish, because it hands the backend the key of the
    // stored file. The client stays in a local so that it outlives the call made through it.
    platform::Future<std::shared_ptr<HttpClientWrapper>> reading = ref.future(httpClientProvider);
    const std::shared_ptr<HttpClientWrapper> client = co_await reading;
    if (self.expired()) co_return;
    Json body = Json::object();
    body["s3_bucket"] = Config::bucket();
    body["s3_key_audio"] = key;
    body["user_uid"] = *userId;
    // The record is named as the file was; without it the backend has only the stored key's uuid.
    body["name"] = file.name();
    platform::Future<platform::HttpRawResponse> posting = sendRecordSummarize(*client, body, cancellation);
    const platform::HttpRawResponse response = co_await posting;
    if (!platform::isSuccessStatus(response.statusCode)) {
      // The backend made no record: reporting it as done would promise one.
      const std::string refused = "Summarize API returned " + std::to_string(response.statusCode);
      // The log gets the refusal with the response body, the user only the status, such as
      // "Summarize API returned 503".
      logWarning("[AudioUpload] " + refusalText(response.statusCode, response.body));
      setAudioUploadState(self, audioUploadError(refused));
      co_return;
    }
    const std::optional<std::string> uid = summarizedFileUid(response.body);
    // Published before the done state, and also when the notifier has gone but ref is still
    // mounted, since the record exists either way. An empty id stands for an answer that named no
    // file.
    if (ref.mounted()) platform::publishChange(ref.container(), {record_kinds::recording, uid.value_or("")});
    if (!setAudioUploadState(self, AudioUploadState{.status = AudioUploadStatus::done, .assessmentFileUid = uid})) {
      co_return;
    }
    logInfo("[AudioUpload] Done \u2014 assessmentFileUid=" + uid.value_or("null"));
  }(self, std::move(ref), std::move(cancellation));
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  // A cancelled flow sets no state, as nobody is waiting for its outcome.
  if (!failure || platform::isCancellation(failure)) co_return;
  const std::string text = describeException(failure).text;
  logError("[AudioUpload] Failed: " + text);
  setAudioUploadState(self, audioUploadError(text));
}

const platform::NotifierProvider<AudioUploadNotifier> audioUploadProvider =
    platform::NotifierProvider<AudioUploadNotifier>("audioUploadProvider").autoDispose();

}  // namespace tessarel
