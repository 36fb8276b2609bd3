#pragma once

#include <memory>

#include "shared/src/services/speech/audio_recorder.h"

namespace tessarel {

namespace platform {
class AudioRecorderClient;
}  // namespace platform

// The microphone through the recorder plugin: its PCM chunks become the capture stream, which ends when the plugin
// says capture ended (stopped, or the sound server went). Without a sound server there is no permission and start
// fails. Main loop only; the client must outlive the recorder, and only one recorder of a client captures at a time.
class ChannelAudioRecorder final : public AudioRecorder {
 public:
  explicit ChannelAudioRecorder(platform::AudioRecorderClient& client);
  ~ChannelAudioRecorder() override;

  [[nodiscard]] platform::Future<bool> hasPermission() override;
  [[nodiscard]] platform::Future<platform::Stream<PcmChunk>> startStream(AudioCaptureConfig config) override;
  [[nodiscard]] platform::Future<void> stop() override;
  void dispose() override;

  struct Capture;

 private:
  platform::AudioRecorderClient& client_;
  std::shared_ptr<Capture> capture_;
};

}  // namespace tessarel
