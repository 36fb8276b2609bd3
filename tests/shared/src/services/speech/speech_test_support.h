#pragma once

// What the speech tests share: a channel transport with a scripted native recogniser (or none that answers), WAV
// files for the file recorder, and a recorder that counts what is asked of it.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/codec/json_method_codec.h"
#include "platform/channels/channel_transport.h"
#include "shared/src/services/speech/apple_speech_backend.h"
#include "shared/src/services/speech/wav_audio.h"
#include "shared/src/services/speech/wav_file_recorder.h"
#include "tests/support/sandbox.h"

namespace tessarel::test {

class ScriptedChannels final : public platform::ChannelTransport {
 public:
  // The answer to "isAvailable"; none: nothing handles the recogniser's channel, as on Linux.
  std::optional<engine::MethodResponse> availability;
  // The methods called on the recogniser, in order.
  std::vector<std::string> calls;

  void send(const std::string& channel, Bytes message, Reply reply) override {
    if (channel != AppleSpeechBackend::kChannel || !availability) {
      reply({});
      return;
    }
    const std::optional<engine::MethodCall> call = engine::JsonMethodCodec::decodeCall(message);
    calls.push_back(call ? call->method : "(no call)");
    const engine::MethodResponse answer =
        call && call->method == "isAvailable" ? *availability : engine::MethodResponse::success();
    reply(engine::JsonMethodCodec::encodeResponse(answer));
  }

  void setHandler(const std::string& channel, Handler handler) override {
    if (handler) {
      handlers_[channel] = std::move(handler);
    } else {
      handlers_.erase(channel);
    }
  }

  [[nodiscard]] bool handlesEvents() const { return handlers_.contains(AppleSpeechBackend::kEventChannel); }

  // The recogniser sends `event` ("event" call) on its event channel.
  void sendEvent(const Json& event, const std::string& method = "event") {
    const auto handler = handlers_.find(AppleSpeechBackend::kEventChannel);
    ASSERT_NE(handler, handlers_.end()) << "nobody listens to the recogniser's events";
    handler->second(engine::JsonMethodCodec::encodeCall({method, event}), [](Bytes) {});
  }

 private:
  std::map<std::string, Handler> handlers_;
};

// A WAV file of `samples` samples of a quiet tone, written in the sandbox under `name`.
inline std::filesystem::path writeWavFile(std::size_t samples, const std::string& name = "heard.wav") {
  std::vector<float> tone(samples);
  for (std::size_t i = 0; i < samples; ++i) tone[i] = 0.25F * static_cast<float>(std::sin(0.05 * double(i)));
  const std::filesystem::path path = sandboxDir() / name;
  std::ofstream(path, std::ios::binary) << buildWavBytes(tone);
  return path;
}

// A recorder that plays a file and counts what it is asked.
class CountingRecorder final : public AudioRecorder {
 public:
  struct Counts {
    int permissions = 0;
    int starts = 0;
    int stops = 0;
  };

  CountingRecorder(std::filesystem::path file, std::shared_ptr<Counts> counts, bool permitted = true)
      : player_(std::move(file)), counts_(std::move(counts)), permitted_(permitted) {}

  [[nodiscard]] platform::Future<bool> hasPermission() override {
    ++counts_->permissions;
    return platform::Future<bool>::ready(permitted_);
  }
  [[nodiscard]] platform::Future<platform::Stream<PcmChunk>> startStream(AudioCaptureConfig config) override {
    ++counts_->starts;
    return player_.startStream(config);
  }
  [[nodiscard]] platform::Future<void> stop() override {
    ++counts_->stops;
    return player_.stop();
  }
  void dispose() override { player_.dispose(); }

 private:
  WavFileRecorder player_;
  std::shared_ptr<Counts> counts_;
  bool permitted_;
};

}  // namespace tessarel::test
