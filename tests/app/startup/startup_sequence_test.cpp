/*
 * Starts the application through StartupSequence in a real GTK window, against a fake backend,
 * fake identity service and fake library openers. StartupTest supplies the options and an empty
 * host view, into which start-up mounts the root view on a provider container. Most order checks
 * read the log, since the steps leave their lines there. BackendSwitchTest adds a probe provider
 * that numbers the containers and notes their mounting and disposal. Clients and options have to
 * be in place before the sequence runs, and the loop has to turn afterwards for the work that
 * follows the first frame.
 */
#include "app/startup/startup_sequence.h"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/core/auth_controller.h"
#include "app/core/backend_environment_runtime_switcher.h"
#include "app/core/cloud_clients.h"
#include "app/core/package_info.h"
#include "app/routes/route_table.h"
#include "app/startup/tessarel_app.h"
#include "platform/boxes/box_home.h"
#include "platform/identity/credential_store.h"
#include "platform/media/audio_playback_backend.h"
#include "platform/pdf/pdf_engine.h"
#include "platform/prefs/preferences.h"
#include "platform/state/global_provider_container.h"
#include "platform/state/provider.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/logging/app_logging_service.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/services/brand_logos/rest_brand_logo_service.h"
#include "shared/src/storage/file_cache_service.h"
#include "shared/src/widgets/brand_logos_notifier.h"
#include "tests/app/core/session_test_env.h"
#include "tests/shared/src/files/log_records.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"
#include "tests/support/sandbox.h"
#include "tests/support/shared_state_reset.h"

namespace tessarel::test {
namespace {

// Each test starts the application afresh, and start-up sets the key-value store's home once.
const bool kBoxHomeForgotten = resetAfterEachTest(&platform::BoxHome::forget);

// A loader and a library opener that find only the named libmpv files, recording what they were asked.
struct FakeLibraries {
  // The names that can be loaded; every other name gets null, as from a failed dlopen.
  std::vector<std::string> present;
  std::vector<std::pair<std::string, int>> preloads;
  std::vector<std::string> opens;
  // Its address serves as the handle of every library found, so a test can recognise it; the value
  // is not used.
  int handle = 0;

  void* find(const std::string& file) {
    return std::find(present.begin(), present.end(), file) != present.end() ? &handle : nullptr;
  }
};

// Start-up in a real window under Xvfb, with the sandbox's HOME and XDG directories, against the fakes.
class StartupTest : public FakeDeploymentTest {
 protected:
  // The window is shown with an empty view, so mounted() is null until start-up puts a root view
  // there.
  StartupTest() {
    identity_.addUser(kUserEmail, kUserPassword, {{"email", kUserEmail}});
    CloudClients::install(makeClients());
    window_.add(view_);
    window_.set_default_size(640, 480);
    window_.show_all();
  }

  // Removes the installed clients, so the next test does not inherit ones built on this fixture's
  // fakes.
  ~StartupTest() override { CloudClients::install(nullptr); }

  // The callbacks capture the fixture and read its members when called, so a test may still change
  // `libraries_` first, but the options must not outlive the fixture.
  StartupOptions options() {
    StartupOptions options;
    options.view = GTK_CONTAINER(view_.gobj());
    // The pair follows dlopen and dlerror: the first function loads by name and flags, the second
    // gives the text of the failure.
    options.loader = {[this](const char* file, int flags) -> void* {
                        libraries_.preloads.emplace_back(file, flags);
                        return libraries_.find(file);
                      },
                      []() -> const char* { return "not found"; }};
    // Recorded apart from the preloads, so the tests can tell the early load with its flags from
    // the opening itself.
    options.openAudioLibrary = [this](const std::string& file) -> void* {
      libraries_.opens.push_back(file);
      return libraries_.find(file);
    };
    options.documentsDirectory = [this] { return documents_; };
    return options;
  }

  // Compares whole lines, level included, as in "info Application initializing".
  [[nodiscard]] static bool logged(const std::string& line) {
    const std::vector<std::string> lines = logLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  [[nodiscard]] Gtk::Widget* mounted() { return view_.get_child(); }

  // Members are initialised in the order of their declaration, so this one has to stay above the
  // widgets.
  bool gtk_ = ensureGtk();  // before the first widget
  // Only the versioned name exists by default, so a search that asks for "libmpv.so" first has to
  // go on to its next name.
  FakeLibraries libraries_{{"libmpv.so.2"}};
  std::filesystem::path documents_ = sandboxDir() / "Documents";
  Gtk::Window window_;
  Gtk::EventBox view_;
};

// The lines of `lines` that are in `wanted`, in their order.
std::vector<std::string> onlyThese(const std::vector<std::string>& lines, const std::vector<std::string>& wanted) {
  std::vector<std::string> kept;
  for (const std::string& line : lines) {
    // A line logged twice is kept twice, so comparing the result with `wanted` finds a repeated
    // step as well as a misplaced one.
    if (std::find(wanted.begin(), wanted.end(), line) != wanted.end()) kept.push_back(line);
  }
  return kept;
}

TEST_F(StartupTest, RunsEveryStepInOrderAndWiresTheSessionOnlyAfterTheFirstFrame) {
  runUntilComplete(StartupSequence::run(options()), 20s);

  const std::vector<std::string> steps = {
      "info [Startup] goRestUrl=" + backend_.baseUrl() + " isProduction=true isTest=false backendOverride=default",
      "info Identity and storage clients configured successfully", "info Application initializing",
      "info Application initialized successfully"};
  ASSERT_NE(mounted(), nullptr);
  EXPECT_EQ(mounted()->get_name(), "app_root");
  // Has to be checked before the loop turns again, since the wait below is what lets the frame be
  // drawn and the wiring begin.
  EXPECT_FALSE(logged(steps[2])) << "the session was wired before the root view was drawn";

  ASSERT_TRUE(runLoopUntil([&] { return logged(steps[3]); }, 20s));
  EXPECT_EQ(onlyThese(logLines(), steps), steps);
  // The cache opens beside the session's wiring with no fixed order between them, so it has its
  // own wait and is not among `steps`.
  ASSERT_TRUE(runLoopUntil([&] { return logged("info [FileCacheService] initialized OK, 0 files cached (0 bytes)"); }));
  EXPECT_EQ(platform::BoxHome::store().directory(), documents_);
  EXPECT_TRUE(platform::PdfEngine::isInitialised());
  EXPECT_TRUE(FileCacheService::isEnabled());
  EXPECT_TRUE(std::filesystem::exists(documents_ / "s3_file_cache.sqlite"));
  EXPECT_EQ(AppLoggingService::instance().appVersion(), PackageInfo::version());
  // Even the oldest record still buffered carries the version, not only those logged after
  // start-up.
  EXPECT_EQ(AppLoggingService::instance().bufferedRecords().front()["app_version"], PackageInfo::version());
  ASSERT_NE(StartupSequence::root(), nullptr);
  // Code that reaches for the global container must get the very one the mounted root view uses.
  EXPECT_EQ(platform::globalProviderContainer(), StartupSequence::root()->mountedContainer());
  EXPECT_TRUE(BackendEnvironmentRuntimeSwitcher::isRegistered());
  EXPECT_EQ(StartupSequence::root()->mountedContainer()->read(authRouterProvider)->current()->location(), "/login");
  EXPECT_NE(std::dynamic_pointer_cast<RestBrandLogoService>(
                StartupSequence::root()->mountedContainer()->read(brandLogoServiceProvider)),
            nullptr)
      << "new reports get the default brand logo only through the application's brand-logo service";
}

TEST_F(StartupTest, LibmpvIsPreloadedAndOpenedWhenSomethingFirstPlaysNotOnTheWayToTheFirstScreen) {
  runUntilComplete(StartupSequence::run(options()), 20s);
  ASSERT_NE(mounted(), nullptr);
  EXPECT_TRUE(libraries_.preloads.empty());
  EXPECT_TRUE(libraries_.opens.empty());

  // The first request for the library does both the preload and the opening, and returns the
  // handle the opener gave.
  EXPECT_EQ(platform::AudioPlaybackBackend::requireLibrary(), &libraries_.handle);
  EXPECT_TRUE(logged("info Pre-loaded libmpv.so.2 with RTLD_DEEPBIND for audio playback"));
  // With nothing to find, three names are tried, as the next test shows. Two here means that the
  // search stopped at its first hit.
  EXPECT_EQ(libraries_.preloads.size(), 2u);
  EXPECT_EQ(libraries_.opens, (std::vector<std::string>{"libmpv.so", "libmpv.so.2"}));
  EXPECT_TRUE(platform::AudioPlaybackBackend::isAvailable());
  // Asking for availability afterwards uses the library already opened.
  EXPECT_EQ(libraries_.opens.size(), 2u) << "opened once";
}

TEST_F(StartupTest, WithoutLibmpvTheWindowStillGetsItsRootAndPlaybackSaysWhyItIsUnavailable) {
  libraries_.present.clear();
  runUntilComplete(StartupSequence::run(options()), 20s);

  ASSERT_NE(mounted(), nullptr);
  EXPECT_EQ(mounted()->get_name(), "app_root");
  EXPECT_THROW((void)platform::AudioPlaybackBackend::requireLibrary(), platform::AudioPlaybackUnavailable);
  EXPECT_EQ(libraries_.preloads.size(), 3u);
  EXPECT_EQ(test::matchingLogRecords({.level = "warn", .holds = {"libmpv", "RTLD_DEEPBIND"}}).size(), 1u);
  // The failure is remembered: the second request throws again, but the preload count stays at 3.
  EXPECT_THROW((void)platform::AudioPlaybackBackend::requireLibrary(), platform::AudioPlaybackUnavailable);
  EXPECT_EQ(libraries_.preloads.size(), 3u) << "tried once";
}

// A secret service that takes every call and answers none until the test lets it.
class SilentCredentialStore final : public platform::CredentialStore {
 public:
  // The completer kept in `reads` and the future returned belong together, so answerAll() can
  // resolve the call later.
  platform::Future<std::optional<std::string>> read(platform::CredentialKey key) override {
    ++calls;
    platform::Completer<std::optional<std::string>> completer;
    reads.push_back(completer);
    return completer.future();
  }
  // Writes and removals finish at once; only reads are held back.
  platform::Future<void> write(platform::CredentialKey, std::string) override {
    return platform::Future<void>::ready();
  }
  platform::Future<void> remove(platform::CredentialKey) override { return platform::Future<void>::ready(); }

  // Every open read is answered with "nothing stored". The list is then emptied, so that no
  // completer is completed twice.
  void answerAll() {
    for (auto& completer : reads) completer.complete(std::nullopt);
    reads.clear();
  }

  // Counts reads alone.
  int calls = 0;
  std::vector<platform::Completer<std::optional<std::string>>> reads;
};

TEST_F(StartupTest, ASecretServiceThatDoesNotAnswerHoldsUpNeitherTheRootViewNorTheSignInScreen) {
  auto store = std::make_shared<SilentCredentialStore>();
  // Replaces the clients installed by the fixture, and so has to come before start-up. The factory
  // shares `store` with the test, which keeps control of its answers.
  CloudClients::install(
      CloudClients::create({.storeFactory = [store] { return store; }, .launcher = {}, .configText = {}}));
  platform::Future<void> starting = StartupSequence::run(options());
  ASSERT_TRUE(runLoopUntil([&] { return starting.isReady(); }, 5s)) << "start-up waited for the secret service";
  starting.get();
  // The screen must be mapped and still show its loading state: it is up although the stored
  // session is not yet known.
  ASSERT_TRUE(runLoopUntil(
      [&] {
        Gtk::Widget* screen = findWidgetByName(window_, "login_screen");
        return screen && screen->get_mapped() && findWidgetByName(window_, "authenticator_loading");
      },
      5s));
  EXPECT_GE(store->calls, 1) << "the store repair is asked";

  // Once the service answers, the stored session is looked for after the repair and the sign-in form shows.
  ASSERT_TRUE(runLoopUntil(
      [&] {
        // Answered anew on each turn, because one answer leads to the next read. A single call
        // would leave the later read open.
        store->answerAll();
        return findWidgetByName(window_, "sign_in_form") != nullptr;
      },
      20s));
  EXPECT_GE(store->calls, 2);
  store->answerAll();
}

TEST_F(StartupTest, AnErrorEscapingAStepGoesToTheCrashHooksAndNoRootViewIsMounted) {
  // A directory where the preferences file belongs: the backend override cannot be read.
  std::filesystem::create_directories(platform::Preferences::defaultPath());
  // Unlike run(), main() gives the test no future to wait for, so the error is followed through
  // the log.
  StartupSequence::main(options());

  ASSERT_TRUE(runLoopUntil(
      [&] {
        const std::vector<std::string> lines = logLines();
        return std::any_of(lines.begin(), lines.end(),
                           [](const std::string& line) { return line.starts_with("critical Uncaught zone error: "); });
      },
      20s));
  // One more round of events gives a late mount the chance to appear before its absence is
  // checked.
  pumpEvents();
  EXPECT_EQ(mounted(), nullptr);
  EXPECT_EQ(StartupSequence::root()->containerCount(), 0u);
  const std::vector<std::string> lines = logLines();
  // The [Startup] line states the backend override, which could not be read here, so it must be
  // missing.
  EXPECT_FALSE(std::any_of(lines.begin(), lines.end(),
                           [](const std::string& line) { return line.find("[Startup]") != std::string::npos; }));
}

#ifdef FILE_CACHE_HOLDER
// FILE_CACHE_HOLDER is the path of a helper program that holds the cache of the given directory
// until its standard input is closed.
TEST_F(StartupTest, ASecondRunningInstanceStartsWithTheFileCacheDisabled) {
  std::filesystem::create_directories(documents_);
  const char* argv[] = {FILE_CACHE_HOLDER, documents_.c_str(), nullptr};
  GError* error = nullptr;
  GSubprocess* first = g_subprocess_newv(
      argv, static_cast<GSubprocessFlags>(G_SUBPROCESS_FLAGS_STDIN_PIPE | G_SUBPROCESS_FLAGS_STDOUT_PIPE), &error);
  ASSERT_NE(first, nullptr) << error->message;
  GDataInputStream* output = g_data_input_stream_new(g_subprocess_get_stdout_pipe(first));
  // This blocking read is the synchronisation: start-up may begin only once the helper has said
  // that the cache is its own.
  gchar* line = g_data_input_stream_read_line(output, nullptr, nullptr, nullptr);
  ASSERT_STREQ(line, "enabled");
  g_free(line);

  runUntilComplete(StartupSequence::run(options()), 20s);

  // The cache is opened beside the first screen, not before it.
  ASSERT_TRUE(runLoopUntil([] { return logged(std::string("warn ") + kFileCacheDisabledLog); }));
  // Not waited for, so it has to be in the log by the time the line above is.
  EXPECT_TRUE(logged(std::string("warn ") + kFileCacheLockedLog));
  EXPECT_FALSE(FileCacheService::isEnabled());
  ASSERT_NE(mounted(), nullptr);
  EXPECT_EQ(mounted()->get_name(), "app_root");

  // The end of its input tells the helper to finish; without it the wait below would not return.
  g_output_stream_close(g_subprocess_get_stdin_pipe(first), nullptr, nullptr);
  g_subprocess_wait(first, nullptr, nullptr);
  g_object_unref(output);
  g_object_unref(first);
}
#endif

// Records when root views are mounted and when their containers are disposed.
std::vector<std::string>& lifecycle() {
  static std::vector<std::string> events;
  return events;
}

// The number for the next container, from 0 in each test.
int& containersMade() {
  static int made = 0;
  return made;
}

// Counts the tests, so that an earlier test's last container, disposed once the next one starts, is not recorded.
int& testNumber() {
  static int number = 0;
  return number;
}

// Lives for the application, as its container does: a session's end (the switch signs the old tree out) is not its
// container's disposal.
inline const auto disposalProbeProvider = platform::Provider<int>("disposalProbeProvider", [](platform::Ref& ref) {
                                            // Runs at a container's first read of the probe. Later
                                            // reads in that container return the same number.
                                            const int number = containersMade()++;
                                            // The test's number is captured now and compared at
                                            // disposal: a container made in test 3 and disposed
                                            // when the counter stands at 4 leaves no entry.
                                            ref.onDispose([number, test = testNumber()] {
                                              if (test == testNumber()) {
                                                lifecycle().push_back("dispose " + std::to_string(number));
                                              }
                                            });
                                            return number;
                                          }).forApplication();

class BackendSwitchTest : public StartupTest {
 protected:
  BackendSwitchTest() {
    // Raising the number disowns the containers of earlier tests, whose late disposals then stay
    // out of the cleared list.
    ++testNumber();
    lifecycle().clear();
    containersMade() = 0;
  }
  StartupOptions switchingOptions() {
    StartupOptions switching = options();
    switching.makeRootView = [](platform::ProviderContainer& container) -> Gtk::Widget* {
      // This read is what gives the container its number and registers its disposal; without it
      // the switch would leave no trace in the list.
      lifecycle().push_back("mount " + std::to_string(container.read(disposalProbeProvider)));
      return Gtk::make_managed<TessarelApp>(container);
    };
    return switching;
  }
};

TEST_F(BackendSwitchTest, TheNewTreeMountsOnAFreshContainerBeforeTheOldOneIsDisposedAndFallsSilent) {
  backend_.respond("GET", "/go-api/users/by-email", 200, R"({"id":"user-1","email":"ada@example.com"})");
  backend_.respond("POST", "/go-api/account/activities", 200, R"({"id":"activity-1"})");
  backend_.respond("POST", "/go-api/logs/frontend", 200, "{}");
  runUntilComplete(StartupSequence::run(switchingOptions()), 20s);
  ASSERT_TRUE(runLoopUntil([&] { return logged(std::string("info ") + kAppInitializedLog); }, 20s));
  // Once the switch is done this pointer is only compared. The new container is made while the old
  // one lives, so the two addresses must differ.
  platform::ProviderContainer* first = StartupSequence::root()->mountedContainer();
  bool firstViewDestroyed = false;
  // The unary plus turns the lambda into a plain function pointer, which G_CALLBACK can cast.
  g_signal_connect(mounted()->gobj(), "destroy",
                   G_CALLBACK(+[](GtkWidget*, gpointer destroyed) { *static_cast<bool*>(destroyed) = true; }),
                   &firstViewDestroyed);

  // Signed in on the first container; the stored session is gone, so the new one starts signed out.
  runUntilComplete(CloudClients::instance().identity()->signIn(kUserEmail, kUserPassword));
  ASSERT_TRUE(runLoopUntil([&] { return AppLoggingService::instance().hasRelaySender(); }, 20s));
  // Holding the client keeps the object alive past its container, so the test can see that it was
  // closed.
  const std::shared_ptr<HttpClientWrapper> oldClient = runUntilComplete(first->future(httpClientProvider));
  runUntilComplete(store_->remove({FakeIdentityService::kUserPoolId, FakeIdentityService::kClientId}));

  runUntilComplete(BackendEnvironmentRuntimeSwitcher::run(), 20s);

  EXPECT_EQ(lifecycle(), (std::vector<std::string>{"mount 0", "mount 1", "dispose 0"}));
  EXPECT_EQ(StartupSequence::root()->containerCount(), 1u);
  EXPECT_NE(StartupSequence::root()->mountedContainer(), first);
  EXPECT_EQ(platform::globalProviderContainer(), StartupSequence::root()->mountedContainer());
  EXPECT_TRUE(firstViewDestroyed);
  ASSERT_NE(mounted(), nullptr);
  EXPECT_EQ(mounted()->get_name(), "app_root");
  EXPECT_FALSE(oldClient->hasPlatformClient());
  EXPECT_NE(StartupSequence::root()->mountedContainer()->read(brandLogoServiceProvider), nullptr);

  backend_.clearRequests();
  logInfo("after the switch");
  // Thirty seconds of virtual time let any timer left by the old tree fire, and the cleared
  // request list would show what it sent.
  clock_.advance(30s);
  pumpEvents();
  EXPECT_FALSE(AppLoggingService::instance().hasRelaySender());
  EXPECT_TRUE(backend_.requests().empty()) << backend_.requests().front().path;
}

TEST_F(BackendSwitchTest, TwoQuickSwitchesEndOnTheContainerOfTheLastOne) {
  runUntilComplete(StartupSequence::run(switchingOptions()), 20s);
  // Both switches are requested before the loop turns for either.
  platform::Future<void> firstSwitch = BackendEnvironmentRuntimeSwitcher::run();
  platform::Future<void> secondSwitch = BackendEnvironmentRuntimeSwitcher::run();
  runUntilComplete(firstSwitch, 20s);
  runUntilComplete(secondSwitch, 20s);

  // "dispose 0" stands before "mount 2", so the second switch begins after the first is complete
  // and replaces container 1.
  EXPECT_EQ(lifecycle(), (std::vector<std::string>{"mount 0", "mount 1", "dispose 0", "mount 2", "dispose 1"}));
  EXPECT_EQ(StartupSequence::root()->containerCount(), 1u);
  EXPECT_EQ(platform::globalProviderContainer(), StartupSequence::root()->mountedContainer());
  EXPECT_EQ(StartupSequence::root()->mountedContainer()->read(disposalProbeProvider), 2);
}

}  // namespace
}  // namespace tessarel::test
