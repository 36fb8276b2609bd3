// Process start to the first painted frame of the main window: the application's bundle against a bare GTK 3
// window program, started the same way (same environment, a fresh HOME each, the probe module of
// first_frame_probe.c), one after the other, many times in one run. Reports the medians and their ratio, for the
// window's first frame and for the first frame that shows the root view ("app_root").
//
// Run it where the application would run: a display server that stays up and a session bus, e.g.
//   dbus-run-session -- xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bin/first_frame_bench

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <glib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct FirstFrames {
  double windowMs = 0;
  double rootMs = 0;
};

std::optional<std::int64_t> probed(const std::filesystem::path& file, const std::string& what) {
  std::ifstream in(file);
  std::string name;
  std::int64_t at = 0;
  while (in >> name >> at) {
    if (name == what) return at;
  }
  return std::nullopt;
}

// Starts `program` in `directory` with a private HOME, waits for both probe lines and ends it.
std::optional<FirstFrames> firstFrames(const std::string& program, const std::string& directory) {
  char templ[] = "/tmp/first-frame-XXXXXX";
  if (!mkdtemp(templ)) return std::nullopt;
  const std::filesystem::path home = templ;
  const std::filesystem::path probe = home / "probe.txt";
  std::vector<std::string> variables = {"HOME=" + home.string(),
                                        "XDG_CONFIG_HOME=" + (home / ".config").string(),
                                        "XDG_DATA_HOME=" + (home / ".local/share").string(),
                                        "XDG_CACHE_HOME=" + (home / ".cache").string(),
                                        "FIRST_FRAME_PROBE=" + probe.string(),
                                        std::string("GTK3_MODULES=") + FIRST_FRAME_PROBE_MODULE,
                                        "NO_AT_BRIDGE=1"};
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    const std::string name = text.substr(0, text.find('='));
    if (std::none_of(variables.begin(), variables.end(),
                     [&](const std::string& own) { return own.starts_with(name + "="); })) {
      variables.push_back(text);
    }
  }
  std::vector<char*> envp;
  for (std::string& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);
  std::string programCopy = program;
  char* argv[] = {programCopy.data(), nullptr};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const std::int64_t start = g_get_monotonic_time();
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return std::nullopt;

  std::optional<std::int64_t> window;
  std::optional<std::int64_t> root;
  for (int waited = 0; waited < 20000 && !(window && root); ++waited) {
    g_usleep(1000);
    window = probed(probe, "window");
    root = probed(probe, "root");
  }
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  std::filesystem::remove_all(home);
  if (!window || !root) return std::nullopt;
  return FirstFrames{(*window - start) / 1000.0, (*root - start) / 1000.0};
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void BM_FirstFrameAgainstABareWindow(benchmark::State& state) {
  const std::string bundle = TESSAREL_BUNDLE_DIR;
  std::vector<double> bareWindow, bareRoot, appWindow, appRoot;
  for (auto _ : state) {
    const std::optional<FirstFrames> bare = firstFrames(BARE_WINDOW_PROGRAM, bundle);
    const std::optional<FirstFrames> app = firstFrames(bundle + "/tessarel", bundle);
    if (!bare || !app) {
      state.SkipWithError("a program did not paint its first frame");
      return;
    }
    bareWindow.push_back(bare->windowMs);
    bareRoot.push_back(bare->rootMs);
    appWindow.push_back(app->windowMs);
    appRoot.push_back(app->rootMs);
    state.SetIterationTime(app->windowMs / 1000.0);
  }
  state.counters["bare_window_ms"] = median(bareWindow);
  state.counters["app_window_ms"] = median(appWindow);
  state.counters["window_ratio"] = median(appWindow) / median(bareWindow);
  state.counters["bare_root_ms"] = median(bareRoot);
  state.counters["app_root_ms"] = median(appRoot);
  state.counters["root_ratio"] = median(appRoot) / median(bareRoot);
}

BENCHMARK(BM_FirstFrameAgainstABareWindow)->Iterations(40)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
