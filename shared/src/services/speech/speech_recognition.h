#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/async/stream.h"
#include "platform/state/notifier.h"
#include "platform/state/notifier_provider.h"
#include "platform/state/state_provider.h"
#include "shared/src/services/speech/speech_recognition_service.h"

namespace tessarel {

// The container's speech service: the process's one in the application's root container. Tests put their own in
// its place.
extern const platform::StateProvider<std::shared_ptr<SpeechRecognitionService>> speechRecognitionServiceProvider;

struct SpeechRecognitionState {
  ModelStatus modelStatus = ModelStatus::notReady;
  bool isListening = false;
  std::vector<TranscriptSegment> segments;
  std::string errorMessage;  // empty when none
};

// Hold-to-talk as views use it, over the container's speech service. Built, it gives the service a transcription
// client that asks the sign-in controller for the token and the user's id (when the container has one), follows
// the service's three streams and checks the realtime recogniser. Its operations never fail: an error lands in
// `errorMessage`. Main loop only; rebuilt when the service is replaced.
class SpeechRecognitionNotifier final : public platform::Notifier<SpeechRecognitionState>,
                                        public std::enable_shared_from_this<SpeechRecognitionNotifier> {
 public:
  [[nodiscard]] SpeechRecognitionState build() override;

  [[nodiscard]] platform::Future<void> startSimpleListening();
  // The segments; none on failure.
  [[nodiscard]] platform::Future<std::vector<TranscriptSegment>> stopListening();

 private:
  using Self = std::shared_ptr<SpeechRecognitionNotifier>;
  static platform::Future<void> starting(Self self, std::shared_ptr<SpeechRecognitionService> service);
  static platform::Future<std::vector<TranscriptSegment>> stopping(Self self,
                                                                   std::shared_ptr<SpeechRecognitionService> service);
  void update(const std::function<void(SpeechRecognitionState&)>& change);

  std::shared_ptr<SpeechRecognitionService> service_;
  platform::Subscription modelStatus_;
  platform::Subscription listening_;
  platform::Subscription segments_;
  platform::CancellationScope scope_;
};

extern const platform::NotifierProvider<SpeechRecognitionNotifier> speechRecognitionProvider;

}  // namespace tessarel
