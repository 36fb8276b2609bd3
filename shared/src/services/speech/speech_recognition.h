#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/state/notifier.h"
#include "platform/state/notifier_provider.h"
#include "platform/state/state_provider.h"

namespace tessarel {

struct TranscriptSegment {
  std::string text;
  bool isPartial = false;  // a live interim result
  std::string speaker;
};

// Records from the microphone and turns speech into segments. This build carries no transcription client: the
// service reports itself not configured, and hold-to-talk reads "Speech unavailable". Main loop only.
class SpeechRecognitionService {
 public:
  virtual ~SpeechRecognitionService() = default;

  // A transcription client is set.
  [[nodiscard]] virtual bool configured() const { return false; }
  // Prepares the recorder and asks for the microphone; failures are only logged.
  virtual void warmUp() {}
  // Fails when the microphone cannot be had.
  [[nodiscard]] virtual platform::Future<void> startListening();
  // The final segments of the recording.
  [[nodiscard]] virtual platform::Future<std::vector<TranscriptSegment>> stopListening();
};

// The process's speech service; tests put a fake of their own in its place.
inline const auto speechRecognitionServiceProvider = platform::StateProvider<std::shared_ptr<SpeechRecognitionService>>(
    "speechRecognitionServiceProvider", [](platform::Ref&) { return std::make_shared<SpeechRecognitionService>(); });

struct SpeechRecognitionState {
  bool isListening = false;
  std::string errorMessage;  // empty when none
  std::vector<TranscriptSegment> segments;
};

// The listening state of the speech control. Its operations never fail: an error lands in `errorMessage`.
class SpeechRecognitionNotifier final : public platform::Notifier<SpeechRecognitionState>,
                                        public std::enable_shared_from_this<SpeechRecognitionNotifier> {
 public:
  [[nodiscard]] SpeechRecognitionState build() override { return {}; }

  [[nodiscard]] platform::Future<void> startSimpleListening();
  // The final segments; none on failure.
  [[nodiscard]] platform::Future<std::vector<TranscriptSegment>> stopListening();

 private:
  using Self = std::shared_ptr<SpeechRecognitionNotifier>;
  static platform::Future<void> starting(Self self, std::shared_ptr<SpeechRecognitionService> service);
  static platform::Future<std::vector<TranscriptSegment>> stopping(Self self,
                                                                   std::shared_ptr<SpeechRecognitionService> service);
};

inline const auto speechRecognitionProvider =
    platform::NotifierProvider<SpeechRecognitionNotifier>("speechRecognitionProvider");

}  // namespace tessarel
