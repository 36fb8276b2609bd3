#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/async/future.h"
#include "platform/channels/plugin_channel.h"

namespace tessarel::platform {

// The capture the recorder plugin is asked for; the sound server gives 16-bit little-endian samples.
struct RecorderCaptureSettings {
  int sampleRate = 16000;
  int numChannels = 1;
  bool autoGain = false;
  bool echoCancel = false;
  bool noiseSuppress = false;
};

// The typed client of the recorder plugin ("tessarel/audio_recorder"). The captured PCM comes as raw messages on
// "tessarel/audio_recorder/pcm", about a tenth of a second each, and an empty message when capture ends (stopped,
// or the sound server went). Main loop only; the transport must outlive the client.
class AudioRecorderClient {
 public:
  static constexpr const char* kChannel = "tessarel/audio_recorder";
  static constexpr const char* kPcmChannel = "tessarel/audio_recorder/pcm";

  using ChunkHandler = std::function<void(std::vector<std::uint8_t> chunk)>;
  using EndHandler = std::function<void()>;

  explicit AudioRecorderClient(ChannelTransport& transport);
  AudioRecorderClient(const AudioRecorderClient&) = delete;
  AudioRecorderClient& operator=(const AudioRecorderClient&) = delete;
  ~AudioRecorderClient();

  // Whether there is a microphone source to record from; false without a sound server (the plugin logs why).
  [[nodiscard]] Future<bool> hasPermission();
  // Completes once the server captures; fails with the plugin's error ("no_sound_server", "start_failed").
  [[nodiscard]] Future<void> start(RecorderCaptureSettings settings = {});
  [[nodiscard]] Future<void> stop();
  [[nodiscard]] Future<void> dispose();

  // Where the chunks and the end of capture go; one receiver at a time, empty handlers drop them.
  void setReceiver(ChunkHandler onChunk, EndHandler onEnd);

 private:
  ChannelTransport& transport_;
  PluginChannel channel_;
  ChunkHandler onChunk_;
  EndHandler onEnd_;
};

}  // namespace tessarel::platform
