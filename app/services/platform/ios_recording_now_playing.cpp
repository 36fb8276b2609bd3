#include "app/services/platform/ios_recording_now_playing.h"

#include <memory>

#include "platform/channels/plugin_channel.h"

namespace tessarel {

namespace {

platform::ChannelTransport*& nowPlayingTransport() {
  static platform::ChannelTransport* transport = nullptr;
  return transport;
}

}  // namespace

IosRecordingNowPlaying::IosRecordingNowPlaying() = default;

IosRecordingNowPlaying::~IosRecordingNowPlaying() = default;

IosRecordingNowPlaying& IosRecordingNowPlaying::instance() {
  // Never destroyed: at exit the transport may be gone already, and its channel must not be removed from it then.
  static auto* hooks = new IosRecordingNowPlaying;
  return *hooks;
}

void IosRecordingNowPlaying::installChannelTransport(platform::ChannelTransport* transport) {
  // Its handler goes from the old transport while that one is still there.
  instance().channel_.reset();
  nowPlayingTransport() = transport;
  instance().answering_ = false;
  if (transport) instance().answerChannel();
}

void IosRecordingNowPlaying::setCallbacks(Callbacks callbacks) {
  callbacks_ = std::move(callbacks);
  answerChannel();
}

void IosRecordingNowPlaying::answerChannel() {
  platform::ChannelTransport* transport = nowPlayingTransport();
  if (answering_ || !transport) return;
  answering_ = true;
  channel_ = std::make_unique<platform::PluginChannel>(*transport, kChannel);
  channel_->setMethodCallHandler([](const engine::MethodCall& call) {
    const Callbacks& callbacks = instance().callbacks_;
    const std::function<void()>* run = nullptr;
    if (call.method == "onRemotePause") run = &callbacks.pause;
    if (call.method == "onRemoteResume") run = &callbacks.resume;
    if (call.method == "onRemoteStop") run = &callbacks.stop;
    if (call.method == "onInterruptionBegan") run = &callbacks.interruption;
    if (run && *run) (*run)();
    return engine::MethodResponse::success(nullptr);
  });
}

}  // namespace tessarel
