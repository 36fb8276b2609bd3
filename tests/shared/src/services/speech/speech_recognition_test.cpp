#include "shared/src/services/speech/speech_recognition.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/state/provider_container.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

// A recognizer that hears what the test says it hears.
class FakeSpeechRecognition final : public SpeechRecognitionService {
 public:
  explicit FakeSpeechRecognition(std::vector<TranscriptSegment> heard) : heard_(std::move(heard)) {}
  [[nodiscard]] bool configured() const override { return true; }
  [[nodiscard]] platform::Future<void> startListening() override {
    if (micDenied) {
      return platform::Future<void>::failed(
          std::make_exception_ptr(std::runtime_error("Microphone permission not granted")));
    }
    return platform::Future<void>::ready();
  }
  [[nodiscard]] platform::Future<std::vector<TranscriptSegment>> stopListening() override {
    return platform::Future<std::vector<TranscriptSegment>>::ready(heard_);
  }
  bool micDenied = false;

 private:
  std::vector<TranscriptSegment> heard_;
};

TEST(SpeechRecognitionTest, TheStandInIsNotConfiguredAndRefusesToListen) {
  platform::ProviderContainer container;
  EXPECT_FALSE(container.read(speechRecognitionServiceProvider)->configured());
  test::runUntilComplete(container.notifier(speechRecognitionProvider).startSimpleListening());
  EXPECT_FALSE(container.read(speechRecognitionProvider).isListening);
  EXPECT_EQ(container.read(speechRecognitionProvider).errorMessage, "Speech unavailable");
}

TEST(SpeechRecognitionTest, AFakeListensAndYieldsItsSegments) {
  platform::ProviderContainer container;
  auto fake = std::make_shared<FakeSpeechRecognition>(
      std::vector<TranscriptSegment>{{.text = "price the", .isPartial = true}, {.text = "price the roof"}});
  container.notifier(speechRecognitionServiceProvider).set(fake);
  auto& speech = container.notifier(speechRecognitionProvider);
  test::runUntilComplete(speech.startSimpleListening());
  EXPECT_TRUE(container.read(speechRecognitionProvider).isListening);
  const std::vector<TranscriptSegment> segments = test::runUntilComplete(speech.stopListening());
  EXPECT_EQ(segments.size(), 2U);
  EXPECT_FALSE(container.read(speechRecognitionProvider).isListening);

  fake->micDenied = true;
  test::runUntilComplete(speech.startSimpleListening());
  EXPECT_EQ(container.read(speechRecognitionProvider).errorMessage, "Microphone permission not granted");
}

}  // namespace
}  // namespace tessarel
