/*
 * Drives a recorder through method calls on one channel and receives its audio on another. Each
 * call returns a future that finishes when the answer has been checked by PluginChannel::resultOf,
 * while incoming messages go to the handlers given to setReceiver().
 */
#include "platform/channels/audio_recorder_client.h"

namespace tessarel::platform {
namespace {

Future<void> recorderAnswered(Future<engine::MethodResponse> answer) {
  engine::MethodResponse response = co_await answer;
  (void)PluginChannel::resultOf(response);
}

Future<bool> recorderPermission(Future<engine::MethodResponse> answer) {
  engine::MethodResponse response = co_await answer;
  const nlohmann::json result = PluginChannel::resultOf(response);
  // An answer that is not a boolean, null for instance, counts as no permission; the type test
  // comes first because get<bool>() throws on other types.
  co_return result.is_boolean() && result.get<bool>();
}

}  // namespace

AudioRecorderClient::AudioRecorderClient(ChannelTransport& transport)
    : transport_(transport), channel_(transport, kChannel) {
  // The handler captures this, so the destructor replaces it with an empty one.
  transport_.setHandler(kPcmChannel, [this](ChannelTransport::Bytes message, ChannelTransport::Reply respond) {
    // Each message is answered before a handler runs. An empty message marks the end of the
    // recording; others are chunks, dropped while no chunk handler is set.
    respond({});
    if (message.empty()) {
      if (onEnd_) onEnd_();
    } else if (onChunk_) {
      onChunk_(std::move(message));
    }
  });
}

AudioRecorderClient::~AudioRecorderClient() { transport_.setHandler(kPcmChannel, {}); }

Future<bool> AudioRecorderClient::hasPermission() { return recorderPermission(channel_.invoke("hasPermission")); }

Future<void> AudioRecorderClient::start(RecorderCaptureSettings settings) {
  return recorderAnswered(channel_.invoke("start", {{"sampleRate", settings.sampleRate},
                                                    {"numChannels", settings.numChannels},
                                                    {"autoGain", settings.autoGain},
                                                    {"echoCancel", settings.echoCancel},
                                                    {"noiseSuppress", settings.noiseSuppress}}));
}

Future<void> AudioRecorderClient::stop() { return recorderAnswered(channel_.invoke("stop")); }

Future<void> AudioRecorderClient::dispose() { return recorderAnswered(channel_.invoke("dispose")); }

void AudioRecorderClient::setReceiver(ChunkHandler onChunk, EndHandler onEnd) {
  onChunk_ = std::move(onChunk);
  onEnd_ = std::move(onEnd);
}

}  // namespace tessarel::platform
