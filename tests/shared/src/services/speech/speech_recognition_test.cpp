/*
 * Runs the speech notifier inside a provider container and checks the state it exposes to its
 * readers. The tests swap in a service that plays a WAV file, sign a fake user in or out, and
 * follow a hold from the start through to the posted request or the stored error. Where the
 * service throws, the notifier is expected to finish normally and put the reason into
 * errorMessage. The clock is virtual and moves when a test advances it.
 */
#include "shared/src/services/speech/speech_recognition.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/async/clock.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/config/config.h"
#include "tests/shared/src/api/fake_auth_controller.h"
#include "tests/shared/src/files/log_records.h"
#include "tests/shared/src/services/speech/speech_test_support.h"
#include "tests/support/fake_backend.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

using namespace std::chrono_literals;
using test::runUntilComplete;

// container_ is declared last and so destroyed first. The service it holds was given the address
// of channels_, which therefore has to outlive the container.
class SpeechRecognitionNotifierTest : public testing::Test {
 protected:
  SpeechRecognitionNotifierTest() : clock_(1'800'000'000'000), scoped_(clock_) {
    clock_.setAutoAdvance(false);
    test::startRecordingLogs();
    Config::overrideRestBaseUrl(backend_.baseUrl());
  }
  ~SpeechRecognitionNotifierTest() override { Config::overrideRestBaseUrl(std::nullopt); }

  // Replaces the service held by the provider, so it has to run before the notifier is fetched. A
  // notifier obtained earlier belongs to the previous service and must be fetched again.
  void useFileMicrophone() {
    container_.notifier(speechRecognitionServiceProvider)
        .set(std::make_shared<SpeechRecognitionService>(
            [] { return std::make_unique<WavFileRecorder>(test::sandboxDir() / "heard.wav"); }, &channels_));
  }
  // Reads from the container at every call, so each expectation sees the current state and not a
  // copy taken before the last change.
  const SpeechRecognitionState& state() { return container_.read(speechRecognitionProvider); }

  platform::VirtualClock clock_;
  platform::ScopedClock scoped_;
  test::FakeBackend backend_;
  test::ScriptedChannels channels_;
  platform::ProviderContainer container_;
};

TEST_F(SpeechRecognitionNotifierTest, ASignedInUsersHoldIsTranscribedWithTheirTokenAndId) {
  // The fake sign-in has to be in place before the first provider that depends on it is read.
  // Without it the service stays unconfigured, as the refused-microphone test expects.
  test::ScopedFakeAuthSeam seam;
  container_.notifier(test::fakeAuthControllerProvider).signIn("user-1");
  backend_.respond("POST", "/v1/audio/transcriptions", 200, R"({"text":" Price the roof "})");
  useFileMicrophone();
  SpeechRecognitionNotifier& speech = container_.notifier(speechRecognitionProvider);
  // Nothing in the test calls configure() itself, so the container's own wiring must have supplied
  // the client and the user id by this point.
  ASSERT_TRUE(container_.read(speechRecognitionServiceProvider)->configured());

  test::writeWavFile(8000);
  runUntilComplete(speech.startSimpleListening());
  EXPECT_TRUE(state().isListening);
  // 8000 samples last 500 ms, and 100 ms more takes the clock past the end of the recording.
  clock_.advance(600ms);
  const std::vector<TranscriptSegment> segments = runUntilComplete(speech.stopListening(), 10s);
  EXPECT_EQ(segments, (std::vector<TranscriptSegment>{{"Price the roof", "Speaker 1", 0.0, false}}));
  // Pending events are delivered first, so that the state compared below reflects the finished
  // stop.
  test::runPendingEvents();
  EXPECT_FALSE(state().isListening);
  EXPECT_EQ(state().segments, segments);
  ASSERT_EQ(backend_.requests().size(), 1U);
  // The token the user's client holds (it refreshes one past its expiry on the test's clock).
  const std::optional<std::string> token = runUntilComplete(container_.future(httpClientProvider))->currentToken();
  ASSERT_TRUE(token);
  // The expected token is built from the number of refreshes so far, because a refresh changes it.
  // A fixed string would fail as soon as the client had renewed its token.
  EXPECT_EQ(*token, test::FakeAuthController::tokenFor(
                        "user-1", container_.notifier(test::fakeAuthControllerProvider).refreshes));
  EXPECT_EQ(backend_.requests().front().headers.get("Authorization"), "Bearer " + *token);
  EXPECT_EQ(backend_.requests().front().headers.get("X-Tessarel-User-UID"), "user-1");
  // Searches each whole record as text, so the token is found in whichever field it might have
  // been written to.
  for (const auto& record : AppLoggingService::instance().bufferedRecords()) {
    EXPECT_EQ(record.dump().find(*token), std::string::npos);
  }
}

// Signing out between start and stop shows that the client is needed at the stop: recording starts
// normally, and the failure appears once there is audio to send.
TEST_F(SpeechRecognitionNotifierTest, WhenNobodyIsSignedInTheStopStoresWhyAndGivesNothing) {
  test::ScopedFakeAuthSeam seam;
  container_.notifier(test::fakeAuthControllerProvider).signIn("user-1");
  useFileMicrophone();
  SpeechRecognitionNotifier& speech = container_.notifier(speechRecognitionProvider);
  test::writeWavFile(8000);
  runUntilComplete(speech.startSimpleListening());
  clock_.advance(600ms);
  container_.notifier(test::fakeAuthControllerProvider).signOut();
  EXPECT_TRUE(runUntilComplete(speech.stopListening()).empty());
  EXPECT_EQ(state().errorMessage, "AuthRequiredException: Cannot create HTTP client: User not authenticated")
      << "the client's failure";
  EXPECT_TRUE(backend_.requests().empty());
}

// Covers a refused start and then a working one. The refusal must leave isListening false, and the
// later start must show no leftover message.
TEST_F(SpeechRecognitionNotifierTest, ARefusedMicrophoneIsTheErrorMessageAndASecondStartIsIgnoredOnce) {
  // The container's own service: no platform recorder yet, so no microphone.
  SpeechRecognitionNotifier& speech = container_.notifier(speechRecognitionProvider);
  EXPECT_FALSE(container_.read(speechRecognitionServiceProvider)->configured()) << "no sign-in controller";
  runUntilComplete(speech.startSimpleListening());
  EXPECT_FALSE(state().isListening);
  EXPECT_EQ(state().errorMessage, "Microphone permission not granted");
  EXPECT_EQ(test::matchingLogRecords({.level = "error",
                                      .startsWith = "[Speech] startSimpleListening error: ",
                                      .holds = {"Microphone permission not granted"}})
                .size(),
            1U);

  useFileMicrophone();
  // Fetched again because the service was replaced. The earlier reference is not used from here
  // on.
  SpeechRecognitionNotifier& rebuilt = container_.notifier(speechRecognitionProvider);
  test::writeWavFile(1600);
  runUntilComplete(rebuilt.startSimpleListening());
  runUntilComplete(rebuilt.startSimpleListening());
  EXPECT_TRUE(state().isListening);
  EXPECT_TRUE(state().errorMessage.empty());
  // The filter names no level, so it counts this message at every level. One match for two starts
  // means the second was reported once and not by both the notifier and the service.
  EXPECT_EQ(test::matchingLogRecords({.startsWith = "[Speech] Already listening/starting"}).size(), 1U);
  (void)runUntilComplete(rebuilt.stopListening());
}

}  // namespace
}  // namespace tessarel
