/*
 * Runs a pulseaudio process whose socket, FIFO and runtime directory lie in the test sandbox, and
 * feeds its microphone by writing PCM into the FIFO. The constructor spawns it, waits for both
 * files and only then opens the FIFO; `speak` writes to that descriptor directly, `play` from a
 * repeating GLib timeout that holds a bare pointer to the object. The destructor therefore removes
 * the timeout first, then closes the descriptor, then stops and reaps the process. Speech to feed
 * it comes from two external programs that hand over through files in the sandbox.
 */
#include "tests/support/private_sound_server.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "tests/support/run_loop.h"
#include "tests/support/sandbox.h"

namespace tessarel::test {

namespace fs = std::filesystem;

namespace {

// In bytes: 16000 samples a second, 2 bytes each, one channel, divided by ten.
constexpr std::size_t kTenthOfASecond = 3200;

// True only when the program could be started and exited with status 0. `argv` is a copy, so the
// pointers in `args` stay valid until the synchronous spawn returns.
bool runQuietly(std::vector<std::string> argv) {
  std::vector<char*> args;
  for (auto& argument : argv) args.push_back(argument.data());
  args.push_back(nullptr);
  gint status = -1;
  GError* error = nullptr;
  const bool ran = g_spawn_sync(
      nullptr, args.data(), nullptr,
      static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL), nullptr,
      nullptr, nullptr, nullptr, &status, &error);
  g_clear_error(&error);
  return ran && g_spawn_check_wait_status(status, nullptr);
}

}  // namespace

PrivateSoundServer::PrivateSoundServer() : dir_(sandboxDir() / "pulse") {
  fs::create_directories(dir_ / "runtime");
  const std::string socket = (dir_ / "native").string();
  const std::string fifo = (dir_ / "source.fifo").string();
  // "-n" skips the default startup script, so the modules loaded at startup are the two named
  // here.
  std::vector<std::string> argv = {"pulseaudio",
                                   "-n",
                                   "--daemonize=no",
                                   "--exit-idle-time=-1",
                                   "--use-pid-file=no",
                                   "-L",
                                   "module-native-protocol-unix auth-anonymous=1 socket=" + socket,
                                   "-L",
                                   "module-pipe-source source_name=microphone format=s16le rate=16000 channels=1 "
                                   "file=" +
                                       fifo};
  std::vector<char*> args;
  for (auto& arg : argv) args.push_back(arg.data());
  args.push_back(nullptr);
  gchar** environment = g_get_environ();
  environment = g_environ_setenv(environment, "PULSE_RUNTIME_PATH", (dir_ / "runtime").c_str(), TRUE);
  environment = g_environ_setenv(environment, "XDG_CONFIG_HOME", dir_.c_str(), TRUE);
  GError* error = nullptr;
  // Without G_SPAWN_DO_NOT_REAP_CHILD GLib would not leave the process for the destructor to wait
  // for by its pid.
  started_ = g_spawn_async(nullptr, args.data(), environment,
                           static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD |
                                                    G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL),
                           nullptr, nullptr, &pid_, &error);
  g_strfreev(environment);
  g_clear_error(&error);
  address_ = "unix:" + socket;
  // A successful spawn says only that the program began; the socket and the FIFO appear later,
  // once the modules are loaded.
  if (started_) started_ = pollUntil([&] { return fs::exists(socket) && fs::exists(fifo); }, std::chrono::seconds(30));
  // Opening a FIFO for writing with O_NONBLOCK fails while nobody reads it; `fifo_` is then -1 and
  // `started()` is false.
  if (started_) fifo_ = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
}

PrivateSoundServer::~PrivateSoundServer() {
  stopPlaying();
  if (fifo_ >= 0) ::close(fifo_);
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
}

// Needs an open FIFO. A short write moves `at` on by what was taken; when nothing was taken, the
// main loop turns once before the next try.
void PrivateSoundServer::speak(const std::vector<std::uint8_t>& pcm) const {
  std::size_t at = 0;
  while (at < pcm.size()) {
    const ssize_t written = ::write(fifo_, pcm.data() + at, pcm.size() - at);
    if (written > 0) {
      at += static_cast<std::size_t>(written);
    } else {
      runOneTurn();
    }
  }
}

void PrivateSoundServer::play(std::vector<std::uint8_t> pcm) {
  // The running timer reads `playing_` and `playedTo_`, so it goes before either is replaced.
  stopPlaying();
  playing_ = std::move(pcm);
  playedTo_ = 0;
  // `playNext` takes a remainder by the size of `playing_`, so no timer may run on an empty one.
  if (playing_.empty() || fifo_ < 0) return;
  player_ = g_timeout_add(100, &PrivateSoundServer::playNext, this);
}

void PrivateSoundServer::stopPlaying() {
  if (player_ != 0) g_source_remove(player_);
  // 0 stands for no timer, which makes a second call harmless.
  player_ = 0;
}

gboolean PrivateSoundServer::playNext(gpointer self) {
  auto* server = static_cast<PrivateSoundServer*>(self);
  // A full FIFO drops this tenth rather than blocking the loop; the source reads on at its own pace.
  std::uint8_t tenth[kTenthOfASecond];
  for (std::size_t i = 0; i < kTenthOfASecond; ++i) {
    tenth[i] = server->playing_[server->playedTo_];
    // Wraps inside a tenth as well: of 5000 bytes the first turn sends 0 to 3199, the second 3200
    // to 4999 and then 0 to 1399, leaving `playedTo_` at 1400.
    server->playedTo_ = (server->playedTo_ + 1) % server->playing_.size();
  }
  (void)::write(server->fifo_, tenth, sizeof tenth);
  return G_SOURCE_CONTINUE;
}

std::vector<std::uint8_t> spokenPcm(const std::string& text) {
  const fs::path wav = sandboxDir() / "spoken.wav";
  const fs::path raw = sandboxDir() / "spoken.s16le";
  if (!runQuietly({"espeak-ng", "-w", wav.string(), text})) return {};
  // "-y" overwrites the file of an earlier call, as both names are fixed; without it ffmpeg would
  // refuse.
  if (!runQuietly({"ffmpeg", "-nostdin", "-y", "-loglevel", "error", "-i", wav.string(), "-f", "s16le", "-ar", "16000",
                   "-ac", "1", raw.string()}))
    return {};
  std::ifstream in(raw, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace tessarel::test
