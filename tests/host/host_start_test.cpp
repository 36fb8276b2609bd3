// Starts the bundled program under the test's X server (no window manager, no session bus) and
// looks at what a user would see: its window, and what reached the application library.

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "tests/support/run_loop.h"
#include "tests/support/sandbox.h"
#include "tests/support/x11_windows.h"

namespace tessarel::test {
namespace {

// Each test creates a Start, which launches the program with a controlled environment, and calls
// windowsOnceStarted to wait until it is up. Only then are the JSON record, the mapped libraries
// and the error output worth reading. The name given to a Start decides its record and error files
// in the sandbox, so two that live at the same time need different names.
const std::filesystem::path kBundle = std::filesystem::path(TESSAREL_BUILD_DIR) / "bundle";

// Reads until the end instead of asking for a size, which the files under /proc report as zero. A
// file that cannot be opened gives an empty string.
std::string readFile(const std::filesystem::path& path) {
  std::stringstream content;
  content << std::ifstream(path).rdbuf();
  return content.str();
}

// One start of build/bundle/tessarel, stopped when the test ends.
class Start {
 public:
  Start(const std::filesystem::path& workingDir, std::vector<std::string> arguments, const std::string& name,
        const std::map<std::string, std::string>& environment = {})
      : record_(sandboxDir() / (name + ".json")), stderr_(sandboxDir() / (name + ".stderr")) {
    // A record left by an earlier start would be taken for this one's.
    std::filesystem::remove(record_);
    // The launcher starts from the test's own environment; the changes below reach only the new
    // process.
    GSubprocessLauncher* launcher = g_subprocess_launcher_new(G_SUBPROCESS_FLAGS_NONE);
    g_subprocess_launcher_set_cwd(launcher, workingDir.c_str());
    // Removed before the test's variables are applied. The other way round, a GDK_GL that a test
    // passes in would be lost.
    g_subprocess_launcher_unsetenv(launcher, "GDK_GL");
    for (const auto& [name, value] : environment)
      g_subprocess_launcher_setenv(launcher, name.c_str(), value.c_str(), TRUE);
    // Set after the test's variables, so these values win over anything a test passes under the
    // same names.
    g_subprocess_launcher_setenv(launcher, "TESSAREL_ENTRY_RECORD", record_.c_str(), TRUE);
    // German writes decimals with a comma, which gives the check for 1.50 in the record its
    // meaning.
    g_subprocess_launcher_setenv(launcher, "LC_ALL", "de_DE.UTF-8", TRUE);
    g_subprocess_launcher_unsetenv(launcher, "DBUS_SESSION_BUS_ADDRESS");
    g_subprocess_launcher_set_stderr_file_path(launcher, stderr_.c_str());
    const std::string program = (kBundle / "tessarel").string();
    std::vector<const char*> argv{program.c_str()};
    for (const auto& argument : arguments) argv.push_back(argument.c_str());
    // The spawn call finds the end of the list by this null. The other pointers borrow from
    // program and arguments, which both outlive the call.
    argv.push_back(nullptr);
    GError* error = nullptr;
    process_ = g_subprocess_launcher_spawnv(launcher, argv.data(), &error);
    g_object_unref(launcher);
    if (!process_) {
      ADD_FAILURE() << "cannot start the program: " << error->message;
      g_error_free(error);
    }
  }
  // Waits for the exit after asking for it, so no window of this start is left for the next test.
  // There is no time limit on the wait.
  ~Start() {
    if (!process_) return;
    g_subprocess_send_signal(process_, SIGTERM);
    g_subprocess_wait(process_, nullptr, nullptr);
    g_object_unref(process_);
  }

  // Gives 0 when the start failed or the process has already ended, as GLib then has no
  // identifier.
  [[nodiscard]] pid_t pid() const {
    const char* id = process_ ? g_subprocess_get_identifier(process_) : nullptr;
    return id ? static_cast<pid_t>(std::stol(id)) : 0;
  }

  // The program's mapped top-level windows once the application library has started.
  [[nodiscard]] std::vector<X11Window> windowsOnceStarted() const {
    std::vector<X11Window> windows;
    pollUntil(
        [&] {
          // The condition runs many times, and windows found in an earlier round must not be
          // counted twice. After a timeout the last round's list is returned, perhaps empty, so
          // callers check its size.
          windows.clear();
          for (auto& window : windowsOfProcess(pid())) {
            if (window.mapped) windows.push_back(window);
          }
          return !windows.empty() && std::filesystem::exists(record_);
        },
        std::chrono::seconds(60));
    return windows;
  }

  // Whether a library whose file name starts with `name` is mapped into the running program.
  [[nodiscard]] bool maps(const std::string& name) const {
    // The slash ties the match to the start of a name in the path: libGL matches
    // /usr/lib/libGL.so.1 and also libGLX. An ended program has nothing to read here and gives
    // false, so tests first assert that a window is open.
    return readFile("/proc/" + std::to_string(pid()) + "/maps").find("/" + name) != std::string::npos;
  }

  // A missing or broken record gives a discarded value instead of an exception from the parser.
  [[nodiscard]] nlohmann::json entryRecord() const { return nlohmann::json::parse(readFile(record_), nullptr, false); }
  [[nodiscard]] std::string errorOutput() const { return readFile(stderr_); }

 private:
  std::filesystem::path record_;
  std::filesystem::path stderr_;
  GSubprocess* process_ = nullptr;
};

TEST(HostStart, OpensOneWindowAndHandsTheArgumentsOnUnchanged) {
  Start start(kBundle, {"x", "y z"}, "args");
  // The size is asserted, not just expected, because front() on an empty list is undefined.
  auto windows = start.windowsOnceStarted();
  ASSERT_EQ(windows.size(), 1u) << start.errorOutput();
  const auto& window = windows.front();
  EXPECT_EQ(window.title, "tessarel");
  EXPECT_EQ(window.width, 1280);
  EXPECT_EQ(window.height, 720);
  // Accepts the id in either half of the window class. The space between them keeps a match from
  // spanning both.
  EXPECT_NE((window.instanceName + " " + window.className).find("com.tessarel.app"), std::string::npos);
  EXPECT_TRUE(window.hasIcon) << "started in the bundle, the icon is found";

  auto record = start.entryRecord();
  // The space in the second argument shows that arguments are neither split nor joined on the way.
  EXPECT_EQ(record["arguments"], nlohmann::json({"x", "y z"}));
  EXPECT_EQ(record["number"], "1.50") << "numbers use '.' after start-up, even under a German locale";
  EXPECT_EQ(start.errorOutput(), "");
}

TEST(HostStart, StartedElsewhereItHasNoIconAndSaysNothing) {
  Start start(sandboxDir(), {}, "elsewhere");
  auto windows = start.windowsOnceStarted();
  ASSERT_EQ(windows.size(), 1u) << start.errorOutput();
  EXPECT_FALSE(windows.front().hasIcon);
  // An empty list also means that the program's own name is not counted among the arguments.
  EXPECT_EQ(start.entryRecord()["arguments"], nlohmann::json::array());
  EXPECT_EQ(start.errorOutput(), "");
}

TEST(HostStart, TwoStartsAreTwoProcessesWithAWindowEach) {
  // Both are running before either is examined, so a second start that handed over to the first
  // and quit would show up as a missing window.
  Start first(kBundle, {}, "first");
  Start second(kBundle, {}, "second");
  EXPECT_NE(first.pid(), second.pid());
  EXPECT_EQ(first.windowsOnceStarted().size(), 1u) << first.errorOutput();
  EXPECT_EQ(second.windowsOnceStarted().size(), 1u) << second.errorOutput();
}

TEST(HostStart, StartsWithoutGlAndHandsOnTheEnvironmentItWasStartedWith) {
  Start start(kBundle, {}, "no-gl");
  ASSERT_EQ(start.windowsOnceStarted().size(), 1u) << start.errorOutput();
  EXPECT_FALSE(start.maps("libGL") || start.maps("libEGL")) << "nothing of the first screens draws with GL";
  EXPECT_TRUE(start.entryRecord()["gdkGl"].is_null())
      << "what the application starts inherits no GL choice of the host";
  EXPECT_EQ(start.errorOutput(), "");
}

TEST(HostStart, TheFirstScreenLoadsNoneOfTheLibrariesOnlyLaterScreensUse) {
  Start start(kBundle, {}, "later-libraries");
  ASSERT_EQ(start.windowsOnceStarted().size(), 1u) << start.errorOutput();
  // Names ending in .so match that library alone, while a bare one such as libpoppler also covers
  // others that begin with it.
  for (const char* library : {"libcrypto.so", "libzip.so", "libpoppler", "libwebkit2gtk", "libmpv", "libpulse"}) {
    EXPECT_FALSE(start.maps(library)) << library;
  }
}

TEST(HostStart, AGlChoiceOfTheUserIsKept) {
  // Counterpart to the test without GL: the value passed here is set after the launcher's own
  // removal of GDK_GL and has to arrive unchanged.
  Start start(kBundle, {}, "user-gl", {{"GDK_GL", "legacy"}});
  ASSERT_EQ(start.windowsOnceStarted().size(), 1u) << start.errorOutput();
  EXPECT_EQ(start.entryRecord()["gdkGl"], "legacy");
}

}  // namespace
}  // namespace tessarel::test
