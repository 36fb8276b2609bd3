/*
 * Runs both speech uses on one Core that holds the segments, the PCM buffer, the recorder and the
 * realtime backend. The public methods are thin and pass the Core to free coroutines, whose
 * shared_ptr keeps it alive across their waits even when the service is destroyed. A realtime
 * session goes begin, pushPcm, end, with the backend's results merged as they come; hold-to-talk
 * buffers chunks and transcribes them once, after the recorder has stopped. Changes leave through
 * three broadcast streams, and the ending calls also return the segment list.
 */
#include "shared/src/services/speech/speech_recognition_service.h"

#include <exception>
#include <optional>
#include <stdexcept>

#include "platform/async/cancellation_scope.h"
#include "platform/async/main_loop.h"
#include "platform/async/owned_work.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/services/speech/apple_speech_backend.h"
#include "shared/src/services/speech/wav_audio.h"

namespace tessarel {
namespace {

// Above a quarter of a second of samples, hold-to-talk asks for a transcription.
constexpr std::size_t kMinimumTranscribedSamples = 4000;

// Returns a reference so that the installer can write the slot and the default constructor can
// read it. The transport is not owned.
platform::ChannelTransport*& installedChannels() {
  static platform::ChannelTransport* transport = nullptr;
  return transport;
}

// Completes after what is already posted to the loop has run: the events a stopped recogniser sent before it
// answered reach the segment list first.
platform::Future<void> afterPostedWork() {
  platform::Completer<void> turn;
  platform::postToMainLoop([turn] { turn.complete(); });
  return turn.future();
}

}  // namespace

std::string toString(ModelStatus status) {
  switch (status) {
    case ModelStatus::notReady:
      return "ModelStatus.notReady";
    case ModelStatus::initializing:
      return "ModelStatus.initializing";
    case ModelStatus::ready:
      return "ModelStatus.ready";
    case ModelStatus::error:
      return "ModelStatus.error";
  }
  return "ModelStatus.notReady";
}

struct SpeechRecognitionService::Core {
  Core(AudioRecorderFactory factory, platform::ChannelTransport* transport)
      : recorders(std::move(factory)), channels(transport) {}
  Core(const Core&) = delete;
  Core& operator=(const Core&) = delete;
  // Runs when the last holder lets go, which may be a coroutine finishing after the service. The
  // two subscriptions go first because their listeners hold a raw pointer to this Core.
  ~Core() {
    pcm.cancel();
    backendSegments.cancel();
    if (recorder) recorder->dispose();
    modelStatus.close();
    listeningChanges.close();
    segmentsChanges.close();
  }

  // The factory must be set and must return a recorder, as the result is dereferenced at once.
  AudioRecorder& recorderNow() {
    if (!recorder) recorder = recorders();
    return *recorder;
  }
  void setListening(bool on) {
    listening = on;
    listeningChanges.add(on);
  }
  void publishSegments() { segmentsChanges.add(segments); }
  // Publishes nothing: stream listeners keep the earlier list until the next merge or
  // transcription.
  void clearSession() {
    segments.clear();
    chunks.clear();
    partialIndex.reset();
  }

  // A realtime result: it revises the partial line, or starts a new one; a final result closes the line.
  void merge(const TranscriptSegment& segment) {
    if (segment.text.empty()) return;
    // On an empty list a partial "hel" is pushed and partialIndex becomes 0; a partial "hello"
    // replaces entry 0; a final "hello there" replaces it again and resets the index, so the next
    // result is pushed as entry 1. An index outside the list counts as no open line.
    if (partialIndex && *partialIndex < segments.size()) {
      segments[*partialIndex] = segment;
    } else {
      segments.push_back(segment);
      partialIndex = segments.size() - 1;
    }
    if (!segment.isPartial) partialIndex.reset();
    publishSegments();
  }

  AudioRecorderFactory recorders;
  platform::ChannelTransport* channels;
  bool listening = false;
  // True while a start is waiting for permission or for the stream; together with `listening` it
  // keeps a second start out.
  bool starting = false;
  std::string lastError;
  std::unique_ptr<AudioRecorder> recorder;
  platform::Subscription pcm;
  // Filled by the hold-to-talk listener alone; chunks of an external session go straight to the
  // backend. They stay after a stop until the session is cleared.
  std::vector<PcmChunk> chunks;
  std::vector<TranscriptSegment> segments;
  // Position in `segments` of the line still being revised; none when the next result opens a new
  // line.
  std::optional<std::size_t> partialIndex;
  std::optional<bool> realtimeAvailable;
  std::unique_ptr<AppleSpeechBackend> backend;
  platform::Subscription backendSegments;
  bool realtimeActive = false;
  std::shared_ptr<const AudioTranscriptionApi> transcription;
  platform::StreamController<ModelStatus> modelStatus{platform::StreamKind::broadcast};
  platform::StreamController<bool> listeningChanges{platform::StreamKind::broadcast};
  platform::StreamController<std::vector<TranscriptSegment>> segmentsChanges{platform::StreamKind::broadcast};
  platform::CancellationScope scope;
};

namespace {

using Core = SpeechRecognitionService::Core;

platform::Future<bool> realtimeAvailability(std::shared_ptr<Core> core) {
  if (core->realtimeAvailable) co_return *core->realtimeAvailable;
  platform::Future<bool> asking = AppleSpeechBackend::isAvailable(core->channels);
  const bool available = co_await asking;
  // Stored only once the answer is there, so a check that throws leaves the cache empty and the
  // next call asks again.
  core->realtimeAvailable = available;
  co_return available;
}

platform::Future<void> checkingModelStatus(std::shared_ptr<Core> core) {
  core->modelStatus.add(ModelStatus::initializing);
  std::string failure;
  try {
    platform::Future<bool> asking = realtimeAvailability(core);
    const bool available = co_await asking;
    core->modelStatus.add(available ? ModelStatus::ready : ModelStatus::notReady);
    co_return;
  } catch (...) {
    failure = describeException(std::current_exception()).text;
  }
  logWarning("[Speech] Realtime availability check failed: " + failure);
  // Must be set before the event, because a listener that sees the error status reads lastError().
  core->lastError = failure;
  core->modelStatus.add(ModelStatus::error);
}

platform::Future<void> warmingUp(std::shared_ptr<Core> core) {
  std::string failure;
  try {
    // Creating the recorder inside the try block turns a throwing factory into a warning too.
    platform::Future<bool> asking = core->recorderNow().hasPermission();
    (void)co_await asking;
    co_return;
  } catch (...) {
    failure = describeException(std::current_exception()).text;
  }
  logWarning("[Speech] warmUp failed (non-fatal): " + failure);
}

platform::Future<void> beginning(std::shared_ptr<Core> core, bool continueSession) {
  platform::Future<bool> asking = realtimeAvailability(core);
  core->realtimeActive = co_await asking;
  // Comes after the availability check, so a failing check leaves the earlier segments in place.
  if (!continueSession) core->clearSession();
  // The session still counts as begun without a recogniser: pushPcm then drops its chunks, and
  // ending it returns the list as it stands.
  if (!core->realtimeActive) {
    logInfo(
        "[Speech] External streaming session started without a realtime backend; transcript will be produced "
        "server-side after upload");
    co_return;
  }
  if (!core->backend) core->backend = std::make_unique<AppleSpeechBackend>(core->channels);
  // A shared_ptr in a listener whose subscription the Core owns would form a cycle and could keep
  // the Core alive for good. The raw pointer holds because ~Core cancels the subscription.
  Core* raw = core.get();
  // Subscribed before start() so that the first results are not missed.
  core->backendSegments =
      core->backend->segmentStream().listen([raw](const TranscriptSegment& segment) { raw->merge(segment); });
  platform::Future<void> starting = core->backend->start(continueSession);
  co_await starting;
  logInfo("[Speech] External streaming session started via Apple SpeechTranscriber");
}

platform::Future<ExternalSessionResult> ending(std::shared_ptr<Core> core) {
  if (core->realtimeActive && core->backend) {
    const std::size_t before = core->segments.size();
    platform::Future<void> stopping = core->backend->stop();
    co_await stopping;
    platform::Future<void> arriving = afterPostedWork();
    co_await arriving;
    logInfo("endSession: drain yielded " + std::to_string(before) + " -> " + std::to_string(core->segments.size()) +
            " segments");
    // Cancelled only after the drain above, or the last results would never reach merge().
    core->backendSegments.cancel();
    core->realtimeActive = false;
    // A line that never got its final result keeps its last text; a continued session then opens a
    // new line instead of overwriting it.
    core->partialIndex.reset();
    logInfo("[Speech] Apple streaming session ended, " + std::to_string(core->segments.size()) + " segments");
  } else {
    core->partialIndex.reset();
    logInfo("[Speech] External streaming session ended, " + std::to_string(core->segments.size()) + " segments");
  }
  co_return ExternalSessionResult{core->segments, {}};
}

platform::Future<void> startingToListen(std::shared_ptr<Core> core) {
  if (core->listening || core->starting) {
    logWarning("[Speech] Already listening/starting, ignoring startListening()");
    co_return;
  }
  // Set before the first wait, so a second call made while the user is being asked for permission
  // returns at the check above.
  core->starting = true;
  // The Core is passed as a parameter, not captured: parameters are kept in the coroutine's frame,
  // whereas the lambda object is a temporary that is gone after this statement.
  platform::Future<void> attempt = [](std::shared_ptr<Core> core) -> platform::Future<void> {
    AudioRecorder& recorder = core->recorderNow();
    platform::Future<bool> asking = recorder.hasPermission();
    if (!co_await asking) throw std::runtime_error("Microphone permission not granted");
    // Cleared only once permission is given, so a refused microphone leaves the earlier segments
    // as they were.
    core->clearSession();
    platform::Future<platform::Stream<PcmChunk>> opening = recorder.startStream(kSpeechCaptureConfig);
    const platform::Stream<PcmChunk> pcm = co_await opening;
    Core* raw = core.get();
    core->pcm = pcm.listen([raw](const PcmChunk& chunk) { raw->chunks.push_back(chunk); });
    core->setListening(true);
    logInfo("[Speech] Audio stream started, now listening");
    core->starting = false;
  }(core);
  // The failure arrives as a value, so the flags are reset in one place for a throw at any step,
  // and the caller still gets the original exception.
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return;
  logError("[Speech] startListening failed: " + describeException(failure).text);
  core->setListening(false);
  core->starting = false;
  std::rethrow_exception(failure);
}

platform::Future<std::vector<TranscriptSegment>> stoppingListening(std::shared_ptr<Core> core) {
  if (!core->listening) co_return core->segments;
  // Turned off before the first wait: a second stop made meanwhile returns the present list and
  // does not stop the recorder again.
  core->setListening(false);
  core->pcm.cancel();
  platform::Future<void> stopping = core->recorderNow().stop();
  co_await stopping;
  // Transcription only fills an empty list. Segments already there, for example from a realtime
  // session, are returned as they are.
  if (core->segments.empty() && !core->chunks.empty() && core->transcription) {
    std::vector<float> samples = pcmChunksToFloat32(core->chunks);
    // The limit is exclusive. At 16000 Hz, 4000 samples are 0.25 seconds, or 8000 bytes of PCM: a
    // hold of exactly that length sends nothing, and 4001 samples are sent.
    if (samples.size() > kMinimumTranscribedSamples) {
      // Keeps the client alive through the request even if configure() replaces it meanwhile.
      const std::shared_ptr<const AudioTranscriptionApi> client = core->transcription;
      platform::Future<std::string> transcribing = client->transcribe(std::move(samples));
      const std::string text = co_await transcribing;
      if (!text.empty()) {
        core->segments.push_back(TranscriptSegment{.text = text, .speaker = "Speaker 1"});
        core->publishSegments();
      }
    }
  }
  co_return core->segments;
}

}  // namespace

SpeechRecognitionService::SpeechRecognitionService()
    : SpeechRecognitionService(installedAudioRecorderFactory(), installedChannels()) {}

SpeechRecognitionService::SpeechRecognitionService(AudioRecorderFactory recorders, platform::ChannelTransport* channels)
    : core_(std::make_shared<Core>(std::move(recorders), channels)) {}

// Ends the warm-up and the PCM listener now; waiting for ~Core could take as long as a coroutine
// still holds the Core.
SpeechRecognitionService::~SpeechRecognitionService() {
  core_->scope.cancel();
  core_->pcm.cancel();
}

void SpeechRecognitionService::installChannelTransport(platform::ChannelTransport* transport) {
  installedChannels() = transport;
}

void SpeechRecognitionService::configure(HttpClientSource client, AudioTranscriptionApi::UserIdCallback userId) {
  core_->transcription = std::make_shared<const AudioTranscriptionApi>(std::move(client), std::move(userId));
}

bool SpeechRecognitionService::configured() const { return core_->transcription != nullptr; }

platform::Future<void> SpeechRecognitionService::checkModelStatus() { return checkingModelStatus(core_); }

const std::string& SpeechRecognitionService::lastError() const { return core_->lastError; }

void SpeechRecognitionService::warmUp() {
  if (core_->listening || core_->starting) return;
  platform::spawn(core_->scope, warmingUp(core_));
}

platform::Future<void> SpeechRecognitionService::beginExternalStreamingSession(bool continueSession) {
  return beginning(core_, continueSession);
}

void SpeechRecognitionService::pushPcm(const PcmChunk& chunk) {
  // Without an active recogniser the chunk is dropped, so the caller need not ask whether there is
  // one.
  if (core_->realtimeActive && core_->backend) core_->backend->pushPcm(chunk);
}

platform::Future<ExternalSessionResult> SpeechRecognitionService::endExternalStreamingSession() {
  return ending(core_);
}

// Does not stop a running recogniser; its next result starts the list again at entry 0.
void SpeechRecognitionService::clearExternalSession() { core_->clearSession(); }

platform::Future<void> SpeechRecognitionService::startListening() { return startingToListen(core_); }

platform::Future<std::vector<TranscriptSegment>> SpeechRecognitionService::stopListening() {
  return stoppingListening(core_);
}

platform::Stream<ModelStatus> SpeechRecognitionService::modelStatusStream() const {
  return core_->modelStatus.stream();
}

platform::Stream<bool> SpeechRecognitionService::listeningStream() const { return core_->listeningChanges.stream(); }

platform::Stream<std::vector<TranscriptSegment>> SpeechRecognitionService::segmentsStream() const {
  return core_->segmentsChanges.stream();
}

}  // namespace tessarel
