// Start-up as the user waits for it, measured from outside: the application's bundle against a bare GTK 3 window
// program (a GtkWindow with one label), started the same way (same environment, fresh HOME and XDG folders each, the
// probe module of first_frame_probe.c loaded through GTK_MODULES), alternated, many times in one run. The probe ends
// the bare window at its first painted frame, and the application at its first painted frame with the sign-in screen
// ("login_screen") when signed out, or with the shell ("shell_layout") when a stored session is restored from the
// desktop secret service against the development backend (the sign-in screen is not awaited there: a restore that
// ends before its first frame goes to the shell without painting it). Each run is timed from its spawn to its exit,
// so that the loading of the program's libraries is counted; 2 pairs warm the caches up first, then 15 pairs are
// measured. Reports the medians and their ratios, the resident memory (VmRSS, and its peak VmHWM) at that frame
// against the bare window's at its frame, and where the application's time went before it (gtk_init, the window's
// first, empty frame).
//
// It runs its programs in a private session bus with a fresh keyring of its own (dbus-run-session and
// gnome-keyring-daemon), so that the stored session never touches the user's keyring, on one X server that stays up
// for the whole run: the one of DISPLAY, or, with none, an Xvfb of its own. E.g.
//   xvfb-run -a -s "-screen 0 1920x1080x24" build-rel/bench/bin/first_frame_bench
// With FIRST_FRAME_SMAPS_DIR set to a directory, each program's /proc/<pid>/smaps at its last awaited frame is left
// there (the last run's, as "<program>-<frame>.smaps"), to break its resident memory down by mapping.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <glib.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/identity/cognito_client.h"
#include "platform/identity/secret_credential_store.h"
#include "platform/json/json_reader.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

// Set inside the private session bus that main() starts.
constexpr const char* kInsideSessionVariable = "FIRST_FRAME_SESSION";
constexpr const char* kKeyringPassword = "first-frame-keyring";

using Frames = std::map<std::string, double>;

std::optional<std::int64_t> probed(const std::filesystem::path& file, const std::string& what) {
  std::ifstream in(file);
  std::string name;
  std::int64_t at = 0;
  while (in >> name >> at) {
    if (name == what) return at;
  }
  return std::nullopt;
}

// Runs the default main context (the bench's own clients need it) for about a millisecond.
void turnLoop() {
  const std::int64_t until = g_get_monotonic_time() + 1000;
  while (g_get_monotonic_time() < until) {
    if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(100);
  }
}

template <class T>
bool waitFor(const tessarel::platform::Future<T>& future, std::chrono::seconds bound) {
  const std::int64_t until = g_get_monotonic_time() + std::chrono::microseconds(bound).count();
  while (!future.isReady() && g_get_monotonic_time() < until) turnLoop();
  return future.isReady();
}

// Starts `program` in `directory` with a private HOME and `extra` variables, waits until the window's first frame
// and every widget of `widgets` have been painted (at most 20 s), ends it and answers the milliseconds after the
// start, by "window" and by widget name.
std::optional<Frames> firstFrames(const std::string& program, const std::string& directory,
                                  const std::vector<std::string>& widgets, const std::vector<std::string>& extra = {}) {
  char templ[] = "/tmp/first-frame-XXXXXX";
  if (!mkdtemp(templ)) return std::nullopt;
  const std::filesystem::path home = templ;
  const std::filesystem::path probe = home / "probe.txt";
  std::string names;
  for (const std::string& widget : widgets) names += (names.empty() ? "" : ",") + widget;
  std::vector<std::string> variables = {"HOME=" + home.string(),
                                        "XDG_CONFIG_HOME=" + (home / ".config").string(),
                                        "XDG_DATA_HOME=" + (home / ".local/share").string(),
                                        "XDG_CACHE_HOME=" + (home / ".cache").string(),
                                        "XDG_STATE_HOME=" + (home / ".local/state").string(),
                                        "FIRST_FRAME_PROBE=" + probe.string(),
                                        "FIRST_FRAME_WIDGETS=" + names,
                                        std::string("GTK_MODULES=") + FIRST_FRAME_PROBE_MODULE,
                                        "GTK3_MODULES=",
                                        "NO_AT_BRIDGE=1"};
  variables.insert(variables.end(), extra.begin(), extra.end());
  if (const char* smapsDirectory = std::getenv("FIRST_FRAME_SMAPS_DIR")) {
    const std::string frame = widgets.empty() ? "window" : widgets.front();
    variables.push_back("FIRST_FRAME_SMAPS=" + std::string(smapsDirectory) + "/" +
                        std::filesystem::path(program).filename().string() + "-" + frame + ".smaps");
  }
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

  // The probe ends the program at its last awaited frame; its exit is awaited on a process descriptor, which takes no
  // processor from it and sees the exit at once.
  const int process = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  bool ended = false;
  if (process >= 0) {
    pollfd exited = {process, POLLIN, 0};
    ended = poll(&exited, 1, 20000) == 1;
    close(process);
  }
  const std::int64_t end = g_get_monotonic_time();
  if (!ended) kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  ended = ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  std::vector<std::string> awaited = widgets;
  awaited.emplace_back("window");
  Frames frames;
  frames["exit"] = (end - start) / 1000.0;
  if (const std::optional<std::int64_t> loaded = probed(probe, "gtk_init"))
    frames["gtk_init"] = (*loaded - start) / 1000.0;
  bool painted = ended;
  for (const std::string& what : awaited) {
    const std::optional<std::int64_t> at = probed(probe, what);
    const std::optional<std::int64_t> resident = probed(probe, what + "_rss_kb");
    const std::optional<std::int64_t> peak = probed(probe, what + "_hwm_kb");
    painted = painted && at && resident && peak;
    if (!painted) break;
    frames[what] = (*at - start) / 1000.0;
    frames[what + "_rss_mb"] = *resident / 1024.0;
    frames[what + "_hwm_mb"] = *peak / 1024.0;
  }
  std::filesystem::remove_all(home);
  if (!painted) return std::nullopt;
  return frames;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The development backend's own process, and the demo account signed in once through the identity client, its
// session kept in the private keyring where the application restores it from.
class StoredSession {
 public:
  StoredSession() {
    char templ[] = "/tmp/first-frame-backend-XXXXXX";
    if (!mkdtemp(templ)) return;
    directory_ = templ;
    const std::string ready = (directory_ / "ready.json").string();
    pid_ = fork();
    if (pid_ == 0) {
      if (!std::freopen(ready.c_str(), "w", stdout)) _exit(127);
      execl(DEV_BACKEND_PROGRAM, DEV_BACKEND_PROGRAM, static_cast<char*>(nullptr));
      _exit(127);
    }
    std::optional<tessarel::Json> line;
    for (int waited = 0; waited < 20000 && !line; ++waited) {
      turnLoop();
      std::ifstream file(ready);
      std::string text;
      if (std::getline(file, text) && !text.empty()) line = tessarel::parseJsonOrNone(text);
    }
    if (!line) return;
    try {
      const tessarel::Json& deployment = tessarel::requireObject(*line, "deployment");
      const tessarel::Json& account = tessarel::requireObject(*line, "demoAccount");
      deploymentFile_ = (directory_ / "deployment.json").string();
      std::ofstream(deploymentFile_) << deployment.dump();
      tessarel::platform::CognitoConfig config;
      config.userPoolId = tessarel::requireString(deployment, "userPoolId");
      config.clientId = tessarel::requireString(deployment, "appClientId");
      config.identityPoolId = tessarel::requireString(deployment, "identityPoolId");
      config.userPoolEndpoint = tessarel::requireString(deployment, "userPoolEndpoint");
      config.identityEndpoint = tessarel::requireString(deployment, "identityPoolEndpoint");
      config.hostedDomain = tessarel::requireString(deployment, "hostedSignInEndpoint");
      auto client = tessarel::platform::CognitoClient::create(
          config, std::make_shared<tessarel::platform::SecretCredentialStore>(), {});
      tessarel::platform::Future<tessarel::platform::AuthSession> signingIn =
          client->signIn(tessarel::requireString(account, "email"), tessarel::requireString(account, "password"));
      signedIn_ = waitFor(signingIn, 30s) && !signingIn.hasError();
    } catch (const std::exception&) {
      signedIn_ = false;
    }
  }

  ~StoredSession() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    if (!directory_.empty()) std::filesystem::remove_all(directory_);
  }

  [[nodiscard]] bool ready() const { return signedIn_; }
  [[nodiscard]] const std::string& deploymentFile() const { return deploymentFile_; }

 private:
  std::filesystem::path directory_;
  pid_t pid_ = -1;
  std::string deploymentFile_;
  bool signedIn_ = false;
};

constexpr int kWarmUpPairs = 2;
constexpr int kMeasuredPairs = 15;

// The bare window against the application, side by side, for the application's frame with `content`: the medians of
// the measured pairs of each side's spawn to exit ("exit"), and of the application's moments and memory before it.
void compareWithTheBareWindow(benchmark::State& state, const std::string& content,
                              const std::vector<std::string>& extra) {
  const std::string bundle = TESSAREL_BUNDLE_DIR;
  std::map<std::string, std::vector<double>> bare;
  std::map<std::string, std::vector<double>> app;
  int pair = 0;
  for (auto _ : state) {
    const std::optional<Frames> bareFrames = firstFrames(BARE_WINDOW_PROGRAM, bundle, {});
    const std::optional<Frames> appFrames = firstFrames(bundle + "/tessarel", bundle, {content}, extra);
    if (!bareFrames || !appFrames) {
      state.SkipWithError("a program did not paint what was awaited");
      return;
    }
    state.SetIterationTime(appFrames->at("exit") / 1000.0);
    if (pair++ < kWarmUpPairs) continue;
    for (const auto& [what, value] : *bareFrames) bare[what].push_back(value);
    for (const auto& [what, value] : *appFrames) app[what].push_back(value);
  }
  const auto bareMedian = [&](const std::string& what) { return median(bare.at(what)); };
  for (const auto& [side, runs] : {std::pair{"bare_", &bare}, std::pair{"app_", &app}}) {
    for (const auto& [what, values] : *runs) {
      state.counters[side + what + (what.ends_with("_mb") ? "" : "_ms")] = median(values);
    }
  }
  state.counters["exit_ratio"] = median(app.at("exit")) / bareMedian("exit");
  state.counters["rss_ratio"] = median(app.at(content + "_rss_mb")) / bareMedian("window_rss_mb");
  state.counters["hwm_ratio"] = median(app.at(content + "_hwm_mb")) / bareMedian("window_hwm_mb");
}

void BM_SignInScreenAgainstABareWindow(benchmark::State& state) { compareWithTheBareWindow(state, "login_screen", {}); }

void BM_ShellWithAStoredSessionAgainstABareWindow(benchmark::State& state) {
  static const auto session = std::make_unique<StoredSession>();
  if (!session->ready()) {
    state.SkipWithError("the development backend did not start or the demo account did not sign in");
    return;
  }
  compareWithTheBareWindow(state, "shell_layout", {"TESSAREL_DEPLOYMENT=" + session->deploymentFile()});
}

BENCHMARK(BM_SignInScreenAgainstABareWindow)
    ->Iterations(kWarmUpPairs + kMeasuredPairs)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShellWithAStoredSessionAgainstABareWindow)
    ->Iterations(kWarmUpPairs + kMeasuredPairs)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A library the build has just written sits in the page cache as the linker wrote it, in large folios that the first
// touch maps whole: a freshly linked libappcore.so showed about 5 MB more resident than the same file read from disk,
// as a user's installed copy is. The bundle's files are written back and dropped from the cache once, so that every
// run maps them as read from disk.
void dropTheBundleFromThePageCache() {
  const std::filesystem::path bundle = TESSAREL_BUNDLE_DIR;
  std::vector<std::filesystem::path> files = {bundle / "tessarel"};
  for (const auto& entry : std::filesystem::directory_iterator(bundle / "lib")) files.push_back(entry.path());
  for (const std::filesystem::path& file : files) {
    const int descriptor = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) continue;
    fsync(descriptor);
    posix_fadvise(descriptor, 0, 0, POSIX_FADV_DONTNEED);
    close(descriptor);
  }
}

// With no DISPLAY, an Xvfb of the bench's own, up for the whole run, so that no run pays for a server's start.
class OwnDisplay {
 public:
  OwnDisplay() {
    if (g_getenv("DISPLAY")) return;
    int ready[2];
    if (pipe(ready) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      const std::string descriptor = std::to_string(ready[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", descriptor.c_str(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(ready[1]);
    char number[16] = {};
    const ssize_t length = pid_ > 0 ? read(ready[0], number, sizeof number - 1) : -1;
    close(ready[0]);
    if (length > 0) g_setenv("DISPLAY", (":" + std::string(number, std::strcspn(number, "\n"))).c_str(), TRUE);
  }
  ~OwnDisplay() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  OwnDisplay(const OwnDisplay&) = delete;
  OwnDisplay& operator=(const OwnDisplay&) = delete;

 private:
  pid_t pid_ = -1;
};

// Runs this program again inside a private session bus with a fresh keyring, unlocked, in a HOME of its own.
int runInsideAPrivateSession(char** argv) {
  const OwnDisplay display;
  char templ[] = "/tmp/first-frame-session-XXXXXX";
  if (!mkdtemp(templ)) return 1;
  gchar* self = g_file_read_link("/proc/self/exe", nullptr);
  const std::string script =
      "printf %s \"$0\" | gnome-keyring-daemon --unlock --components=secrets >/dev/null || exit 90; "
      "exec \"$@\"";
  std::vector<const gchar*> arguments = {"dbus-run-session", "--", "sh", "-c", script.c_str(), kKeyringPassword, self};
  for (char** argument = argv + 1; *argument; ++argument) arguments.push_back(*argument);
  arguments.push_back(nullptr);
  gchar** environment = g_get_environ();
  environment = g_environ_setenv(environment, kInsideSessionVariable, "1", TRUE);
  environment = g_environ_setenv(environment, "HOME", templ, TRUE);
  environment = g_environ_setenv(environment, "XDG_DATA_HOME", (std::string(templ) + "/.local/share").c_str(), TRUE);
  environment = g_environ_unsetenv(environment, "DBUS_SESSION_BUS_ADDRESS");
  gint status = 0;
  GError* error = nullptr;
  const gboolean spawned = g_spawn_sync(nullptr, const_cast<gchar**>(arguments.data()), environment,
                                        static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_CHILD_INHERITS_STDIN),
                                        nullptr, nullptr, nullptr, nullptr, &status, &error);
  g_strfreev(environment);
  g_free(self);
  std::error_code ignored;
  std::filesystem::remove_all(templ, ignored);
  if (!spawned) {
    std::fprintf(stderr, "first_frame_bench: %s (dbus-run-session and gnome-keyring-daemon are needed)\n",
                 error->message);
    g_error_free(error);
    return 1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (!g_getenv(kInsideSessionVariable)) return runInsideAPrivateSession(argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  dropTheBundleFromThePageCache();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
