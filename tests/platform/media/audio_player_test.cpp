/*
 * Writes a short WAV tone, plays it through the player that createMpvAudioPlayer returns, and
 * checks loading, completion, replay, a failed load and a cancelled one. The fixture starts the
 * playback backend before each test and skips the test when it is unavailable. The tests turn the
 * run loop until a future settles or a state appears, with a time limit on each wait, so a stalled
 * player fails a test instead of hanging it.
 */
#include "platform/media/audio_player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/media/audio_playback_backend.h"
#include "tests/support/run_loop.h"
#include "tests/support/sandbox.h"

namespace tessarel::platform {
namespace {

using namespace std::chrono_literals;

// A mono 16-bit PCM WAV of a 440 Hz tone.
std::filesystem::path writeTone(double seconds) {
  constexpr std::uint32_t kRate = 8000;
  const auto samples = static_cast<std::uint32_t>(seconds * kRate);
  std::vector<char> data;
  const auto put = [&data](std::uint32_t value, int bytes) {
    // The low byte goes first whatever the host's byte order, as RIFF requires: 8000 (0x1F40) in
    // four bytes becomes 40 1F 00 00.
    for (int i = 0; i < bytes; ++i) data.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  };
  data.insert(data.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size leaves out its own eight leading bytes: half a second is 4000 samples, 8000 data
  // bytes, so 8036.
  put(36 + samples * 2, 4);
  data.insert(data.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put(16, 4);
  put(1, 2);
  put(1, 2);
  put(kRate, 4);
  put(kRate * 2, 4);
  put(2, 2);
  put(16, 2);
  data.insert(data.end(), {'d', 'a', 't', 'a'});
  put(samples * 2, 4);
  for (std::uint32_t i = 0; i < samples; ++i) {
    // Going through int16 and then uint16 keeps the two's complement bits of the negative
    // half-wave: -1 is stored as FF FF.
    put(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(2 * M_PI * 440 * i / kRate))), 2);
  }
  const std::filesystem::path path = test::sandboxDir() / "tone.wav";
  // The unnamed stream closes at the end of this statement, so the file is complete before its
  // path is returned.
  std::ofstream(path, std::ios::binary).write(data.data(), static_cast<std::streamsize>(data.size()));
  return path;
}

class MpvAudioPlayerTest : public testing::Test {
 protected:
  void SetUp() override {
    try {
      AudioPlaybackBackend::initialize();
    } catch (const AudioPlaybackUnavailable&) {
      GTEST_SKIP() << "libmpv is not installed";
    }
  }
};

TEST_F(MpvAudioPlayerTest, AFileLoadsWithItsDurationPlaysToTheEndAndPlaysAgain) {
  std::unique_ptr<AudioPlayer> player = createMpvAudioPlayer();
  int changes = 0;
  player->setOnChanged([&] { ++changes; });
  test::runUntilComplete(player->loadFile(writeTone(0.5).string()), 10s);
  ASSERT_TRUE(test::runLoopUntil([&] { return player->duration().has_value(); }, 10s));
  EXPECT_NEAR(static_cast<double>(player->duration()->count()), 500, 30);
  EXPECT_FALSE(player->playing());
  player->play();
  ASSERT_TRUE(test::runLoopUntil([&] { return player->processingState() == AudioProcessingState::completed; }, 10s));
  EXPECT_GT(changes, 0);
  player->seek(AudioPlayer::Milliseconds(0));
  player->play();
  ASSERT_TRUE(test::runLoopUntil([&] { return player->processingState() != AudioProcessingState::completed; }, 10s));
}

TEST_F(MpvAudioPlayerTest, AMissingFileFailsItsLoad) {
  std::unique_ptr<AudioPlayer> player = createMpvAudioPlayer();
  EXPECT_THROW(test::runUntilComplete(player->loadFile((test::sandboxDir() / "none.wav").string()), 10s),
               std::runtime_error);
}

TEST_F(MpvAudioPlayerTest, DestroyingThePlayerEndsALoadAsCancelled) {
  std::unique_ptr<AudioPlayer> player = createMpvAudioPlayer();
  Future<void> loading = player->loadFile(writeTone(0.2).string());
  // The loop has not been turned by the test since loadFile, so the load is still waiting when its
  // player goes.
  player.reset();
  EXPECT_THROW(test::runUntilComplete(loading, 1s), CancelledError);
}

}  // namespace
}  // namespace tessarel::platform
