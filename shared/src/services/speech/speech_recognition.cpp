/*
 * Mirrors the speech service into one state object for views and turns failures of start and stop
 * into an error message. build() first gives the service its transcription callbacks, then
 * subscribes to its three streams and only then starts the model check, whose events those
 * subscriptions must catch. Start and stop run as static coroutines that hold the notifier and the
 * service by shared_ptr across their waits. Later state changes go through update(), which drops
 * them once the notifier is unmounted.
 */
#include "shared/src/services/speech/speech_recognition.h"

#include <exception>
#include <optional>

#include "platform/async/owned_work.h"
#include "platform/state/state_error.h"
#include "shared/src/api/auth_controller_seam.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"

namespace tessarel {
namespace {

// The container of the notifier while it lives; the service may outlast it.
const platform::Ref& mountedRef(const platform::Ref& ref) {
  if (!ref.mounted()) throw platform::StateError("The speech recognition state is gone");
  return ref;
}

}  // namespace

SpeechRecognitionState SpeechRecognitionNotifier::build() {
  service_ = ref().watch(speechRecognitionServiceProvider);
  if (hasAuthControllerSeam()) {
    const platform::Ref owner = ref();
    // These callbacks are stored in the service, which can outlive this notifier. They therefore
    // capture the Ref by value instead of `this` and check it at each call; after unmounting they
    // throw, which fails the transcription that asked.
    service_->configure([owner] { return mountedRef(owner).future(httpClientProvider); },
                        [owner] {
                          return platform::Future<std::optional<std::string>>::ready(
                              authControllerSeam().readSignedInUserId(mountedRef(owner)));
                        });
  }
  // lastError() is read for the error status alone. Any other status carries an empty string and
  // so also clears a message left by a failed start or stop.
  modelStatus_ = service_->modelStatusStream().listen([this](const ModelStatus& status) {
    const std::string error = status == ModelStatus::error ? service_->lastError() : std::string();
    update([status, &error](SpeechRecognitionState& state) {
      state.modelStatus = status;
      state.errorMessage = error;
    });
  });
  listening_ = service_->listeningStream().listen([this](const bool& listening) {
    update([listening](SpeechRecognitionState& state) { state.isListening = listening; });
  });
  segments_ = service_->segmentsStream().listen([this](const std::vector<TranscriptSegment>& segments) {
    update([&segments](SpeechRecognitionState& state) { state.segments = segments; });
  });
  // build() cannot wait for the check, so it runs under scope_ and its outcome comes back through
  // modelStatus_.
  platform::spawn(scope_, service_->checkModelStatus());
  return {};
}

// Edits a copy of the state and publishes it as a whole. The change runs before this returns,
// which is why callers may capture locals by reference.
void SpeechRecognitionNotifier::update(const std::function<void(SpeechRecognitionState&)>& change) {
  if (!mounted()) return;
  SpeechRecognitionState next = state();
  change(next);
  setState(std::move(next));
}

platform::Future<void> SpeechRecognitionNotifier::startSimpleListening() {
  update([](SpeechRecognitionState& state) {
    state.segments.clear();
    state.errorMessage.clear();
  });
  return starting(shared_from_this(), service_);
}

platform::Future<std::vector<TranscriptSegment>> SpeechRecognitionNotifier::stopListening() {
  return stopping(shared_from_this(), service_);
}

platform::Future<void> SpeechRecognitionNotifier::starting(Self self,
                                                           std::shared_ptr<SpeechRecognitionService> service) {
  std::string failure;
  try {
    platform::Future<void> listening = service->startListening();
    co_await listening;
    // Set here as well as from the listening stream, so a caller who awaited this future does not
    // depend on when the stream's event is delivered.
    self->update([](SpeechRecognitionState& state) { state.isListening = true; });
    co_return;
  } catch (...) {
    failure = describeException(std::current_exception()).text;
  }
  logError("[Speech] startSimpleListening error: " + failure);
  self->update([&failure](SpeechRecognitionState& state) {
    state.isListening = false;
    state.errorMessage = failure;
  });
}

platform::Future<std::vector<TranscriptSegment>> SpeechRecognitionNotifier::stopping(
    Self self, std::shared_ptr<SpeechRecognitionService> service) {
  std::string failure;
  try {
    platform::Future<std::vector<TranscriptSegment>> stopping = service->stopListening();
    co_return co_await stopping;
  } catch (...) {
    failure = describeException(std::current_exception()).text;
  }
  // isListening needs no reset here: the service publishes false before the steps of stopping that
  // can fail.
  self->update([&failure](SpeechRecognitionState& state) { state.errorMessage = failure; });
  co_return std::vector<TranscriptSegment>();
}

const platform::StateProvider<std::shared_ptr<SpeechRecognitionService>> speechRecognitionServiceProvider =
    platform::StateProvider<std::shared_ptr<SpeechRecognitionService>>(
        "speechRecognitionServiceProvider",
        [](platform::Ref&) { return std::make_shared<SpeechRecognitionService>(); });

const platform::NotifierProvider<SpeechRecognitionNotifier> speechRecognitionProvider =
    platform::NotifierProvider<SpeechRecognitionNotifier>("speechRecognitionProvider");

}  // namespace tessarel
