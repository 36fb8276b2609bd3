/*
 * Runs the audio recorder client against the real plugin, with PULSE_SERVER pointing at no server,
 * at a socket that never answers, or at a private sound server. The first two must end in a
 * refusal with a clear code and not in a long wait. With the private server, a known tone is
 * played into the source and the chunks given to the receiver are compared with it byte by byte.
 */
#include "platform/channels/audio_recorder_client.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "plugins/audio_recorder/audio_recorder_plugin.h"
#include "tests/platform/channels/plugin_host.h"
#include "tests/support/private_sound_server.h"
#include "tests/support/run_loop.h"
#include "tests/support/sandbox.h"

namespace tessarel::test {
namespace {

namespace fs = std::filesystem;
using platform::AudioRecorderClient;

class AudioRecorderClientTest : public ::testing::Test {
 protected:
  // Every test calls this before it uses client_, which is null until then. The address is set
  // before the plugin is registered, so the plugin can't start out with another one.
  void useServer(const std::string& address) {
    g_setenv("PULSE_SERVER", address.c_str(), TRUE);
    host_.registerPlugin(audio_recorder_plugin_register_with_registrar);
    client_ = std::make_unique<AudioRecorderClient>(host_.transport());
  }
  void TearDown() override {
    client_.reset();
    // The environment belongs to the whole process; without this, the next test would inherit the
    // address.
    g_unsetenv("PULSE_SERVER");
  }

  PluginHost host_;
  std::unique_ptr<AudioRecorderClient> client_;
};

TEST_F(AudioRecorderClientTest, WithoutASoundServerThereIsNoMicrophoneAndStartFails) {
  useServer("unix:" + (sandboxDir() / "no-such-server").string());
  EXPECT_FALSE(runUntilComplete(client_->hasPermission()));
  try {
    runUntilComplete(client_->start());
    ADD_FAILURE() << "capture started without a server";
  } catch (const platform::PluginChannelError& error) {
    EXPECT_EQ(error.code(), "no_sound_server");
  }
  runUntilComplete(client_->stop());  // stopping nothing is harmless
}

TEST_F(AudioRecorderClientTest, AServerThatAcceptsAndNeverAnswersIsNoServerWithinSeconds) {
  const fs::path socketPath = sandboxDir() / "silent-server";
  const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listening, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // sun_path is a short fixed array; snprintf stays within it and ends the path with a zero.
  std::snprintf(address.sun_path, sizeof(address.sun_path), "%s", socketPath.c_str());
  ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
  // The kernel completes connections into the backlog although accept is never called. The client
  // therefore connects and then waits for an answer that doesn't come.
  ASSERT_EQ(::listen(listening, 8), 0);
  useServer("unix:" + socketPath.string());
  // Well under the half-minute the sound server's library would wait on its own.
  constexpr auto kWithinSeconds = std::chrono::seconds(12);
  EXPECT_FALSE(runUntilComplete(client_->hasPermission(), kWithinSeconds));
  try {
    runUntilComplete(client_->start(), kWithinSeconds);
    ADD_FAILURE() << "capture started on a server that never answered";
  } catch (const platform::PluginChannelError& error) {
    EXPECT_EQ(error.code(), "no_sound_server");
  }
  ::close(listening);
}

TEST_F(AudioRecorderClientTest, ThePipeSourcesSamplesArriveInTenthOfASecondChunksUntilStop) {
  PrivateSoundServer server;
  if (!server.started()) GTEST_SKIP() << "pulseaudio could not be started here";
  useServer(server.address());
  std::vector<std::uint8_t> heard;
  std::vector<std::size_t> sizes;
  int ends = 0;
  client_->setReceiver(
      [&](std::vector<std::uint8_t> chunk) {
        sizes.push_back(chunk.size());
        heard.insert(heard.end(), chunk.begin(), chunk.end());
      },
      [&] { ++ends; });
  EXPECT_TRUE(runUntilComplete(client_->hasPermission()));
  runUntilComplete(client_->start());

  std::vector<std::uint8_t> spoken;
  // One second of a 300 Hz tone at 16,000 samples per second, two bytes each with the low byte
  // first: 32,000 bytes. The + 1 makes the first sample 1 and not 0, so it differs from silence
  // before it.
  for (int i = 0; i < 16000; ++i) {
    const auto sample = static_cast<std::int16_t>(9000 * std::sin(2 * M_PI * 300 * i / 16000.0) + 1);
    spoken.push_back(static_cast<std::uint8_t>(sample & 0xff));
    spoken.push_back(static_cast<std::uint8_t>((sample >> 8) & 0xff));
  }
  server.speak(spoken);
  ASSERT_TRUE(runLoopUntil([&] { return heard.size() >= spoken.size(); }, std::chrono::seconds(10)))
      << heard.size() << " bytes heard";
  // The source may hand over silence before the first written sample; what follows is the spoken PCM itself.
  const auto first = std::search(heard.begin(), heard.end(), spoken.begin(), spoken.begin() + 64);
  // The search looks for the first 64 bytes, 32 samples or 2 ms of the tone, which are enough to
  // find where it begins.
  ASSERT_NE(first, heard.end());
  const auto tail = static_cast<std::size_t>(heard.end() - first);
  // The wait above counts leading silence too, so the end of the tone may not have arrived. After
  // 3,200 bytes of silence, for example, only 28,800 bytes of it may be here, and just those are
  // compared.
  EXPECT_TRUE(
      std::equal(spoken.begin(), spoken.begin() + static_cast<std::ptrdiff_t>(std::min(tail, spoken.size())), first));
  runUntilComplete(client_->stop());
  EXPECT_TRUE(runLoopUntil([&] { return ends == 1; }));
  ASSERT_FALSE(sizes.empty());
  // Skips the last chunk, which stop may cut short. The others hold 1,600 samples of two bytes,
  // 3,200 bytes.
  for (std::size_t i = 0; i + 1 < sizes.size(); ++i) EXPECT_EQ(sizes[i], 3200u) << "a tenth of a second each";
}

}  // namespace
}  // namespace tessarel::test
