#pragma once

#include <chrono>
#include <filesystem>
#include <memory>

#include "shared/src/services/speech/audio_recorder.h"

namespace tessarel {

// A recorder that plays a WAV file as the microphone would: once started, one chunk of `chunkLength` of the file's
// samples every `chunkLength` on the Clock, the last one shorter, then the stream ends. The file must hold 16-bit
// mono PCM at the rate asked for; another file, or one that cannot be read, fails the start. For the tests and
// benchmarks of everything that records. Main loop only; destroying it stops the playback.
class WavFileRecorder final : public AudioRecorder {
 public:
  explicit WavFileRecorder(std::filesystem::path file,
                           std::chrono::milliseconds chunkLength = std::chrono::milliseconds(100));
  ~WavFileRecorder() override;

  [[nodiscard]] platform::Future<bool> hasPermission() override;
  [[nodiscard]] platform::Future<platform::Stream<PcmChunk>> startStream(AudioCaptureConfig config) override;
  [[nodiscard]] platform::Future<void> stop() override;
  void dispose() override;

  struct Playback;

 private:
  std::filesystem::path file_;
  std::chrono::milliseconds chunkLength_;
  std::shared_ptr<Playback> playback_;
};

}  // namespace tessarel
