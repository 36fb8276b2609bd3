/*
 * Bridges the plugin client's chunk and end callbacks to one stream per capture. startStream puts
 * a fresh Capture in capture_, registers callbacks that hold it weakly and only then starts the
 * client. stop and dispose close the stream and drop the Capture before they tell the client, so a
 * late callback finds the Capture gone or its stream closed.
 */
#include "shared/src/services/speech/channel_audio_recorder.h"

#include "platform/channels/audio_recorder_client.h"

namespace tessarel {

struct ChannelAudioRecorder::Capture {
  platform::StreamController<PcmChunk> chunks;
};

namespace {

// Holds the Capture itself while the client starts: if stop() drops capture_ meanwhile, the caller
// still gets a valid stream, already closed.
platform::Future<platform::Stream<PcmChunk>> channelRecorderStarted(
    platform::Future<void> started, std::shared_ptr<ChannelAudioRecorder::Capture> capture) {
  co_await started;
  co_return capture->chunks.stream();
}

}  // namespace

ChannelAudioRecorder::ChannelAudioRecorder(platform::AudioRecorderClient& client) : client_(client) {}

ChannelAudioRecorder::~ChannelAudioRecorder() { dispose(); }

platform::Future<bool> ChannelAudioRecorder::hasPermission() { return client_.hasPermission(); }

platform::Future<platform::Stream<PcmChunk>> ChannelAudioRecorder::startStream(AudioCaptureConfig config) {
  // Ends the stream of an earlier capture, whose callbacks are about to be replaced and could no
  // longer close it.
  if (capture_) capture_->chunks.close();
  capture_ = std::make_shared<Capture>();
  std::weak_ptr<Capture> weak = capture_;
  client_.setReceiver(
      [weak](std::vector<std::uint8_t> chunk) {
        if (auto capture = weak.lock(); capture && !capture->chunks.isClosed()) capture->chunks.add(std::move(chunk));
      },
      [weak] {
        if (auto capture = weak.lock()) capture->chunks.close();
      });
  platform::RecorderCaptureSettings settings;
  settings.sampleRate = config.sampleRate;
  settings.numChannels = config.channels;
  settings.autoGain = config.autoGain;
  settings.echoCancel = config.echoCancel;
  settings.noiseSuppress = config.noiseSuppress;
  return channelRecorderStarted(client_.start(settings), capture_);
}

platform::Future<void> ChannelAudioRecorder::stop() {
  if (!capture_) return platform::Future<void>::ready();
  capture_->chunks.close();
  capture_.reset();
  return client_.stop();
}

void ChannelAudioRecorder::dispose() {
  if (!capture_) return;
  capture_->chunks.close();
  capture_.reset();
  client_.setReceiver({}, {});
  (void)client_.stop();
}

}  // namespace tessarel
