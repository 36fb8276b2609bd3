#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/async/stream.h"
#include "shared/src/services/speech/audio_recorder.h"
#include "shared/src/services/speech/audio_transcription_api.h"
#include "shared/src/services/speech/transcript_segment.h"

namespace tessarel {

namespace platform {
class ChannelTransport;
}  // namespace platform

// The state of the realtime recogniser, in this order.
enum class ModelStatus { notReady, initializing, ready, error };

// "ModelStatus.notReady", ...
[[nodiscard]] std::string toString(ModelStatus status);

// What an external session leaves: its segments, and a speaker merge map that is always empty here.
struct ExternalSessionResult {
  std::vector<TranscriptSegment> segments;
  std::map<std::string, std::string> speakerMergeMap;
};

// The speech-to-text service of the process, with two uses that share one segment list and one PCM buffer:
// - an external streaming session, fed chunk by chunk by the voice recorder, which a realtime recogniser turns into
//   live segments where the platform has one (none on Linux: the backend transcribes the upload instead);
// - hold-to-talk, which records through its own recorder and, when listening stops, has the backend transcribe
//   what was heard (more than a quarter of a second) into one final segment.
// Main loop only. The recorder comes from the factory on first need and is kept; the realtime client is asked once
// whether a recogniser exists, and the answer is kept. What runs when the service goes ends without touching it.
class SpeechRecognitionService {
 public:
  // The process's recorders (installedAudioRecorderFactory) and the channel transport installed at start-up.
  SpeechRecognitionService();
  // `channels` may be null (nothing answers) and must outlive the service.
  SpeechRecognitionService(AudioRecorderFactory recorders, platform::ChannelTransport* channels);
  virtual ~SpeechRecognitionService();
  SpeechRecognitionService(const SpeechRecognitionService&) = delete;
  SpeechRecognitionService& operator=(const SpeechRecognitionService&) = delete;

  // Start-up's channel transport for the services made afterwards; null removes it. Main loop only.
  static void installChannelTransport(platform::ChannelTransport* transport);

  // Replaces the transcription client with one on these callbacks.
  void configure(HttpClientSource client, AudioTranscriptionApi::UserIdCallback userId);
  // A transcription client is set.
  [[nodiscard]] virtual bool configured() const;

  // Publishes initializing, then ready or notReady; a failed check is logged, kept as lastError() and published as
  // error. Never fails.
  [[nodiscard]] platform::Future<void> checkModelStatus();
  [[nodiscard]] const std::string& lastError() const;

  // Asks for the microphone ahead of hold-to-talk, unless listening is running or starting; a failure is logged.
  virtual void warmUp();

  // The voice recorder's session. Without continueSession the segments and buffered PCM of before are dropped.
  // Fails when the realtime recogniser refuses to start.
  [[nodiscard]] platform::Future<void> beginExternalStreamingSession(bool continueSession);
  // Hands the chunk to the realtime recogniser of the session, without waiting; nothing else keeps it.
  void pushPcm(const PcmChunk& chunk);
  // Stops the recogniser, lets the results already on their way arrive, and answers the segments; they stay until
  // the next begin, clear or hold-to-talk start.
  [[nodiscard]] platform::Future<ExternalSessionResult> endExternalStreamingSession();
  void clearExternalSession();

  // Hold-to-talk. Starting while listening or starting logs a warning and does nothing; a refused microphone fails
  // with "Microphone permission not granted".
  [[nodiscard]] virtual platform::Future<void> startListening();
  // Stops the recording and answers the segments (none when nothing was heard, the hold was 4000 samples or
  // shorter, or no client is configured). Without a running listening it answers the segments as they are and
  // touches no recorder. A failing token callback, or no user id, fails it.
  [[nodiscard]] virtual platform::Future<std::vector<TranscriptSegment>> stopListening();

  // Broadcast streams of changes only. Every segments event is a copy of the whole list.
  [[nodiscard]] platform::Stream<ModelStatus> modelStatusStream() const;
  [[nodiscard]] platform::Stream<bool> listeningStream() const;
  [[nodiscard]] platform::Stream<std::vector<TranscriptSegment>> segmentsStream() const;

  struct Core;

 private:
  std::shared_ptr<Core> core_;
};

}  // namespace tessarel
