#pragma once

#include <memory>
#include <optional>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/async/stream.h"
#include "shared/src/services/speech/audio_recorder.h"
#include "shared/src/services/speech/transcript_segment.h"

namespace tessarel {

namespace platform {
class ChannelTransport;
class PluginChannel;
}  // namespace platform

// The client of a native realtime recogniser on the method channel "tessarel/apple_speech"; its results come back
// as calls on "tessarel/apple_speech/events" ("event" with the event's map, "error" with {"message"}). Only Apple
// platforms have a native side, so on Linux every call finds no handler and the recogniser is unavailable. Main loop
// only; the transport, when given, must outlive the backend, which stops handling events when it goes.
class AppleSpeechBackend {
 public:
  static constexpr const char* kChannel = "tessarel/apple_speech";
  static constexpr const char* kEventChannel = "tessarel/apple_speech/events";

  // No transport: nothing answers.
  explicit AppleSpeechBackend(platform::ChannelTransport* transport);
  ~AppleSpeechBackend();
  AppleSpeechBackend(const AppleSpeechBackend&) = delete;
  AppleSpeechBackend& operator=(const AppleSpeechBackend&) = delete;

  // Whether a native recogniser answers "isAvailable" with true: no handler gives false without a log line, a
  // native failure false with a warning; a reply that is no boolean fails. Not stored: the speech service keeps
  // the first answer.
  [[nodiscard]] static platform::Future<bool> isAvailable(platform::ChannelTransport* transport);

  // Listens to the events anew and calls "start" {"continueSession"}; its failure reaches the caller.
  [[nodiscard]] platform::Future<void> start(bool continueSession);
  // Hands one chunk on without waiting; a failure is logged.
  void pushPcm(const PcmChunk& chunk);
  // Calls "stop" (a failure is logged), then stops listening to the events.
  [[nodiscard]] platform::Future<void> stop();

  // A broadcast stream of changes only: the segments of transcript events.
  [[nodiscard]] platform::Stream<TranscriptSegment> segmentStream() const { return segments_.stream(); }

  // The segment of a transcript event: "text" or empty, "speaker" or "Speaker 1", "startTime" or 0, "isPartial" or
  // true; none for any other event. Fields of the wrong type take their defaults.
  [[nodiscard]] static std::optional<TranscriptSegment> segmentOfEvent(const Json& event);

 private:
  void listenToEvents(bool on);

  platform::ChannelTransport* transport_;
  std::unique_ptr<platform::PluginChannel> channel_;
  std::unique_ptr<platform::PluginChannel> events_;
  platform::StreamController<TranscriptSegment> segments_{platform::StreamKind::broadcast};
  platform::CancellationScope scope_;
};

}  // namespace tessarel
