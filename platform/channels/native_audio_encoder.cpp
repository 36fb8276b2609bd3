/*
 * Forwards each encoder operation to the native side as one method call and reduces the answer to
 * success or failure. A single process-wide slot holds the implementation in use; until one is
 * installed it holds a stand-by whose calls all fail as not implemented. Callers therefore meet a
 * missing encoder and a native error in the same way, through the returned future.
 */
#include "platform/channels/native_audio_encoder.h"

namespace tessarel::platform {
namespace {

// Drops the result of a success; resultOf throws for the other answers, which fails the future.
Future<void> nativeEncoderAnswered(Future<engine::MethodResponse> answer) {
  engine::MethodResponse response = co_await answer;
  (void)PluginChannel::resultOf(response);
}

// Returns an already failed future rather than throwing, so callers need only one way of handling
// errors.
Future<void> nativeEncoderMissing() {
  return Future<void>::failed(std::make_exception_ptr(
      PluginChannelError(PluginChannelError::kNotImplemented, "No native audio encoder is installed")));
}

// What the process has before start-up installs the channel's implementation.
class MissingNativeAudioEncoder final : public NativeAudioEncoderPlatform {
 public:
  Future<void> start(const std::string&) override { return nativeEncoderMissing(); }
  Future<void> appendPcm(const std::vector<std::uint8_t>&) override { return nativeEncoderMissing(); }
  Future<void> flush() override { return nativeEncoderMissing(); }
  Future<void> pause() override { return nativeEncoderMissing(); }
  Future<void> resume() override { return nativeEncoderMissing(); }
  Future<void> resumePath(const std::string&) override { return nativeEncoderMissing(); }
  Future<void> finalizePath(const std::string&, const std::string&) override { return nativeEncoderMissing(); }
  Future<void> finalizeWavOnly(const std::string&) override { return nativeEncoderMissing(); }
  Future<void> cancel() override { return nativeEncoderMissing(); }
};

// Built on first use, so it doesn't depend on the order in which statics are initialised. The slot
// is never left null, which lets instance() dereference it unchecked.
std::unique_ptr<NativeAudioEncoderPlatform>& nativeEncoderInstalled() {
  static std::unique_ptr<NativeAudioEncoderPlatform> installed = std::make_unique<MissingNativeAudioEncoder>();
  return installed;
}

// Adds the fixed format to the caller's own keys: {"wavPath": p} also gets sampleRate 16000,
// channels 1 and, unless switched off, bitRate 64000.
nlohmann::json nativeEncoderFormat(nlohmann::json arguments, bool withBitRate = true) {
  arguments["sampleRate"] = NativeAudioEncoderPlatform::kSampleRate;
  arguments["channels"] = NativeAudioEncoderPlatform::kChannels;
  if (withBitRate) arguments["bitRate"] = NativeAudioEncoderPlatform::kBitRate;
  return arguments;
}

}  // namespace

// The reference is good only until the next install, which destroys the implementation it
// replaces.
NativeAudioEncoderPlatform& NativeAudioEncoderPlatform::instance() { return *nativeEncoderInstalled(); }

void NativeAudioEncoderPlatform::install(std::unique_ptr<NativeAudioEncoderPlatform> platform) {
  nativeEncoderInstalled() = platform ? std::move(platform) : std::make_unique<MissingNativeAudioEncoder>();
}

MethodChannelNativeAudioEncoder::MethodChannelNativeAudioEncoder(ChannelTransport& transport)
    : channel_(transport, kChannel) {}

Future<void> MethodChannelNativeAudioEncoder::call(std::string method, nlohmann::json arguments) {
  return nativeEncoderAnswered(channel_.invoke(std::move(method), std::move(arguments)));
}

Future<void> MethodChannelNativeAudioEncoder::start(const std::string& outputPath) {
  return call("start", nativeEncoderFormat({{"outputPath", outputPath}}));
}

Future<void> MethodChannelNativeAudioEncoder::appendPcm(const std::vector<std::uint8_t>& chunk) {
  // The chunk is itself the arguments, a binary value without named keys. It carries no format,
  // since that went with start or resumePath.
  return call("append", nlohmann::json::binary(chunk));
}

Future<void> MethodChannelNativeAudioEncoder::flush() { return call("flush"); }
Future<void> MethodChannelNativeAudioEncoder::pause() { return call("pause"); }
Future<void> MethodChannelNativeAudioEncoder::resume() { return call("resume"); }

Future<void> MethodChannelNativeAudioEncoder::resumePath(const std::string& wavPath) {
  return call("resumePath", nativeEncoderFormat({{"wavPath", wavPath}}));
}

Future<void> MethodChannelNativeAudioEncoder::finalizePath(const std::string& wavPath, const std::string& m4aPath) {
  return call("finalizePath", nativeEncoderFormat({{"wavPath", wavPath}, {"m4aPath", m4aPath}}));
}

Future<void> MethodChannelNativeAudioEncoder::finalizeWavOnly(const std::string& wavPath) {
  // No AAC is asked for here, so the bit rate is left out.
  return call("finalizeWavOnly", nativeEncoderFormat({{"wavPath", wavPath}}, false));
}

Future<void> MethodChannelNativeAudioEncoder::cancel() { return call("cancel"); }

}  // namespace tessarel::platform
