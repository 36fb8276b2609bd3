#pragma once

#include <functional>
#include <memory>

namespace tessarel {

namespace platform {
class ChannelTransport;
class PluginChannel;
}  // namespace platform

// The recording's entry in the system's now-playing controls, and the remote commands it relays. Such controls
// exist on one mobile platform only: here every report returns at once, and only the channel
// "com.tessarel/recording_now_playing" is answered, so that a command sent on it still reaches the recorder. Main
// loop only; one per process.
class IosRecordingNowPlaying {
 public:
  struct Callbacks {
    std::function<void()> interruption;
    std::function<void()> pause;
    std::function<void()> resume;
    std::function<void()> stop;
  };

  static constexpr const char* kChannel = "com.tessarel/recording_now_playing";

  [[nodiscard]] static IosRecordingNowPlaying& instance();
  // Start-up's channel transport; null removes it. It must outlive its use.
  static void installChannelTransport(platform::ChannelTransport* transport);

  // Keeps the callbacks and, the first time a transport is installed, answers the channel: "onRemotePause",
  // "onRemoteResume" and "onRemoteStop" run pause, resume and stop, "onInterruptionBegan" runs interruption, any
  // other method does nothing.
  void setCallbacks(Callbacks callbacks);

  void start() {}
  void pause() {}
  void resume() {}
  void stop() {}
  void updateElapsed(long long) {}
  void pushAmplitude(double) {}

 private:
  IosRecordingNowPlaying();
  ~IosRecordingNowPlaying();
  void answerChannel();

  Callbacks callbacks_;
  bool answering_ = false;
  std::unique_ptr<platform::PluginChannel> channel_;
};

}  // namespace tessarel
