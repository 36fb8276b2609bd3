#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/async/future.h"
#include "platform/async/stream.h"

namespace tessarel {

// One buffer of captured audio: signed 16-bit little-endian samples, any number of them.
using PcmChunk = std::vector<std::uint8_t>;

// How capture is asked for. The system records in one configuration only: 16-bit PCM at 16000 Hz, mono, without
// automatic gain, echo cancellation or noise suppression, paused while the audio device is taken away.
struct AudioCaptureConfig {
  int sampleRate = 16000;
  int channels = 1;
  bool autoGain = false;
  bool echoCancel = false;
  bool noiseSuppress = false;
  bool pauseOnInterruption = true;
};

inline constexpr AudioCaptureConfig kSpeechCaptureConfig{};

// The microphone as the speech service and the voice recorder use it. Main loop only; one capture at a time.
class AudioRecorder {
 public:
  virtual ~AudioRecorder() = default;

  // Whether the microphone may be used; asks the user where the platform does.
  [[nodiscard]] virtual platform::Future<bool> hasPermission() = 0;
  // Starts capture; the stream (single-subscription) carries the chunks as they come and ends when capture ends.
  [[nodiscard]] virtual platform::Future<platform::Stream<PcmChunk>> startStream(AudioCaptureConfig config) = 0;
  // Ends capture; the stream ends. Stopping a recorder that captures nothing does nothing.
  [[nodiscard]] virtual platform::Future<void> stop() = 0;
  // Releases the device; the recorder is not used again.
  virtual void dispose() = 0;
};

using AudioRecorderFactory = std::function<std::unique_ptr<AudioRecorder>()>;

// The recorders of the process come from the installed factory. Until a platform recorder is installed (start-up
// does so once one exists), every recorder reports that the microphone may not be used and refuses to start with
// "Microphone permission not granted". Main loop only; an empty factory restores that default.
void installAudioRecorderFactory(AudioRecorderFactory factory);
[[nodiscard]] AudioRecorderFactory installedAudioRecorderFactory();

}  // namespace tessarel
