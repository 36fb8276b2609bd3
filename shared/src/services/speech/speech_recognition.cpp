#include "shared/src/services/speech/speech_recognition.h"

#include <exception>
#include <stdexcept>

#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"

namespace tessarel {

platform::Future<void> SpeechRecognitionService::startListening() {
  return platform::Future<void>::failed(std::make_exception_ptr(std::runtime_error("Speech unavailable")));
}

platform::Future<std::vector<TranscriptSegment>> SpeechRecognitionService::stopListening() {
  return platform::Future<std::vector<TranscriptSegment>>::ready({});
}

platform::Future<void> SpeechRecognitionNotifier::startSimpleListening() {
  setState({});
  return starting(shared_from_this(), ref().read(speechRecognitionServiceProvider));
}

platform::Future<std::vector<TranscriptSegment>> SpeechRecognitionNotifier::stopListening() {
  return stopping(shared_from_this(), ref().read(speechRecognitionServiceProvider));
}

platform::Future<void> SpeechRecognitionNotifier::starting(Self self,
                                                           std::shared_ptr<SpeechRecognitionService> service) {
  std::string failure;
  try {
    co_await service->startListening();
    if (!self->mounted()) co_return;
    SpeechRecognitionState next = self->state();
    next.isListening = true;
    self->setState(std::move(next));
    co_return;
  } catch (...) {
    failure = describeException(std::current_exception()).text;
  }
  logWarning("[Speech] startSimpleListening error: " + failure);
  if (self->mounted()) self->setState({.isListening = false, .errorMessage = failure});
}

platform::Future<std::vector<TranscriptSegment>> SpeechRecognitionNotifier::stopping(
    Self self, std::shared_ptr<SpeechRecognitionService> service) {
  std::vector<TranscriptSegment> segments;
  std::string failure;
  try {
    segments = co_await service->stopListening();
  } catch (...) {
    failure = describeException(std::current_exception()).text;
  }
  if (self->mounted()) self->setState({.isListening = false, .errorMessage = failure, .segments = segments});
  co_return failure.empty() ? segments : std::vector<TranscriptSegment>();
}

}  // namespace tessarel
