/*
 * Keeps one recorder factory for the process and hands out copies of it, falling back to a
 * recorder without a microphone while the slot is empty.
 */
#include "shared/src/services/speech/audio_recorder.h"

#include <stdexcept>

namespace tessarel {
namespace {

// A build without a platform recorder: no microphone.
class NoMicrophone final : public AudioRecorder {
 public:
  [[nodiscard]] platform::Future<bool> hasPermission() override { return platform::Future<bool>::ready(false); }
  [[nodiscard]] platform::Future<platform::Stream<PcmChunk>> startStream(AudioCaptureConfig) override {
    return platform::Future<platform::Stream<PcmChunk>>::failed(
        std::make_exception_ptr(std::runtime_error("Microphone permission not granted")));
  }
  [[nodiscard]] platform::Future<void> stop() override { return platform::Future<void>::ready(); }
  void dispose() override {}
};

// The static is built on the first call, so an install made during another file's static
// initialisation still finds a constructed slot.
AudioRecorderFactory& installed() {
  static AudioRecorderFactory factory;
  return factory;
}

}  // namespace

void installAudioRecorderFactory(AudioRecorderFactory factory) { installed() = std::move(factory); }

AudioRecorderFactory installedAudioRecorderFactory() {
  // The caller gets a copy; a later install does not change a factory already handed out.
  if (installed()) return installed();
  return [] { return std::make_unique<NoMicrophone>(); };
}

}  // namespace tessarel
