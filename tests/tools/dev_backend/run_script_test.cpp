// scripts/run against the built bundle, under the test's X server with HOME and the XDG directories of the test's
// sandbox: the development backend and the application as a user starts them.

#include <gtest/gtest.h>

#include <gio/gio.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "shared/src/config/deployment_file.h"
#include "tests/support/run_loop.h"
#include "tests/support/sandbox.h"
#include "tests/support/x11_windows.h"

namespace tessarel::test::run_script_test {
namespace {

const std::filesystem::path kScript = std::filesystem::path(TESSAREL_SOURCE_DIR) / "scripts" / "run";

std::string readFile(const std::filesystem::path& path) {
  std::stringstream content;
  content << std::ifstream(path).rdbuf();
  return content.str();
}

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

pid_t parentOf(pid_t pid) {
  const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream rest(stat.substr(close + 2));
  char state = 0;
  pid_t parent = 0;
  rest >> state >> parent;
  return parent;
}

bool descendsFrom(pid_t pid, pid_t ancestor) {
  for (pid_t current = pid; current > 1; current = parentOf(current)) {
    if (current == ancestor) return true;
  }
  return false;
}

// One run of scripts/run in a process group of its own, ended with the group when the test ends.
class ScriptRun {
 public:
  // `environment` adds "NAME=value" settings to the script's own.
  explicit ScriptRun(std::vector<std::string> arguments,
                     std::vector<std::pair<std::string, std::string>> environment = {})
      : stdout_(sandboxDir() / ("run" + std::to_string(++runs_) + ".stdout")),
        stderr_(sandboxDir() / ("run" + std::to_string(runs_) + ".stderr")),
        log_(sandboxDir() / ("run" + std::to_string(runs_) + ".log")) {
    GSubprocessLauncher* launcher = g_subprocess_launcher_new(G_SUBPROCESS_FLAGS_NONE);
    g_subprocess_launcher_setenv(launcher, "TESSAREL_BUILD_DIR", TESSAREL_BUILD_DIR, TRUE);
    g_subprocess_launcher_setenv(launcher, "TESSAREL_LOG_RECORD", log_.c_str(), TRUE);
    g_subprocess_launcher_unsetenv(launcher, kDeploymentFileVariable);
    for (const auto& [name, value] : environment)
      g_subprocess_launcher_setenv(launcher, name.c_str(), value.c_str(), TRUE);
    g_subprocess_launcher_set_stdout_file_path(launcher, stdout_.c_str());
    g_subprocess_launcher_set_stderr_file_path(launcher, stderr_.c_str());
    g_subprocess_launcher_set_child_setup(
        launcher, [](gpointer) { setpgid(0, 0); }, nullptr, nullptr);
    std::vector<const char*> argv{kScript.c_str(), "--no-build"};
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    argv.push_back(nullptr);
    GError* error = nullptr;
    process_ = g_subprocess_launcher_spawnv(launcher, argv.data(), &error);
    g_object_unref(launcher);
    if (process_ == nullptr) {
      ADD_FAILURE() << "cannot start scripts/run: " << error->message;
      g_error_free(error);
      return;
    }
    pid_ = static_cast<pid_t>(std::stol(g_subprocess_get_identifier(process_)));
    g_subprocess_wait_async(
        process_, nullptr, [](GObject*, GAsyncResult*, gpointer done) { *static_cast<bool*>(done) = true; }, &exited_);
  }
  ~ScriptRun() {
    if (process_ == nullptr) return;
    if (!exited_) ::kill(-pid_, SIGTERM);
    if (!pollUntil([this] { return exited_ && groupEnded(); }, 10s)) ::kill(-pid_, SIGKILL);
    pollUntil([this] { return exited_; }, 10s);
    g_object_unref(process_);
  }

  [[nodiscard]] pid_t pid() const { return pid_; }
  [[nodiscard]] bool exited() const { return exited_; }
  [[nodiscard]] int exitStatus() const { return g_subprocess_get_exit_status(process_); }
  [[nodiscard]] bool groupEnded() const { return ::kill(-pid_, 0) != 0 && errno == ESRCH; }
  [[nodiscard]] std::string output() const { return readFile(stdout_); }
  [[nodiscard]] std::string errors() const { return readFile(stderr_); }
  // The application's log so far, one "<level> <message>" per record.
  [[nodiscard]] std::vector<std::string> logLines() const {
    std::vector<std::string> lines;
    std::istringstream records(readFile(log_));
    for (std::string line; std::getline(records, line);) {
      const nlohmann::json record = nlohmann::json::parse(line, nullptr, false);
      if (record.is_object()) lines.push_back(record.value("level", "") + " " + record.value("message", ""));
    }
    return lines;
  }

  // The mapped top-level window of the application the script started.
  [[nodiscard]] std::optional<X11Window> applicationWindow() const {
    std::optional<X11Window> found;
    pollUntil(
        [&] {
          for (const X11Window& window : topLevelWindows()) {
            if (window.mapped && window.pid > 0 && window.title == "tessarel" && descendsFrom(window.pid, pid_)) {
              found = window;
            }
          }
          return found.has_value() || exited_;
        },
        60s);
    return found;
  }

 private:
  static inline int runs_ = 0;
  std::filesystem::path stdout_;
  std::filesystem::path stderr_;
  std::filesystem::path log_;
  GSubprocess* process_ = nullptr;
  pid_t pid_ = 0;
  bool exited_ = false;
};

// The first line of `lines` that starts with `prefix`, else "".
std::string lineStartingWith(const std::vector<std::string>& lines, const std::string& prefix) {
  for (const std::string& line : lines) {
    if (line.starts_with(prefix)) return line;
  }
  return "";
}

std::filesystem::path preferencesFile() {
  return sandboxDir() / "home" / ".local" / "share" / "tessarel" / "shared_preferences.json";
}

TEST(RunScriptTest, StartsTheBackendAndTheApplicationAndClosingTheWindowEndsBoth) {
  ScriptRun run({});
  const std::optional<X11Window> window = run.applicationWindow();
  ASSERT_TRUE(window) << run.output() << run.errors();
  const std::string output = run.output();
  EXPECT_EQ(occurrences(output, "Sign in as demo@example.com with the password "), 1u) << output;
  const std::size_t at = output.find("with the password ") + 18;
  const std::string password = output.substr(at, output.find('\n', at) - at);
  EXPECT_EQ(password.size(), 19u) << output;
  const std::string second = "Or as jo@kestrel.example.com with the password ";
  ASSERT_EQ(occurrences(output, second), 1u) << output;
  const std::size_t secondAt = output.find(second) + second.size();
  const std::string secondPassword = output.substr(secondAt, output.find(' ', secondAt) - secondAt);
  EXPECT_EQ(secondPassword.size(), 19u) << output;
  EXPECT_NE(secondPassword, password);
  const std::size_t rest = output.find("Development backend at ") + 23;
  const std::string restUrl = output.substr(rest, output.find('\n', rest) - rest);

  // The start-up's lines, in order, the session wired once the window has drawn its root; the file cache opens
  // beside them, and libmpv waits for the first playback.
  ASSERT_TRUE(pollUntil(
      [&] {
        const std::vector<std::string> logged = run.logLines();
        return !lineStartingWith(logged, "info Application initialized").empty() &&
               !lineStartingWith(logged, "info [FileCacheService] initialized OK").empty();
      },
      60s))
      << run.errors();
  const std::vector<std::string> lines = run.logLines();
  EXPECT_EQ(lineStartingWith(lines, "info [FileCacheService] initialized OK"),
            "info [FileCacheService] initialized OK, 0 files cached (0 bytes)");
  EXPECT_EQ(lineStartingWith(lines, "info Pre-loaded libmpv"), "");
  const std::vector<std::string> steps = {
      "info [Startup] goRestUrl=" + restUrl + " isProduction=false isTest=false backendOverride=dev",
      "warn Documents directory unavailable", "info Identity and storage clients configured successfully",
      "info Application initializing", "info Application initialized successfully"};
  std::size_t next = 0;
  for (const std::string& line : lines) {
    if (next < steps.size() && line.starts_with(steps[next])) ++next;
  }
  EXPECT_EQ(next, steps.size()) << "missing or out of order: " << (next < steps.size() ? steps[next] : "");
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find(password), std::string::npos) << line;
    EXPECT_EQ(line.find(secondPassword), std::string::npos) << line;
  }
  // The development environment was stored as the user's choice, the way Settings stores it.
  EXPECT_EQ(nlohmann::json::parse(readFile(preferencesFile())).value("tessarel_backend_environment_override", ""),
            "dev");

  ASSERT_TRUE(closeWindow(window->id));
  ASSERT_TRUE(pollUntil([&] { return run.exited(); }, 60s)) << "the script still runs after the window closed";
  EXPECT_EQ(run.exitStatus(), 0) << run.errors();
  EXPECT_TRUE(pollUntil([&] { return run.groupEnded(); }, 10s)) << "the backend outlived the application";
  EXPECT_EQ(run.errors().find(password), std::string::npos) << "only the script shows the password";
  EXPECT_EQ(run.errors().find(secondPassword), std::string::npos) << "only the script shows the password";
}

TEST(RunScriptTest, AChoiceOfBackendEnvironmentTheUserMadeStaysAndOtherPreferencesWithIt) {
  std::filesystem::create_directories(preferencesFile().parent_path());
  std::ofstream(preferencesFile()) << R"({"tessarel_backend_environment_override": "prod", "kept": 7})";
  ScriptRun run({});
  ASSERT_TRUE(run.applicationWindow()) << run.output() << run.errors();
  ASSERT_TRUE(pollUntil([&] { return !lineStartingWith(run.logLines(), "info [Startup]").empty(); }, 60s));
  EXPECT_NE(
      lineStartingWith(run.logLines(), "info [Startup]").find(" isProduction=true isTest=false backendOverride=prod"),
      std::string::npos);
  EXPECT_EQ(nlohmann::json::parse(readFile(preferencesFile())),
            nlohmann::json({{"tessarel_backend_environment_override", "prod"}, {"kept", 7}}));
}

TEST(RunScriptTest, ADeploymentFileWithAMissingFieldStopsTheStartWithOneClearLine) {
  // Fields are read in their order, so the first one missing is the web-app URL.
  const std::filesystem::path file = sandboxDir() / "broken-deployment.json";
  std::ofstream(file) << R"({"restUrl": "http://127.0.0.1:9"})";

  // A sanitized build's exit-time leak scan stops the world while GTK's threads still run, and now and then its
  // tracer dies on its own and adds lines and a status of its own; this start ends before any work is done. Without
  // a display the script gives the application a server of its own, so the shared one's load cannot refuse it.
  const char* given = g_getenv("ASAN_OPTIONS");
  ScriptRun run({"--deployment", file.string()},
                {{"ASAN_OPTIONS", std::string(given ? given : "") + (given && *given ? ":" : "") + "detect_leaks=0"},
                 {"DISPLAY", ""}});
  ASSERT_TRUE(pollUntil([&] { return run.exited(); }, 60s));
  EXPECT_EQ(run.exitStatus(), 78);
  EXPECT_EQ(run.errors(), "Deployment file \"" + file.string() + "\": field \"webAppUrl\" is missing\n");
  EXPECT_EQ(run.output(), "");
}

}  // namespace
}  // namespace tessarel::test::run_script_test
