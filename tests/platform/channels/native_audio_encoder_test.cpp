/*
 * Runs the encoder facade through a method channel into the real plugin and checks the files it
 * leaves in the sandbox. The facade holds no encoder of its own: it passes calls to whatever
 * NativeAudioEncoderPlatform has installed, which the fixture sets before each test and removes
 * afterwards. A capture goes from start through appended chunks to a flush, and is then finalized
 * into an M4A.
 */
#include "platform/channels/native_audio_encoder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "plugins/native_audio_encoder/native_audio_encoder_plugin.h"
#include "tests/platform/channels/plugin_host.h"
#include "tests/support/run_loop.h"
#include "tests/support/sandbox.h"

namespace tessarel::test {
namespace {

namespace fs = std::filesystem;
using platform::NativeAudioEncoder;
using platform::NativeAudioEncoderPlatform;

class NativeAudioEncoderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_.registerPlugin(native_audio_encoder_plugin_register_with_registrar);
    NativeAudioEncoderPlatform::install(std::make_unique<platform::MethodChannelNativeAudioEncoder>(host_.transport()));
  }
  // The installed encoder is shared by the whole process and uses the transport of host_, so it
  // has to go before the fixture's members are destroyed.
  void TearDown() override { NativeAudioEncoderPlatform::install(nullptr); }

  PluginHost host_;
  NativeAudioEncoder encoder_;
};

TEST_F(NativeAudioEncoderTest, TheFacadeCapturesAppendedChunksAndFinalizesThemIntoAnM4a) {
  const fs::path m4a = sandboxDir() / "recording_0f3a.m4a";
  // Only the M4A path is given to start; the capture itself is expected beside it, with .tmp.wav
  // in place of .m4a.
  const fs::path wav = sandboxDir() / "recording_0f3a.tmp.wav";
  runUntilComplete(encoder_.start(m4a.string()));
  std::vector<std::uint8_t> chunk(3200);
  // Sets the high byte of each 16-bit sample and leaves the low byte zero, so the chunk isn't
  // silence.
  for (std::size_t i = 0; i < chunk.size(); i += 2) chunk[i + 1] = static_cast<std::uint8_t>((i * 37) % 256);
  for (int i = 0; i < 10; ++i) (void)encoder_.appendPcm(chunk);  // not awaited, as the recorder does
  runUntilComplete(encoder_.appendPcm({}));
  runUntilComplete(encoder_.pause());
  runUntilComplete(encoder_.flush());
  // A 44-byte WAV header plus ten chunks of 3,200 bytes, 32,044 in all. The empty chunk adds
  // nothing, and the ten unawaited ones must be in the file by now.
  EXPECT_EQ(fs::file_size(wav), 44u + 10 * chunk.size()) << "what was appended is on disk after a flush";
  runUntilComplete(encoder_.resume());
  runUntilComplete(encoder_.finalizePath(wav.string(), m4a.string()));
  EXPECT_GT(fs::file_size(m4a), 99u);
  runUntilComplete(encoder_.finalizeWavOnly(wav.string()));
  runUntilComplete(encoder_.cancel());
}

TEST_F(NativeAudioEncoderTest, NativeErrorsAndAMissingEncoderFailTheOperation) {
  try {
    runUntilComplete(
        encoder_.finalizePath((sandboxDir() / "none.tmp.wav").string(), (sandboxDir() / "none.m4a").string()));
    ADD_FAILURE() << "finalizing no capture succeeded";
  } catch (const platform::PluginChannelError& error) {
    EXPECT_EQ(error.code(), "encode_failed");
  }
  // With nothing installed the facade still gives a future, which fails with the same code as a
  // channel that nobody handles.
  NativeAudioEncoderPlatform::install(nullptr);
  try {
    runUntilComplete(encoder_.cancel());
    ADD_FAILURE() << "a missing encoder answered";
  } catch (const platform::PluginChannelError& error) {
    EXPECT_EQ(error.code(), platform::PluginChannelError::kNotImplemented);
  }
}

}  // namespace
}  // namespace tessarel::test
