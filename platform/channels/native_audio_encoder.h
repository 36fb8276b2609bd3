#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/channels/plugin_channel.h"

namespace tessarel::platform {

// What the voice recorder needs of a native encoder: PCM (signed 16-bit little-endian, mono, 16000 Hz) captured
// into a ".tmp.wav" file beside the output, which survives a crash, and AAC-LC M4A files made from such captures.
// A native error, or no native side at all, fails the operation with a PluginChannelError. Main loop only.
class NativeAudioEncoderPlatform {
 public:
  static constexpr int kSampleRate = 16000;
  static constexpr int kChannels = 1;
  static constexpr int kBitRate = 64000;

  virtual ~NativeAudioEncoderPlatform() = default;

  [[nodiscard]] virtual Future<void> start(const std::string& outputPath) = 0;
  [[nodiscard]] virtual Future<void> appendPcm(const std::vector<std::uint8_t>& chunk) = 0;
  [[nodiscard]] virtual Future<void> flush() = 0;
  [[nodiscard]] virtual Future<void> pause() = 0;
  [[nodiscard]] virtual Future<void> resume() = 0;
  [[nodiscard]] virtual Future<void> resumePath(const std::string& wavPath) = 0;
  [[nodiscard]] virtual Future<void> finalizePath(const std::string& wavPath, const std::string& m4aPath) = 0;
  [[nodiscard]] virtual Future<void> finalizeWavOnly(const std::string& wavPath) = 0;
  [[nodiscard]] virtual Future<void> cancel() = 0;

  // The process's implementation: the one installed, else one whose every call fails as not implemented.
  [[nodiscard]] static NativeAudioEncoderPlatform& instance();
  // Replaces it (start-up installs the channel's; tests their own). Null restores the default.
  static void install(std::unique_ptr<NativeAudioEncoderPlatform> platform);
};

// The default implementation: one call on "com.tessarel.native_audio_encoder" per operation. The transport must
// outlive it.
class MethodChannelNativeAudioEncoder final : public NativeAudioEncoderPlatform {
 public:
  static constexpr const char* kChannel = "com.tessarel.native_audio_encoder";

  explicit MethodChannelNativeAudioEncoder(ChannelTransport& transport);

  [[nodiscard]] Future<void> start(const std::string& outputPath) override;
  [[nodiscard]] Future<void> appendPcm(const std::vector<std::uint8_t>& chunk) override;
  [[nodiscard]] Future<void> flush() override;
  [[nodiscard]] Future<void> pause() override;
  [[nodiscard]] Future<void> resume() override;
  [[nodiscard]] Future<void> resumePath(const std::string& wavPath) override;
  [[nodiscard]] Future<void> finalizePath(const std::string& wavPath, const std::string& m4aPath) override;
  [[nodiscard]] Future<void> finalizeWavOnly(const std::string& wavPath) override;
  [[nodiscard]] Future<void> cancel() override;

 private:
  [[nodiscard]] Future<void> call(std::string method, nlohmann::json arguments = nullptr);

  PluginChannel channel_;
};

// The facade the recorder holds: no state of its own, every operation goes to the process's implementation as it
// is at the call.
class NativeAudioEncoder {
 public:
  [[nodiscard]] Future<void> start(const std::string& outputPath) {
    return NativeAudioEncoderPlatform::instance().start(outputPath);
  }
  [[nodiscard]] Future<void> appendPcm(const std::vector<std::uint8_t>& chunk) {
    return NativeAudioEncoderPlatform::instance().appendPcm(chunk);
  }
  [[nodiscard]] Future<void> flush() { return NativeAudioEncoderPlatform::instance().flush(); }
  [[nodiscard]] Future<void> pause() { return NativeAudioEncoderPlatform::instance().pause(); }
  [[nodiscard]] Future<void> resume() { return NativeAudioEncoderPlatform::instance().resume(); }
  [[nodiscard]] Future<void> resumePath(const std::string& wavPath) {
    return NativeAudioEncoderPlatform::instance().resumePath(wavPath);
  }
  [[nodiscard]] Future<void> finalizePath(const std::string& wavPath, const std::string& m4aPath) {
    return NativeAudioEncoderPlatform::instance().finalizePath(wavPath, m4aPath);
  }
  [[nodiscard]] Future<void> finalizeWavOnly(const std::string& wavPath) {
    return NativeAudioEncoderPlatform::instance().finalizeWavOnly(wavPath);
  }
  [[nodiscard]] Future<void> cancel() { return NativeAudioEncoderPlatform::instance().cancel(); }
};

}  // namespace tessarel::platform
