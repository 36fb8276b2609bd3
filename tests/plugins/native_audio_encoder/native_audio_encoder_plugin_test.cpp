/*
 * Records synthetic speech-like sound through the plugin's channel and checks the WAV capture and
 * the M4A made from it. PCM goes in as binary messages in small pieces, and a test then either
 * finalizes the running capture or cancels and resumes it by path first. The fixture's two paths
 * name the same recording, since the plugin is expected to keep the WAV beside the output. Sizes
 * are compared byte for byte, while the encoded duration and bit rate are allowed a tolerance.
 */
#include "plugins/native_audio_encoder/native_audio_encoder_plugin.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/plugins/plugin_channel_fixture.h"
#include "tests/support/audio_probe.h"
#include "tests/support/sandbox.h"

namespace tessarel::test {
namespace {

namespace fs = std::filesystem;
constexpr const char* kChannel = "com.tessarel.native_audio_encoder";

// `seconds` of a 440 Hz tone in noise, as 16-bit little-endian mono PCM at 16000 Hz: noise, as speech does, keeps
// the encoder at its full bit rate.
engine::Bytes encoderTestTone(double seconds) {
  engine::Bytes bytes;
  // Three seconds give 48000 samples, and at two bytes each 96000 bytes.
  const int count = static_cast<int>(seconds * 16000);
  // The fixed seed makes the noise repeatable: equal durations give identical bytes on every run.
  std::uint32_t noise = 12345;
  for (int i = 0; i < count; ++i) {
    noise = noise * 1664525u + 1013904223u;
    // The top 16 bits scale to a value from -0.5 to just under 0.5, so the noise adds at most 4000
    // to the tone's 8000. The sum stays within 12000 either way and fits a 16-bit sample.
    const double hiss = static_cast<double>(noise >> 16) / 65536.0 - 0.5;
    const auto sample = static_cast<std::int16_t>(8000 * std::sin(2 * M_PI * 440 * i / 16000.0) + 8000 * hiss);
    bytes.push_back(static_cast<std::uint8_t>(sample & 0xff));
    bytes.push_back(static_cast<std::uint8_t>((sample >> 8) & 0xff));
  }
  return bytes;
}

engine::Bytes encoderTestRead(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return engine::Bytes(std::istreambuf_iterator<char>(file), {});
}

// Reads four bytes, lowest first; at + 3 must be inside the buffer, as nothing checks it. The top
// byte is widened to unsigned before its shift, because a value of 128 or more would not fit a
// signed int.
std::uint32_t encoderTestLe32(const engine::Bytes& bytes, std::size_t at) {
  return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

class NativeAudioEncoderPlugin : public PluginChannelFixture {
 protected:
  void SetUp() override {
    PluginChannelFixture::SetUp();
    registerPlugin(native_audio_encoder_plugin_register_with_registrar);
    dir_ = sandboxDir() / "voice_records";
    fs::create_directories(dir_);
  }

  engine::MethodResponse invoke(const std::string& method, nlohmann::json arguments = nullptr) {
    return await(call(kChannel, method, std::move(arguments)));
  }
  void expectSuccess(const std::string& method, nlohmann::json arguments = nullptr) {
    const auto response = invoke(method, std::move(arguments));
    EXPECT_EQ(response.kind, engine::MethodResponse::Kind::success) << method << ": " << response.message;
  }
  void append(const engine::Bytes& bytes) {
    // 3200 bytes are 1600 samples, a tenth of a second, so a three-second tone goes in as 30
    // messages. An empty buffer sends nothing, which is why the test of an empty message calls the
    // channel directly.
    for (std::size_t at = 0; at < bytes.size(); at += 3200) {
      const auto end = std::min(bytes.size(), at + 3200);
      expectSuccess("append", nlohmann::json::binary(engine::Bytes(bytes.begin() + at, bytes.begin() + end)));
    }
  }
  nlohmann::json finalizeArguments() const {
    return {{"wavPath", wav_.string()},
            {"m4aPath", m4a_.string()},
            {"sampleRate", 16000},
            {"channels", 1},
            {"bitRate", 64000}};
  }

  fs::path dir_;
  // Both paths are set when the fixture is constructed, before SetUp creates the directory they
  // point into.
  fs::path m4a_ = sandboxDir() / "voice_records" / "recording_5b2e.m4a";
  fs::path wav_ = sandboxDir() / "voice_records" / "recording_5b2e.tmp.wav";
};

TEST_F(NativeAudioEncoderPlugin, ACaptureIsAWavBesideTheOutputAndFinalizesToMonoAacAt64Kbps) {
  expectSuccess("start", {{"outputPath", m4a_.string()}, {"sampleRate", 16000}, {"channels", 1}, {"bitRate", 64000}});
  const engine::Bytes tone = encoderTestTone(3);
  append(tone);
  expectSuccess("append", nlohmann::json::binary(engine::Bytes{}));
  expectSuccess("pause");
  append(encoderTestTone(1));  // taken by no capture while paused
  expectSuccess("flush");
  expectSuccess("resume");
  append(tone);
  expectSuccess("finalizePath", finalizeArguments());

  const engine::Bytes wav = encoderTestRead(wav_);
  // 44 bytes of header and two tones of 96000 bytes make 192044. The empty message and the second
  // appended during the pause must add nothing.
  ASSERT_EQ(wav.size(), 44 + 2 * tone.size()) << "the capture is kept beside the M4A";
  // Offset 40 holds the data length in a WAV header of 44 bytes, so it must count the PCM without
  // the header.
  EXPECT_EQ(encoderTestLe32(wav, 40), 2 * tone.size());
  const nlohmann::json probe = probeAudio(m4a_);
  ASSERT_TRUE(probe.contains("streams")) << probe.dump();
  const auto& stream = probe["streams"][0];
  EXPECT_EQ(stream["codec_name"], "aac");
  EXPECT_EQ(stream["profile"], "LC");
  EXPECT_EQ(stream["sample_rate"], "16000");
  EXPECT_EQ(stream["channels"], 1);
  EXPECT_NEAR(std::stod(stream["bit_rate"].get<std::string>()), 64000, 12000);
  EXPECT_NEAR(std::stod(probe["format"]["duration"].get<std::string>()), 6.0, 0.2);
  for (const auto& entry : fs::directory_iterator(dir_)) {
    EXPECT_NE(entry.path().extension(), ".part") << "no temporary output is left";
  }
}

TEST_F(NativeAudioEncoderPlugin, AKilledCaptureIsResumedFromItsLengthAndFinalizedWithNoCaptureOpen) {
  // What a killed process leaves: a header that says nothing was written, and the PCM behind it.
  expectSuccess("start", {{"outputPath", m4a_.string()}});
  // Cancelling closes the capture but must leave its WAV on disk, since the PCM is appended to
  // that file next.
  expectSuccess("cancel");
  const engine::Bytes first = encoderTestTone(2);
  {
    std::ofstream file(wav_, std::ios::binary | std::ios::app);
    file.write(reinterpret_cast<const char*>(first.data()), static_cast<std::streamsize>(first.size()));
  }
  // The block above has closed the file, so the plugin sees the whole PCM. It has to take the
  // length from the file's size, because the header was not updated by the append.
  expectSuccess("resumePath", {{"wavPath", wav_.string()}, {"sampleRate", 16000}, {"channels", 1}});
  const engine::Bytes second = encoderTestTone(1);
  append(second);
  expectSuccess("cancel");
  expectSuccess("cancel");  // harmless with nothing open

  const engine::Bytes wav = encoderTestRead(wav_);
  ASSERT_EQ(wav.size(), 44 + first.size() + second.size());
  // Two seconds and one second give 64000 + 32000 = 96000 bytes: the cancel must have corrected
  // the header to cover both the old and the new part.
  EXPECT_EQ(encoderTestLe32(wav, 40), first.size() + second.size());
  expectSuccess("finalizePath", finalizeArguments());
  EXPECT_NEAR(std::stod(probeAudio(m4a_)["format"]["duration"].get<std::string>()), 3.0, 0.2);
  expectSuccess("finalizeWavOnly", {{"wavPath", wav_.string()}});
  // The header was already right, so finalizing the WAV alone must change no byte.
  EXPECT_EQ(encoderTestRead(wav_), wav);
}

TEST_F(NativeAudioEncoderPlugin, MissingCapturesAndBadArgumentsAreErrorsNotSuccesses) {
  // No capture was ever started here, so there is no WAV to encode or resume.
  EXPECT_EQ(invoke("finalizePath", finalizeArguments()).kind, engine::MethodResponse::Kind::error);
  EXPECT_FALSE(fs::exists(m4a_));
  EXPECT_EQ(invoke("resumePath", {{"wavPath", wav_.string()}}).kind, engine::MethodResponse::Kind::error);
  // The PCM must come as a binary message; text inside a JSON object is refused.
  EXPECT_EQ(invoke("append", {{"bytes", "AAAA"}}).kind, engine::MethodResponse::Kind::error);
  EXPECT_EQ(invoke("start", nlohmann::json::object()).kind, engine::MethodResponse::Kind::error);
  EXPECT_EQ(invoke("transcode").kind, engine::MethodResponse::Kind::notImplemented);
}

}  // namespace
}  // namespace tessarel::test
