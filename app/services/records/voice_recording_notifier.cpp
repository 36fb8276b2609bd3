/*
 * Runs one voice recording at a time, from microphone to upload queue, and publishes its state as
 * a stream. The public methods are thin: they pass a shared Core to free coroutines, which take
 * the take through start, pause, stop, save or discard. Audio chunks go to the encoder and the
 * speech session, while a one-second timer advances the duration and writes a draft that recovery
 * can restore at the next launch. Saving moves the finished file into a pending queue and then
 * drains it through the uploader. State changes go through Core::set, and coroutines check the
 * disposed flag after waits where dispose may have run.
 */
#include "app/services/records/voice_recording_notifier.h"

#include <glib.h>

#include <algorithm>
#include <chrono>
#include <system_error>

#include "app/services/platform/android_recording_delivery.h"
#include "app/services/platform/android_recording_notifications.h"
#include "app/services/platform/app_lifecycle_observer.h"
#include "app/services/platform/ios_recording_now_playing.h"
#include "app/services/records/pending_recording_store.h"
#include "app/services/records/voice_recording_capture.h"
#include "app/services/records/voice_recording_draft.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/clock.h"
#include "platform/async/owned_work.h"
#include "platform/channels/native_audio_encoder.h"
#include "platform/channels/plugin_channel.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/services/speech/audio_recorder.h"
#include "shared/src/services/speech/speech_recognition_service.h"

namespace tessarel {

namespace fs = std::filesystem;

// Everything the coroutines work on. It is held by shared_ptr, so an operation still waiting when
// the notifier is destroyed keeps its data alive and finds `disposed` set instead of a dangling
// object.
struct VoiceRecordingNotifier::Core final : AppLifecycleObserver {
  VoiceRecordingServices services;
  VoiceRecordingState state;
  platform::StreamController<VoiceRecordingState> changes{platform::StreamKind::broadcast};
  // Level of the latest chunk in decibels. -60 is the resting value, restored whenever capture
  // ends, and it maps to 0 on the 0 to 1 scale sent to the now-playing display.
  double amplitudeDb = -60;
  // Set once, by dispose(). Code that resumes after a co_await has to test it again, because
  // dispose() may have run during the wait.
  bool disposed = false;
  // Owns the background work nobody awaits, such as drains and commands from the platform.
  // dispose() cancels it.
  platform::CancellationScope scope;

  // Identity of the current take. It can outlive the two paths below: once a save has queued the
  // audio the paths are cleared, but the uuid stays until delivery is confirmed, so that a later
  // save can find the queue entry.
  std::optional<std::string> uuid;
  std::optional<std::string> m4aPath;
  std::optional<std::string> wavPath;
  // True while the encoder still has this take open. It decides how a paused take continues:
  // resume() when true, resumePath() on the capture file when false, as after a restored draft.
  bool encoderLive = false;
  // Wall-clock seconds of the last throttled draft write; 0 lets the next throttled write through
  // at once.
  std::int64_t lastDraftWrite = 0;

  std::unique_ptr<AudioRecorder> recorder;
  platform::NativeAudioEncoder encoder;
  platform::Timer timer;
  platform::Subscription pcm;
  platform::Subscription liveSegments;
  platform::Subscription modelStatuses;
  // Set at creation: the lifecycle entry runs the notifier's own.
  std::function<void(AppLifecycleState)> lifecycle;
  // Shared with the uploader, so that enqueuing here and delivering there work on the same queue
  // object.
  std::shared_ptr<PendingRecordingStore> store;
  std::unique_ptr<PendingRecordingUploader> uploader;
  platform::Subscription counts;
  platform::Future<void> recovery;

  explicit Core(VoiceRecordingServices given) : services(std::move(given)) {}

  void didChangeAppLifecycleState(AppLifecycleState changed) override {
    if (lifecycle) lifecycle(changed);
  }

  // The one place where the state is replaced. The new value is stored before it is published, so
  // a listener that reads the state from its callback sees the value it was just told about. After
  // disposal it does nothing, since the stream is closed by then.
  void set(VoiceRecordingState next) {
    if (disposed) return;
    state = std::move(next);
    changes.add(state);
  }

  // Creates the queue on first use, in a `pending` folder under the recordings directory.
  PendingRecordingStore& queue() {
    if (!store) store = std::make_shared<PendingRecordingStore>(services.recordingsDirectory / "pending");
    return *store;
  }

  // Creates the uploader on first use and follows its counts for as long as the core lives.
  // Callers must not come here after disposal, which is why recordingDrain tests the flag first.
  PendingRecordingUploader& delivery() {
    if (!uploader) {
      (void)queue();
      // The store has to exist by now, because the pointer is passed on as it stands; the queue()
      // call above sees to that.
      uploader = std::make_unique<PendingRecordingUploader>(services.client, services.userId, store, services.upload);
      // The subscription is a member, so it never outlives the core.
      counts = uploader->pendingCounts().listen([this](const int& count) {
        // A negative count carries no queue length, so neither the state nor the delivered
        // callback is touched.
        if (disposed || count < 0) return;
        if (services.delivered) {
          // The whole map is walked at each count, so a file uid still in it at the next count is
          // reported again. The callback has to tolerate repeats.
          for (const auto& [deliveredUuid, fileUid] : uploader->deliveredFileUids()) services.delivered(fileUid);
        }
        VoiceRecordingState next = state;
        next.pendingUploadCount = count;
        // A take whose save left it waiting may be delivered by a later pass: it reads saved from then on.
        if (next.status == VoiceRecordingStatus::error && uuid) {
          const auto& delivered = uploader->deliveredFileUids();
          if (auto outcome = delivered.find(*uuid); outcome != delivered.end()) {
            logInfo("[VoiceRecording] Waiting recording " + *uuid + " delivered in the background");
            // The take is finished. With the uuid gone, a following start has nothing to
            // quarantine and a later count no longer matches this take.
            uuid.reset();
            next.status = VoiceRecordingStatus::saved;
            next.errorMessage.reset();
            next.assessmentFileUid = outcome->second;
          }
        }
        set(next);
      });
    }
    return *uploader;
  }

  // Switches the optional keep-awake hook. Whatever it throws is logged and swallowed, so a
  // failing lock cannot abort a recording or skip the cleanup steps that follow the call.
  void keepAwake(bool on) {
    try {
      if (services.keepAwake) services.keepAwake(on);
    } catch (...) {
      logWarning("[VoiceRecording] Keep-awake lock failed (non-fatal): " +
                 describeException(std::current_exception()).text);
    }
  }
};

namespace {

using RecordingCore = VoiceRecordingNotifier::Core;
using platform::Future;

// Whole seconds, rounded down: 1999 ms gives 1.
std::int64_t recordingNow() { return platform::Clock::current().wallMillis() / 1000; }

std::string recordingFailure(const std::exception_ptr& error) { return describeException(error).text; }

// A failure the notifier raises itself; its text is what the user reads.
std::runtime_error recordingRefusal(const std::string& message) { return std::runtime_error(message); }

// Nothing on the desktop grants a permission: a refused microphone is one the sound server does not offer.
constexpr const char* kRecordingNoMicrophone = "No microphone or sound server is available to record from.";
constexpr const char* kRecordingCaptureEnded =
    "The microphone stopped. The recording is paused and what was captured is kept.";

// Tells whether a file is worth delivering: it must exist and hold at least 100 bytes. A missing
// path, a missing file or an unreadable size all answer false and nothing is thrown.
bool recordingUsable(const std::optional<std::string>& path) {
  if (!path) return false;
  std::error_code error;
  const auto size = fs::file_size(*path, error);
  if (error) return false;
  return size > 99;
}

// Deletes without throwing. A file that is already gone is not an error for fs::remove, so
// deleting twice is silent; only a real failure is logged.
void recordingDelete(const std::optional<std::string>& path) {
  if (!path) return;
  std::error_code error;
  fs::remove(*path, error);
  if (error) logWarning("[VoiceRecording] Failed to delete local file (non-fatal): " + error.message());
}

// Keeps finished segments in their order and drops the partial ones, whose text may still change.
std::vector<TranscriptSegment> recordingFinalSegments(const std::vector<TranscriptSegment>& segments) {
  std::vector<TranscriptSegment> finals;
  for (const auto& segment : segments) {
    if (!segment.isPartial) finals.push_back(segment);
  }
  return finals;
}

// Writes the take to preferences so that recordingRecover can restore it after the process dies.
// It needs the uuid and both paths, so once a save has cleared the paths no further draft is
// written.
void recordingPersistDraft(const std::shared_ptr<RecordingCore>& core, bool throttled) {
  if (!core->uuid || !core->m4aPath || !core->wavPath) return;
  const std::int64_t now = recordingNow();
  if (throttled) {
    // The timer calls this every second, but the write happens at most every 5 seconds. With a
    // last write at 100, the ticks at 101 to 104 return here and the one at 105 writes.
    if (now - core->lastDraftWrite < 5) return;
    core->lastDraftWrite = now;
  }
  VoiceRecordingDraft draft;
  draft.uuid = *core->uuid;
  draft.m4aPath = *core->m4aPath;
  draft.wavPath = *core->wavPath;
  draft.startEpoch = now;
  draft.durationAtLastTick = core->state.durationSec;
  draft.status = voiceRecordingStatusName(core->state.status);
  // Partial segments are stored as well; they are filtered out only when the take is queued.
  for (const auto& segment : core->state.segments) draft.segments.push_back(segment.toMap());
  // Not awaited, so that a slow write holds up neither the timer nor the caller. A failed write
  // costs only the draft, so it is logged.
  core->services.preferences.setString(VoiceRecordingDraft::kKey, draft.toJsonText())
      .onComplete([](const Future<void>& done) {
        if (done.error())
          logWarning("[VoiceRecording] Failed to persist draft (non-fatal): " + recordingFailure(done.error()));
      });
}

void recordingClearDraft(const std::shared_ptr<RecordingCore>& core) {
  // Lets the next take write its first throttled draft without waiting out the 5 seconds of the
  // one before.
  core->lastDraftWrite = 0;
  core->services.preferences.remove(VoiceRecordingDraft::kKey).onComplete([](const Future<void>& done) {
    if (done.error())
      logWarning("[VoiceRecording] Failed to clear draft (non-fatal): " + recordingFailure(done.error()));
  });
}

// Completes the capture file so that it can be delivered as it is. A failure is logged and not
// passed on, because the raw audio is still in the file; a caller that needs certainty checks
// recordingUsable afterwards.
Future<void> recordingFinalizeWavOnly(std::shared_ptr<RecordingCore> core, std::string path) {
  if (std::exception_ptr error = co_await platform::failureOf(core->encoder.finalizeWavOnly(path))) {
    logWarning("[VoiceRecording] finalizeWavOnly failed for " + path +
               " (keeping raw PCM): " + recordingFailure(error));
  }
  core->encoderLive = false;
}

// Queues `path` under the current uuid. `duration` and `given` override the values in the state,
// for callers whose state has been reset or does not describe this take. The answer is empty when
// there is no uuid or the queue refused the file.
Future<std::optional<PendingRecording>> recordingQuarantineCurrent(
    std::shared_ptr<RecordingCore> core, std::string path, std::optional<std::int64_t> duration,
    std::optional<std::vector<TranscriptSegment>> given) {
  if (!core->uuid) co_return std::nullopt;
  const std::vector<TranscriptSegment> segments = recordingFinalSegments(given ? *given : core->state.segments);
  auto entry = co_await core->queue().enqueue(path, *core->uuid, duration ? *duration : core->state.durationSec,
                                              segments, recordingNow());
  // The draft goes only once the queue has the audio. After a refusal it is still there for the
  // next launch to recover from.
  if (entry) recordingClearDraft(core);
  co_return entry;
}

// Moves whatever take the core still holds into the queue, so that a new take or a clear does not
// lose it. The M4A is preferred, then the capture file. The take's fields are reset in either
// case, even when neither file was usable.
Future<void> recordingQuarantinePrevious(std::shared_ptr<RecordingCore> core, std::optional<std::int64_t> duration,
                                         std::optional<std::vector<TranscriptSegment>> segments) {
  if (!core->uuid) co_return;
  std::optional<std::string> deliverable;
  bool wasM4a = false;
  if (recordingUsable(core->m4aPath)) {
    deliverable = core->m4aPath;
    wasM4a = true;
  } else if (recordingUsable(core->wavPath)) {
    // Until it is finalized the capture is unfinished output, so this has to come before the queue
    // takes it.
    co_await recordingFinalizeWavOnly(core, *core->wavPath);
    deliverable = core->wavPath;
  }
  if (deliverable) {
    auto entry = co_await recordingQuarantineCurrent(core, *deliverable, duration, segments);
    // The capture is redundant only if the M4A was accepted. If the M4A was refused it may be the
    // last copy, and it stays on disk.
    if (entry && wasM4a) recordingDelete(core->wavPath);
  }
  core->uuid.reset();
  core->m4aPath.reset();
  core->wavPath.reset();
  core->encoderLive = false;
}

// Refreshes the pending count in the state. An unchanged count publishes nothing, which spares
// listeners an empty update.
Future<void> recordingCountQueue(std::shared_ptr<RecordingCore> core) {
  const std::size_t count = co_await core->queue().count();
  if (core->disposed || core->state.pendingUploadCount == static_cast<std::int64_t>(count)) co_return;
  VoiceRecordingState next = core->state;
  next.pendingUploadCount = static_cast<std::int64_t>(count);
  core->set(next);
}

// An encode killed midway leaves its unfinished output; the capture beside it still holds the audio.
void recordingDeleteUnfinished(const std::shared_ptr<RecordingCore>& core, const std::vector<fs::path>& held) {
  // `held` lists files of the take in progress, which are to be left out of the removal. Recovery
  // passes an empty list, because no take is open at that point.
  for (const fs::path& unfinished : voiceRecordingUnfinishedOutputs(core->services.recordingsDirectory, held)) {
    logWarning("[VoiceRecording] Removing unfinished encoder output " + unfinished.filename().string());
    recordingDelete(unfinished.string());
  }
}

// Queues recordings on disk that belong to no current take, for instance after a crash. Any
// failure is logged and swallowed, since recordingStart awaits this and must still be able to
// record.
Future<void> recordingQuarantineOrphans(std::shared_ptr<RecordingCore> core) {
  // The core is a parameter rather than a capture. A coroutine lambda's captures live in the
  // closure, which is destroyed at the end of this statement, while parameters are copied into the
  // coroutine's frame and last across its waits. The other inner coroutines here follow the same
  // rule.
  Future<void> attempt = [](std::shared_ptr<RecordingCore> core) -> Future<void> {
    std::vector<fs::path> held;
    if (core->m4aPath) held.emplace_back(*core->m4aPath);
    if (core->wavPath) held.emplace_back(*core->wavPath);
    recordingDeleteUnfinished(core, held);
    for (const VoiceRecordingOrphan& orphan : voiceRecordingOrphans(core->services.recordingsDirectory, held)) {
      std::error_code error;
      const auto changed = fs::last_write_time(orphan.file, error);
      // An orphan has no draft to tell when it was recorded, so the file's last write time stands
      // in, or the present time if that cannot be read.
      const std::int64_t createdAt = error ? recordingNow()
                                           : std::chrono::duration_cast<std::chrono::seconds>(
                                                 std::chrono::file_clock::to_sys(changed).time_since_epoch())
                                                 .count();
      // The length and transcript of an orphan are unknown, hence 0 seconds and no segments.
      auto entry = co_await core->queue().enqueue(orphan.file, orphan.uuid, 0, {}, createdAt);
      if (!entry) continue;
      logWarning("[VoiceRecording] Rescued orphan capture " + orphan.file.filename().string() +
                 " into the upload queue");
      // The capture beside a rescued M4A would otherwise be rescued on its own at the next start: a duplicate.
      if (orphan.file.extension() == ".m4a") {
        recordingDelete((core->services.recordingsDirectory / ("recording_" + orphan.uuid + ".tmp.wav")).string());
      }
    }
    co_await recordingCountQueue(core);
  }(std::move(core));
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (failure) logWarning("[VoiceRecording] Orphan quarantine failed (non-fatal): " + recordingFailure(failure));
}

// Runs one upload pass. Failures are only logged, because entries that were not delivered stay in
// the queue for a later pass.
Future<void> recordingDrain(std::shared_ptr<RecordingCore> core) {
  if (core->disposed) co_return;
  if (std::exception_ptr error = co_await platform::failureOf(core->delivery().drain())) {
    logWarning("[VoiceRecording] Pending upload drain failed (non-fatal): " + recordingFailure(error));
  }
}

// Ends capture at once without waiting for the recorder, so that the synchronous clear() can use
// it. It leaves the state, the paths and the encoder alone; its callers deal with those.
void recordingTeardownCapture(const std::shared_ptr<RecordingCore>& core) {
  core->timer.cancel();
  core->pcm.cancel();
  core->liveSegments.cancel();
  core->amplitudeDb = -60;
  if (core->recorder) core->recorder->stop().onComplete([](const Future<void>&) {});
  if (core->services.speech) core->services.speech->clearExternalSession();
}

// The live transcript of the running session, where the platform has a realtime recogniser.
void recordingFollowSegments(const std::shared_ptr<RecordingCore>& core) {
  core->liveSegments.cancel();
  if (!core->services.speech) return;
  // The subscription is a member of the core, so a strong pointer in its callback would form a
  // cycle and the core would never be freed.
  std::weak_ptr<RecordingCore> weak = core;
  core->liveSegments =
      core->services.speech->segmentsStream().listen([weak](const std::vector<TranscriptSegment>& segments) {
        auto alive = weak.lock();
        if (!alive || alive->disposed) return;
        VoiceRecordingState next = alive->state;
        // Each event carries the whole transcript so far, so the list is replaced and not appended
        // to.
        next.segments = segments;
        alive->set(next);
      });
}

// Ends the speech session and answers its segments with every partial one made final.
Future<std::vector<TranscriptSegment>> recordingEndSpeech(std::shared_ptr<RecordingCore> core, std::size_t* answered,
                                                          std::size_t* partials) {
  // `answered` and `partials` are written after a wait, so they must point to variables that live
  // until this coroutine ends. The callers keep them in their own coroutine frames and await the
  // result there. Without a speech service the segments already in the state are used.
  std::vector<TranscriptSegment> segments;
  if (core->services.speech) {
    Future<ExternalSessionResult> ending = core->services.speech->endExternalStreamingSession();
    const ExternalSessionResult result = co_await ending;
    segments = result.segments;
  } else {
    segments = core->state.segments;
  }
  // Stops live updates before the caller publishes the final segments; a late live event could
  // otherwise replace them.
  core->liveSegments.cancel();
  *answered = segments.size();
  *partials = 0;
  // Three segments of which one is partial give answered = 3 and partials = 1, and all three are
  // returned as final.
  for (auto& segment : segments) {
    if (segment.isPartial) ++*partials;
    segment = segment.finalCopy();
  }
  co_return segments;
}

// Passes one chunk to the encoder, the speech session and the level meter. Only the recording
// status lets it through, so chunks that arrive while a start is still preparing are dropped.
void recordingOnChunk(const std::shared_ptr<RecordingCore>& core, const PcmChunk& chunk) {
  if (core->disposed || core->state.status != VoiceRecordingStatus::recording) return;
  // Nothing waits for a chunk, nor reports each one refused.
  core->encoder.appendPcm(chunk).dropFailure();
  if (core->services.speech) core->services.speech->pushPcm(chunk);
  if (auto level = pcmLevelDb(chunk)) {
    core->amplitudeDb = *level;
    // Maps -60..0 dB to 0..1: -60 gives 0, -30 gives 0.5, and louder or quieter values are clamped
    // to the ends.
    IosRecordingNowPlaying::instance().pushAmplitude(std::clamp((*level + 60) / 60, 0.0, 1.0));
  }
}

// Declared ahead because the stream-end handler in recordingStart pauses the take, while the pause
// itself is defined further down.
Future<void> recordingPauseWith(std::shared_ptr<RecordingCore> core, std::optional<std::string> notice);

// Begins a new take or, when the status is paused, continues the one at hand. Both go through the
// same permission check, stream and timer; they differ in how the encoder and the speech session
// are opened.
Future<void> recordingStart(std::shared_ptr<RecordingCore> core) {
  const VoiceRecordingStatus status = core->state.status;
  if (status == VoiceRecordingStatus::recording || status == VoiceRecordingStatus::preparing) co_return;
  const bool continuing = status == VoiceRecordingStatus::paused;
  Future<void> starting = [](std::shared_ptr<RecordingCore> core, bool continuing) -> Future<void> {
    if (!core->recorder) core->recorder = installedAudioRecorderFactory()();
    VoiceRecordingState preparing = core->state;
    preparing.status = VoiceRecordingStatus::preparing;
    preparing.errorMessage.reset();
    // The status becomes preparing before the first wait, so a second start that arrives during it
    // returns at the check above instead of opening another capture.
    core->set(preparing);
    const bool allowed = co_await core->recorder->hasPermission();
    if (core->disposed) co_return;
    if (!allowed) throw recordingRefusal(kRecordingNoMicrophone);
    // Recording works without the notification permission, so a refusal is only logged.
    if (!AndroidRecordingNotifications::instance().requestPermissionIfNeeded()) {
      logWarning("[VoiceRecording] Android notification permission not granted; recording notification may be hidden");
    }
    if (!continuing) {
      // This has to run before the uuid and paths are overwritten below, or the earlier take would
      // lose its identity and its place in the queue. It also leaves the core holding no files, so
      // the orphan scan that follows covers the whole directory.
      co_await recordingQuarantinePrevious(core, std::nullopt, std::nullopt);
      co_await recordingQuarantineOrphans(core);
      if (core->disposed) co_return;
      // GLib allocates the string and the caller owns it, so it is copied into the core and then
      // released with g_free.
      gchar* uuid = g_uuid_string_random();
      core->uuid = uuid;
      g_free(uuid);
      fs::create_directories(core->services.recordingsDirectory);
      // The `recording_<uuid>` pattern is also spelled out in the orphan rescue, which builds the
      // capture's name from the uuid. The two have to change together.
      core->m4aPath = (core->services.recordingsDirectory / ("recording_" + *core->uuid + ".m4a")).string();
      core->wavPath = voiceRecordingWavPathOf(*core->m4aPath);
      VoiceRecordingState fresh = core->state;
      fresh.durationSec = 0;
      fresh.segments.clear();
      fresh.savedUncompressed = false;
      core->set(fresh);
      (void)co_await platform::failureOf(core->encoder.cancel());
      core->encoderLive = false;
      // Uploads run in the background, so a slow network does not delay the recording.
      platform::spawn(core->scope, recordingDrain(core));
    }
    // Shown before the microphone opens. If a later step throws, the failure path at the end of
    // recordingStart stops it again.
    AndroidRecordingNotifications::instance().start();
    platform::Stream<PcmChunk> chunks = co_await core->recorder->startStream(kSpeechCaptureConfig);
    if (core->disposed) co_return;
    // There are three ways in: a new take starts a new file, a paused take continues in the open
    // encoder, and a take restored from a draft reopens its capture by path.
    if (!continuing) {
      co_await core->encoder.start(*core->m4aPath);
    } else if (core->encoderLive) {
      co_await core->encoder.resume();
    } else {
      co_await core->encoder.resumePath(*core->wavPath);
    }
    core->encoderLive = true;
    if (core->disposed) co_return;
    // The stream and timer callbacks are stored in the core, so they hold it weakly and do nothing
    // once it is gone or disposed.
    std::weak_ptr<RecordingCore> weak = core;
    // The stream ends on its own only when capture ended without being asked (the sound server went): the take
    // pauses with what it holds, as a pause by the user would.
    core->pcm = chunks.listen(
        [weak](const PcmChunk& chunk) {
          if (auto alive = weak.lock()) recordingOnChunk(alive, chunk);
        },
        {},
        [weak] {
          auto alive = weak.lock();
          if (!alive || alive->disposed) return;
          logWarning("[VoiceRecording] Capture ended while recording; pausing");
          // The stream's callback cannot wait, so the pause runs on the core's scope.
          platform::spawn(alive->scope, recordingPauseWith(alive, std::string(kRecordingCaptureEnded)));
        });
    recordingFollowSegments(core);
    if (core->services.speech) {
      // Passes on whether this is a continued take, so that the speech session is told apart from
      // a new one.
      Future<void> beginning = core->services.speech->beginExternalStreamingSession(continuing);
      co_await beginning;
      if (core->disposed) co_return;
    }
    // The duration is a count of these ticks. The timer is cancelled on pause, so paused time is
    // not included.
    core->timer = platform::Clock::current().periodic(std::chrono::seconds(1), [weak] {
      auto alive = weak.lock();
      if (!alive || alive->disposed) return;
      VoiceRecordingState ticked = alive->state;
      ++ticked.durationSec;
      alive->set(ticked);
      recordingPersistDraft(alive, true);
      IosRecordingNowPlaying::instance().updateElapsed(ticked.durationSec);
    });
    core->keepAwake(true);
    VoiceRecordingState recording = core->state;
    recording.status = VoiceRecordingStatus::recording;
    recording.errorMessage.reset();
    // From here on recordingOnChunk accepts audio.
    core->set(recording);
    logInfo("[VoiceRecording] Recording started (PCM stream -> AAC-LC M4A)");
    if (continuing) {
      IosRecordingNowPlaying::instance().resume();
    } else {
      IosRecordingNowPlaying::instance().start();
    }
    // Written without throttling, so that even a take cut off within its first seconds has a
    // draft.
    recordingPersistDraft(core, false);
  }(core, continuing);
  const std::exception_ptr failure = co_await platform::failureOf(starting, platform::Cancellation::returned);
  // What follows is the failure path. The uuid and paths keep their values, so audio already
  // captured can still be queued by the next new start.
  if (!failure) co_return;
  std::string text = recordingFailure(failure);
  logError("[VoiceRecording] startRecording failed: " + text);
  // The sound server went between the check and the start: the user reads what the check would have said.
  try {
    // An exception_ptr cannot be inspected directly, so it is rethrown to reach the channel
    // error's code. Any other type lands in the catch-all and keeps the text found above.
    std::rethrow_exception(failure);
  } catch (const platform::PluginChannelError& error) {
    if (error.code() == "no_sound_server") text = kRecordingNoMicrophone;
  } catch (...) {
  }
  if (core->recorder) (void)co_await platform::failureOf(core->recorder->stop());
  AndroidRecordingNotifications::instance().stop();
  core->keepAwake(false);
  VoiceRecordingState failed = core->state;
  failed.status = VoiceRecordingStatus::error;
  failed.errorMessage = text;
  core->set(failed);
}

// A pause with `notice` tells the user why it paused.
Future<void> recordingPauseWith(std::shared_ptr<RecordingCore> core, std::optional<std::string> notice) {
  // Pausing makes sense only while recording, so a second pause, or a command that comes late, has
  // no effect.
  if (core->state.status != VoiceRecordingStatus::recording) co_return;
  Future<void> attempt = [](std::shared_ptr<RecordingCore> core, std::optional<std::string> notice) -> Future<void> {
    // Pausing and flushing the encoder come first, so that the audio taken in so far is written
    // out before capture is taken down.
    co_await core->encoder.pause();
    co_await core->encoder.flush();
    // Cancelled before the recorder stops. Otherwise the end of the stream would reach the handler
    // set in recordingStart, which treats it as a lost microphone.
    core->pcm.cancel();
    if (core->recorder) co_await core->recorder->stop();
    core->amplitudeDb = -60;
    core->timer.cancel();
    core->keepAwake(false);
    VoiceRecordingState paused = core->state;
    paused.status = VoiceRecordingStatus::paused;
    // Without a notice the message already in the state is left as it is.
    if (notice) paused.errorMessage = notice;
    core->set(paused);
    logInfo("[VoiceRecording] Recording paused");
    AndroidRecordingNotifications::instance().pause();
    IosRecordingNowPlaying::instance().pause();
    // Records the paused status and exact duration at once, since the timer that writes drafts has
    // just been cancelled.
    recordingPersistDraft(core, false);
  }(core, std::move(notice));
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return;
  logError("[VoiceRecording] pauseRecording failed: " + recordingFailure(failure));
  VoiceRecordingState failed = core->state;
  failed.status = VoiceRecordingStatus::error;
  failed.errorMessage = recordingFailure(failure);
  core->set(failed);
}

Future<void> recordingPause(std::shared_ptr<RecordingCore> core) {
  return recordingPauseWith(std::move(core), std::nullopt);
}

// The deliverable after the encoder has finished: the M4A, else the finalized capture (savedUncompressed).
Future<std::string> recordingFinalizeEncoder(std::shared_ptr<RecordingCore> core) {
  if (!core->wavPath || !core->m4aPath) throw recordingRefusal("No recording paths to finalize");
  // Copies, because another operation may reset the core's paths while this one waits.
  const std::string m4a = *core->m4aPath;
  const std::string wav = *core->wavPath;
  std::exception_ptr error = co_await platform::failureOf(core->encoder.finalizePath(wav, m4a));
  core->encoderLive = false;
  if (!error) {
    // A reported success is not enough: the file must also exist and hold at least 100 bytes, or
    // the capture is used instead.
    if (recordingUsable(m4a)) co_return m4a;
    logWarning("[VoiceRecording] finalizePath reported success but produced no usable M4A; falling back to WAV");
  } else {
    logError("[VoiceRecording] M4A conversion failed, saving uncompressed WAV: " + recordingFailure(error));
  }
  // A broken M4A has to go. If it held 100 bytes or more, a later save would take it for usable
  // and prefer it to the capture.
  recordingDelete(m4a);
  co_await recordingFinalizeWavOnly(core, wav);
  if (!recordingUsable(wav))
    throw recordingRefusal("Recording could not be finalized: no audio at " + m4a + " or " + wav);
  if (!core->disposed) {
    VoiceRecordingState uncompressed = core->state;
    uncompressed.savedUncompressed = true;
    core->set(uncompressed);
  }
  co_return wav;
}

// Ends a take without delivering it: the audio is finalized first, then the transcript, and the
// status returns to idle. The uuid and paths stay, so that save() can deliver the take later.
Future<void> recordingStop(std::shared_ptr<RecordingCore> core) {
  const VoiceRecordingStatus status = core->state.status;
  if (status != VoiceRecordingStatus::recording && status != VoiceRecordingStatus::paused) co_return;
  Future<void> stopping = [](std::shared_ptr<RecordingCore> core) -> Future<void> {
    core->timer.cancel();
    // The subscription goes first, so that stopping the recorder is not taken for a lost
    // microphone.
    core->pcm.cancel();
    if (core->recorder) co_await core->recorder->stop();
    (void)co_await recordingFinalizeEncoder(core);
    core->amplitudeDb = -60;
    core->keepAwake(false);
    AndroidRecordingNotifications::instance().stop();
    IosRecordingNowPlaying::instance().stop();
    // The audio is already complete here; this status covers the wait for the last speech results.
    VoiceRecordingState transcribing = core->state;
    transcribing.status = VoiceRecordingStatus::transcribing;
    core->set(transcribing);
    logInfo("[VoiceRecording] Flushing transcription pipeline");
    std::size_t answered = 0;
    std::size_t partials = 0;
    std::vector<TranscriptSegment> finals = co_await recordingEndSpeech(core, &answered, &partials);
    if (core->disposed) co_return;
    VoiceRecordingState stopped = core->state;
    stopped.status = VoiceRecordingStatus::idle;
    stopped.segments = finals;
    core->set(stopped);
    logInfo("stopRecording: " + std::to_string(finals.size()) + " segments promoted (raw=" + std::to_string(answered) +
            ", wasPartial=" + std::to_string(partials) + ")");
    // A stopped take is not yet queued, so its draft is kept current in case the app ends before
    // the save.
    recordingPersistDraft(core, false);
  }(core);
  const std::exception_ptr failure = co_await platform::failureOf(stopping, platform::Cancellation::returned);
  if (!failure) co_return;
  logError("[VoiceRecording] stopRecording failed: " + recordingFailure(failure));
  core->keepAwake(false);
  VoiceRecordingState failed = core->state;
  failed.status = VoiceRecordingStatus::error;
  failed.errorMessage = recordingFailure(failure);
  core->set(failed);
}

// Tells whether the queue holds an entry with this uuid, which means an earlier save got as far as
// queuing it.
Future<bool> recordingQueued(std::shared_ptr<RecordingCore> core, std::string uuid) {
  const std::vector<PendingRecording> entries = co_await core->queue().list();
  co_return std::any_of(entries.begin(), entries.end(),
                        [&](const PendingRecording& entry) { return entry.uuid == uuid; });
}

// Publishes an error and leaves the take's fields alone, so that another attempt stays possible.
// `waiting` replaces the pending count only when the caller has just read it.
void recordingSaveFailed(RecordingCore& core, std::string message, std::optional<std::size_t> waiting = std::nullopt) {
  VoiceRecordingState failed = core.state;
  failed.status = VoiceRecordingStatus::error;
  failed.errorMessage = std::move(message);
  if (waiting) failed.pendingUploadCount = static_cast<std::int64_t>(*waiting);
  core.set(failed);
}

// Finalizes the take if it is still open, queues it, and runs upload passes until its fate is
// known. The outcome is saved, an error that leaves it queued for later, or an error because the
// audio is gone.
Future<void> recordingSave(std::shared_ptr<RecordingCore> core) {
  if (!core->state.canSave()) co_return;
  if (!core->uuid) {
    recordingSaveFailed(*core, "No recording found to save");
    co_return;
  }
  // Copied, because the count listener or a discard can reset the core's uuid while this coroutine
  // waits.
  const std::string uuid = *core->uuid;
  // A uuid without a path is a take that an earlier save has queued. It goes on as a retry if it
  // is still in the queue, and is reported as lost if not.
  if (!core->m4aPath && !(co_await recordingQueued(core, uuid))) {
    // Its queued audio may have gone with it: the count shown is what the queue holds now.
    platform::Future<std::size_t> counting = core->queue().count();
    const std::size_t waiting = co_await counting;
    if (core->disposed) co_return;
    recordingSaveFailed(*core, "No audio file found — recording may have failed", waiting);
    co_return;
  }
  // With no signedIn hook installed, the user counts as signed out.
  if (!core->services.signedIn || !core->services.signedIn()) {
    // Nothing can be delivered for nobody: the microphone stops, and the take stays as it is (paused or stopped)
    // for a save once signed in. Each refusal is told afresh.
    if (core->state.status == VoiceRecordingStatus::recording) co_await recordingPause(core);
    if (core->disposed) co_return;
    VoiceRecordingState refused = core->state;
    refused.errorMessage.reset();
    core->set(refused);
    refused.errorMessage = "User not authenticated";
    core->set(refused);
    co_return;
  }
  // Has to be read before the status is overwritten with saving, since it decides whether the take
  // still needs finalizing.
  const bool wasLive =
      core->state.status == VoiceRecordingStatus::recording || core->state.status == VoiceRecordingStatus::paused;
  VoiceRecordingState saving = core->state;
  saving.status = VoiceRecordingStatus::saving;
  saving.errorMessage.reset();
  core->set(saving);
  Future<void> delivering = [](std::shared_ptr<RecordingCore> core, std::string uuid, bool wasLive) -> Future<void> {
    std::optional<std::string> path;
    if (wasLive) {
      core->pcm.cancel();
      core->amplitudeDb = -60;
      core->timer.cancel();
      if (core->recorder) co_await core->recorder->stop();
      path = co_await recordingFinalizeEncoder(core);
      core->keepAwake(false);
      AndroidRecordingNotifications::instance().stop();
      IosRecordingNowPlaying::instance().stop();
      Future<void> attempt = [](std::shared_ptr<RecordingCore> core) -> Future<void> {
        std::size_t answered = 0;
        std::size_t partials = 0;
        std::vector<TranscriptSegment> finals = co_await recordingEndSpeech(core, &answered, &partials);
        // An empty result does not overwrite the segments already gathered during the recording.
        if (!finals.empty() && !core->disposed) {
          VoiceRecordingState flushed = core->state;
          flushed.segments = finals;
          core->set(flushed);
        }
      }(core);
      const std::exception_ptr flushFailure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
      // The transcript is secondary to the audio: if ending the speech session fails, the take is
      // delivered with the final segments already in the state.
      if (flushFailure) {
        logWarning("[VoiceRecording] Transcript flush during save failed (non-fatal): " +
                   recordingFailure(flushFailure));
      }
    }
    {
      std::size_t partials = 0;
      for (const auto& segment : core->state.segments) partials += segment.isPartial ? 1 : 0;
      logInfo("save: state.segments=" + std::to_string(core->state.segments.size()) + " (partials=" +
              std::to_string(partials) + ", finals=" + std::to_string(core->state.segments.size() - partials) + ")");
    }
    // A held take that was stopped earlier (or restored from a draft) is delivered as it lies.
    if (!wasLive && recordingUsable(core->m4aPath)) {
      path = core->m4aPath;
    } else if (!wasLive && recordingUsable(core->wavPath)) {
      co_await recordingFinalizeWavOnly(core, *core->wavPath);
      path = core->wavPath;
      VoiceRecordingState uncompressed = core->state;
      uncompressed.savedUncompressed = true;
      core->set(uncompressed);
    }
    // No path means nothing is left on disk to queue, so this can only be a retry of an entry that
    // is already waiting.
    if (!path) {
      if (!(co_await recordingQueued(core, uuid)))
        throw recordingRefusal("No audio file found — recording may have failed");
      logInfo("[VoiceRecording] Retrying delivery of already-queued " + uuid);
    } else {
      // Worked out before the paths are reset. If the capture itself was queued, it must not be
      // deleted as a leftover.
      const bool tookM4a = path == core->m4aPath;
      auto entry = co_await recordingQuarantineCurrent(core, *path, std::nullopt, std::nullopt);
      // Thrown before the paths are reset, so a refused take keeps its identity and files.
      if (!entry) {
        throw recordingRefusal(
            "Recording produced an empty or near-empty file. On Linux desktop, ensure ffmpeg and pulseaudio-utils are "
            "installed.");
      }
      logInfo("[VoiceRecording] Queued " + entry->audioFileName + " for upload (" +
              std::to_string(core->state.durationSec) + "s, " + std::to_string(entry->segments.size()) + " segments)");
      // The capture is not needed once its M4A is queued; left behind, orphan rescue would queue it again.
      if (tookM4a) recordingDelete(core->wavPath);
      // Clearing the paths while keeping the uuid marks the take as queued, which is what the
      // check at the top of recordingSave looks for.
      core->m4aPath.reset();
      core->wavPath.reset();
      core->encoderLive = false;
    }
    // A pass already running answers -1 at once and may still deliver this recording: wait for it to end (its
    // deliveries stay readable until the next pass starts), then run one of our own unless it delivered this one.
    PendingRecordingUploader& delivery = core->delivery();
    // Two levels: the outer one says whether a delivery of this take was seen, the inner one holds
    // its file uid, which may be absent. A delivery without a uid still counts as saved and is
    // logged as "null".
    std::optional<std::optional<std::string>> deliveredUid;
    const auto lookUp = [&delivery, &deliveredUid, &uuid] {
      auto outcome = delivery.deliveredFileUids().find(uuid);
      if (outcome != delivery.deliveredFileUids().end()) deliveredUid = outcome->second;
    };
    int pass = co_await delivery.drain();
    if (pass >= 0) lookUp();
    // For example, drain() answers -1 because another pass is running. The loop waits for that
    // pass and looks the uuid up; if it is missing, drain() is called again, and an answer of 0 or
    // more ends the loop.
    while (pass < 0 && !deliveredUid && !core->disposed) {
      platform::Future<void> ending = delivery.runningPass();
      co_await ending;
      if (core->disposed) break;
      lookUp();
      if (deliveredUid) break;
      pass = co_await delivery.drain();
      if (pass >= 0) lookUp();
    }
    if (core->disposed) co_return;
    // The queue is read again, because it decides between a finished take and one still waiting.
    const std::vector<PendingRecording> entries = co_await core->queue().list();
    const bool stillQueued =
        std::any_of(entries.begin(), entries.end(), [&](const PendingRecording& entry) { return entry.uuid == uuid; });
    VoiceRecordingState after = core->state;
    after.pendingUploadCount = static_cast<std::int64_t>(entries.size());
    if (!stillQueued) {
      core->uuid.reset();
      if (!deliveredUid) {
        // Gone from the queue without a delivery: its audio was dropped.
        after.status = VoiceRecordingStatus::error;
        after.errorMessage = "No audio file found — recording may have failed";
        core->set(after);
        co_return;
      }
      after.status = VoiceRecordingStatus::saved;
      after.assessmentFileUid = *deliveredUid;
      core->set(after);
      logInfo("[VoiceRecording] Save complete — assessmentFileUid=" + deliveredUid->value_or("null"));
    } else {
      // The uuid is kept on purpose: when a later pass delivers the entry, the count listener in
      // Core::delivery matches it and turns this error into saved.
      after.status = VoiceRecordingStatus::error;
      after.errorMessage =
          "Upload did not complete. The recording is saved on this device and will upload automatically.";
      core->set(after);
      logWarning("[VoiceRecording] Save deferred — " + uuid + " still queued (" + std::to_string(entries.size()) +
                 " pending)");
    }
  }(core, uuid, wasLive);
  const std::exception_ptr failure = co_await platform::failureOf(delivering, platform::Cancellation::returned);
  if (!failure) co_return;
  logError("[VoiceRecording] save() failed: " + recordingFailure(failure));
  recordingSaveFailed(*core, recordingFailure(failure));
}

// Deletes the take everywhere it may be: the encoder's files, the queue and the draft. The values
// are copied first, because the core's fields are reset before the files are removed.
Future<void> recordingDiscard(std::shared_ptr<RecordingCore> core) {
  const std::optional<std::string> uuid = core->uuid;
  const std::optional<std::string> m4a = core->m4aPath;
  const std::optional<std::string> wav = core->wavPath;
  const std::int64_t seconds = core->state.durationSec;
  recordingTeardownCapture(core);
  (void)co_await platform::failureOf(core->encoder.cancel());
  core->uuid.reset();
  core->m4aPath.reset();
  core->wavPath.reset();
  core->encoderLive = false;
  recordingDelete(m4a);
  // The encoder's partial output has a path of its own, derived from the M4A's.
  if (m4a) recordingDelete(voiceRecordingPartPathOf(*m4a));
  recordingDelete(wav);
  if (uuid) {
    // A take whose upload failed has its audio in the queue and not at the paths above, so its
    // entry must go too or it would still be uploaded.
    for (const PendingRecording& entry : co_await core->queue().list()) {
      if (entry.uuid == *uuid) co_await core->queue().remove(entry);
    }
    logWarning("[VoiceRecording] Discarded recording " + *uuid + " (" + std::to_string(seconds) + "s) at user request");
  }
  recordingClearDraft(core);
  const std::size_t count = co_await core->queue().count();
  if (core->disposed) co_return;
  // A default state, so the duration, segments and message are reset together; only the queue
  // count is carried over.
  VoiceRecordingState initial;
  initial.pendingUploadCount = static_cast<std::int64_t>(count);
  core->set(initial);
  IosRecordingNowPlaying::instance().stop();
  core->keepAwake(false);
}

// The second half of clear(). Unlike a discard it keeps the audio: the take is queued and
// uploaded. Duration and segments come as arguments because the state has been reset by the time
// they are used.
Future<void> recordingClearInBackground(std::shared_ptr<RecordingCore> core, std::int64_t duration,
                                        std::vector<TranscriptSegment> segments) {
  (void)co_await platform::failureOf(core->encoder.cancel());
  core->encoderLive = false;
  co_await recordingQuarantinePrevious(core, duration, segments);
  co_await recordingDrain(core);
}

// Restores the take an earlier run left behind as a paused one, or queues its finished M4A if the
// capture is gone. Drafts that cannot be used are cleared, so that they are not tried again at
// each launch.
Future<void> recordingRecover(std::shared_ptr<RecordingCore> core) {
  platform::spawn(core->scope, recordingDrain(core));
  Future<void> recovering = [](std::shared_ptr<RecordingCore> core) -> Future<void> {
    // Nothing encodes before the notifier is made: every unfinished output is a killed encode's.
    recordingDeleteUnfinished(core, {});
    platform::Preferences& preferences = core->services.preferences;
    std::optional<std::string> text = preferences.getString(VoiceRecordingDraft::kKey);
    if (!text) {
      std::optional<std::string> v1 = preferences.getString(VoiceRecordingDraft::kV1Key);
      if (!v1) co_return;
      std::optional<std::string> migrated;
      try {
        migrated = migrateVoiceRecordingDraftV1(*v1);
      } catch (...) {
        logWarning("[VoiceRecording] v1 draft migration failed: " + recordingFailure(std::current_exception()));
      }
      // The old key is removed whether or not the migration worked, so a broken draft is tried
      // only once.
      co_await preferences.remove(VoiceRecordingDraft::kV1Key);
      if (!migrated) co_return;
      co_await preferences.setString(VoiceRecordingDraft::kKey, *migrated);
      text = migrated;
    }
    std::optional<VoiceRecordingDraft> draft;
    bool corrupt = false;
    try {
      draft = VoiceRecordingDraft::parse(*text);
      // The paths come from stored text and are later queued or deleted, so a draft that names
      // files outside the recordings directory is treated as corrupt.
      if (draft && !draft->pathsInside(core->services.recordingsDirectory)) {
        throw std::runtime_error("its files are not in the recordings directory");
      }
    } catch (...) {
      logWarning("[VoiceRecording] Draft prefs corrupt, clearing: " + recordingFailure(std::current_exception()));
      corrupt = true;
    }
    if (corrupt || !draft) {
      co_await preferences.remove(VoiceRecordingDraft::kKey);
      co_return;
    }
    std::error_code error;
    if (!fs::exists(draft->wavPath, error)) {
      // The capture is gone, but a finished M4A still holds the recording.
      if (recordingUsable(draft->m4aPath)) {
        // recordingQuarantineCurrent reads the uuid from the core, so it is lent for this call and
        // taken back after it.
        core->uuid = draft->uuid;
        (void)co_await recordingQuarantineCurrent(core, draft->m4aPath, draft->durationAtLastTick, std::nullopt);
        core->uuid.reset();
      } else {
        logWarning("[VoiceRecording] Draft WAV missing on disk, clearing prefs");
      }
      co_await preferences.remove(VoiceRecordingDraft::kKey);
      co_return;
    }
    const auto size = fs::file_size(draft->wavPath, error);
    // The same limit as recordingUsable: a capture of 99 bytes is discarded, one of 100 is
    // restored.
    if (error || size < 100) {
      logWarning("[VoiceRecording] Draft WAV too small (" + std::to_string(size) + " bytes), discarding");
      co_await preferences.remove(VoiceRecordingDraft::kKey);
      recordingDelete(draft->wavPath);
      co_return;
    }
    std::vector<TranscriptSegment> segments;
    if (draft->segments.is_array()) {
      try {
        for (const Json& map : draft->segments) segments.push_back(TranscriptSegment::fromMap(map));
      } catch (...) {
        logWarning("[VoiceRecording] Could not restore draft segments: " + recordingFailure(std::current_exception()));
        // One unreadable segment drops them all, so that the take does not come back with part of
        // its transcript. The audio is restored all the same.
        segments.clear();
      }
    }
    core->uuid = draft->uuid;
    core->m4aPath = draft->m4aPath;
    core->wavPath = draft->wavPath;
    // This process's encoder has never opened the file, so continuing has to go through
    // resumePath().
    core->encoderLive = false;
    if (core->disposed) co_return;
    VoiceRecordingState restored = core->state;
    // Paused lets the user continue, stop or save the restored take like any other.
    restored.status = VoiceRecordingStatus::paused;
    // The draft is written only every few seconds; the capture's length is what was recorded.
    restored.durationSec = voiceRecordingCaptureSeconds(size);
    restored.segments = segments;
    core->set(restored);
    logInfo("[VoiceRecording] Recovered draft: uuid=" + draft->uuid + ", duration=" +
            std::to_string(restored.durationSec) + "s (draft " + std::to_string(draft->durationAtLastTick) +
            "s), wav=" + std::to_string(size) + " bytes, segments=" + std::to_string(segments.size()));
  }(core);
  const std::exception_ptr failure = co_await platform::failureOf(recovering, platform::Cancellation::returned);
  if (failure) logWarning("[VoiceRecording] _bootstrapRecovery failed: " + recordingFailure(failure));
}

// Checks ahead of time that a microphone is available and puts a refusal in the state as a
// message, without changing the status. The recorder must exist already; warmUp() creates it.
Future<void> recordingWarmUp(std::shared_ptr<RecordingCore> core) {
  bool allowed = true;
  Future<bool> attempt = [](std::shared_ptr<RecordingCore> core) -> Future<bool> {
    co_return co_await core->recorder->hasPermission();
  }(core);
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  // get() is reached only when the attempt did not fail, so it cannot rethrow here.
  if (!failure) allowed = attempt.get();
  if (failure) {
    logWarning("[VoiceRecording] warmUp failed (non-fatal): " + recordingFailure(failure));
  } else if (!allowed && !core->disposed) {
    VoiceRecordingState refused = core->state;
    refused.errorMessage = kRecordingNoMicrophone;
    core->set(refused);
  }
}

// Logs every lifecycle change but acts only on resumed: an open take refreshes its elapsed time,
// and otherwise an upload pass is started.
void recordingLifecycle(const std::shared_ptr<RecordingCore>& core, AppLifecycleState changed) {
  const VoiceRecordingState& state = core->state;
  logInfo("[VoiceRecording][Lifecycle] " + std::string(appLifecycleStateName(changed)) +
          " (status=" + voiceRecordingStatusName(state.status) + ", duration=" + std::to_string(state.durationSec) +
          "s, encoderLive=" + (core->encoderLive ? "true" : "false") + ")");
  if (changed != AppLifecycleState::resumed || core->disposed) return;
  if (state.status == VoiceRecordingStatus::recording || state.status == VoiceRecordingStatus::paused) {
    IosRecordingNowPlaying::instance().updateElapsed(state.durationSec);
    return;
  }
  platform::spawn(core->scope, AndroidRecordingDelivery::instance().hold([core] { return recordingDrain(core); }));
}

// The platform's commands (remote controls, interruptions, notification actions) run the notifier's operations,
// for as long as the notifier lives.
void recordingWireHooks(const std::shared_ptr<RecordingCore>& core) {
  // The platform singletons outlive the notifier and may call back late. The weak pointer and the
  // disposed check turn such a call into nothing.
  std::weak_ptr<RecordingCore> weak = core;
  // Wraps one of the coroutine functions as a plain callback that starts it on the core's scope.
  const auto running = [weak](Future<void> (*operation)(std::shared_ptr<RecordingCore>)) {
    return [weak, operation] {
      auto alive = weak.lock();
      if (alive && !alive->disposed) platform::spawn(alive->scope, operation(alive));
    };
  };
  // Separate from `running` because a stop goes through AndroidRecordingDelivery::hold, as
  // stopRecording() does.
  const auto stopping = [weak] {
    auto alive = weak.lock();
    if (!alive || alive->disposed) return;
    platform::spawn(alive->scope, AndroidRecordingDelivery::instance().hold([alive] { return recordingStop(alive); }));
  };
  IosRecordingNowPlaying::instance().setCallbacks({.interruption = running(&recordingPause),
                                                   .pause = running(&recordingPause),
                                                   .resume = running(&recordingStart),
                                                   .stop = stopping});
  AndroidRecordingNotifications::instance().setCallbacks(
      {.pause = running(&recordingPause), .resume = running(&recordingStart), .stop = stopping});
  core->lifecycle = [weak](AppLifecycleState changed) {
    if (auto alive = weak.lock()) recordingLifecycle(alive, changed);
  };
  // The observer is registered by reference, so dispose() has to remove it before the core is
  // freed.
  AppLifecycleObservers::add(*core);
}

void recordingFollowSpeech(const std::shared_ptr<RecordingCore>& core) {
  SpeechRecognitionService* speech = core->services.speech.get();
  if (!speech) return;
  // Configures the service only if nobody has done so yet and a client is present, which leaves an
  // existing setup alone.
  if (!speech->configured() && core->services.client) speech->configure(core->services.client, core->services.userId);
  std::weak_ptr<RecordingCore> weak = core;
  core->modelStatuses = speech->modelStatusStream().listen([weak](const ModelStatus& status) {
    auto alive = weak.lock();
    if (!alive || alive->disposed) return;
    VoiceRecordingState next = alive->state;
    next.modelStatus = status;
    alive->set(next);
  });
  platform::spawn(core->scope, speech->checkModelStatus());
}

}  // namespace

VoiceRecordingNotifier::VoiceRecordingNotifier(VoiceRecordingServices services)
    : core_(std::make_shared<Core>(std::move(services))) {
  // The future is kept so that recovered() can hand it to callers who need the restored take
  // before they act.
  core_->recovery = recordingRecover(core_);
  recordingWireHooks(core_);
  recordingFollowSpeech(core_);
}

// Operations still waiting hold their own pointer to the core and see it disposed.
VoiceRecordingNotifier::~VoiceRecordingNotifier() { dispose(); }

// The reference follows the live state, which is overwritten at each change; copy it to keep a
// snapshot.
const VoiceRecordingState& VoiceRecordingNotifier::state() const { return core_->state; }

platform::Stream<VoiceRecordingState> VoiceRecordingNotifier::states() const { return core_->changes.stream(); }

double VoiceRecordingNotifier::amplitudeDb() const { return core_->amplitudeDb; }

platform::Future<void> VoiceRecordingNotifier::recovered() const { return core_->recovery; }

platform::Future<void> VoiceRecordingNotifier::startRecording() { return recordingStart(core_); }

platform::Future<void> VoiceRecordingNotifier::resumeRecording() {
  // recordingStart would begin a new take from most other statuses, so resuming is limited to
  // paused.
  if (core_->state.status != VoiceRecordingStatus::paused) return platform::Future<void>::ready();
  return recordingStart(core_);
}

platform::Future<void> VoiceRecordingNotifier::pauseRecording() { return recordingPause(core_); }

platform::Future<void> VoiceRecordingNotifier::stopRecording() {
  // Captures the core and not `this`, so the operation stays valid if the notifier is destroyed
  // while it runs.
  return AndroidRecordingDelivery::instance().hold([core = core_] { return recordingStop(core); });
}

platform::Future<void> VoiceRecordingNotifier::save() {
  return AndroidRecordingDelivery::instance().hold([core = core_] { return recordingSave(core); });
}

platform::Future<void> VoiceRecordingNotifier::discard() { return recordingDiscard(core_); }

// Resets the screen state at once while the take is queued in the background. The duration and
// segments are read first, because the reset below would leave 0 and an empty list.
void VoiceRecordingNotifier::clear() {
  const std::int64_t duration = core_->state.durationSec;
  std::vector<TranscriptSegment> segments = core_->state.segments;
  recordingTeardownCapture(core_);
  platform::spawn(core_->scope, recordingClearInBackground(core_, duration, std::move(segments)));
  VoiceRecordingState initial;
  // Clearing does not empty the queue, so the count shown is carried over.
  initial.pendingUploadCount = core_->state.pendingUploadCount;
  core_->set(initial);
  recordingClearDraft(core_);
  IosRecordingNowPlaying::instance().stop();
  core_->keepAwake(false);
}

platform::Future<void> VoiceRecordingNotifier::warmUp() {
  // A running or starting capture has already been through the permission check.
  if (core_->state.status == VoiceRecordingStatus::recording ||
      core_->state.status == VoiceRecordingStatus::preparing) {
    return platform::Future<void>::ready();
  }
  if (!core_->recorder) core_->recorder = installedAudioRecorderFactory()();
  return recordingWarmUp(core_);
}

platform::Future<void> VoiceRecordingNotifier::drainPendingUploads() {
  return AndroidRecordingDelivery::instance().hold([core = core_] { return recordingDrain(core); });
}

void VoiceRecordingNotifier::didChangeAppLifecycleState(AppLifecycleState state) { recordingLifecycle(core_, state); }

// Shuts everything down once; later calls, including the destructor's, return at the first line.
// The flag is set before anything is cancelled, so callbacks set off by the teardown publish
// nothing, and the state stream is closed last.
void VoiceRecordingNotifier::dispose() {
  if (core_->disposed) return;
  core_->disposed = true;
  AppLifecycleObservers::remove(*core_);
  core_->timer.cancel();
  core_->pcm.cancel();
  core_->liveSegments.cancel();
  core_->modelStatuses.cancel();
  core_->counts.cancel();
  core_->scope.cancel();
  if (core_->uploader) core_->uploader->dispose();
  if (core_->recorder) core_->recorder->dispose();
  core_->encoder.cancel().onComplete([](const Future<void>&) {});
  core_->keepAwake(false);
  core_->changes.close();
}

}  // namespace tessarel
