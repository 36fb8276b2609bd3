// The sign-in end to end, as scripts/run pairs them: the development backend's own process and the application's
// start-up in a real window, its sessions kept in the desktop secret service of a private session bus with a fresh
// keyring. The parent test starts the backend and runs each phase of the application in a process of its own inside
// dbus-run-session, on the same HOME, so that the keyring and the backend outlive a restart of the application.

#include <glib.h>
#include <gtest/gtest.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "app/core/auth_controller.h"
#include "app/core/cloud_clients.h"
#include "app/router/auth_router.h"
#include "app/startup/startup_sequence.h"
#include "platform/identity/cognito_client.h"
#include "platform/identity/secret_credential_store.h"
#include "platform/router/location.h"
#include "platform/state/global_provider_container.h"
#include "platform/state/provider_container.h"
#include "shared/src/config/deployment_file.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel::test {
namespace {

using namespace std::chrono_literals;

// Splits this program into two roles: with the variable set only the application phases run,
// without it only the parent test does. That keeps the parent from starting itself again inside a
// phase.
constexpr const char* kPhaseVariable = "TESSAREL_E2E_PHASE";

// One phase of the application: its start-up in a window, driven by widget names.
class ApplicationPhase : public testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv(kPhaseVariable) == nullptr) GTEST_SKIP() << "runs inside the end-to-end test's session only";
    TESSAREL_REQUIRE_DISPLAY();
    // As the entry point does before anything talks to a backend.
    loadDeploymentFileFromEnvironment();
    window_ = std::make_unique<Gtk::Window>();
    view_ = Gtk::make_managed<Gtk::Box>();
    window_->set_default_size(1280, 900);
    window_->add(*view_);
    window_->show_all();
    platform::Future<void> starting = StartupSequence::run(StartupOptions{.view = GTK_CONTAINER(view_->gobj())});
    // The start-up is polled, as it needs this thread's loop to run; the result is taken only once
    // it is ready.
    ASSERT_TRUE(pollUntil([&] { return starting.isReady(); }, 30s));
    starting.get();
  }

  [[nodiscard]] std::string location() {
    const std::optional<platform::Navigator> navigator = rootNavigatorContext();
    // Before the router exists the location is empty, so a polled comparison is simply false and
    // the wait goes on.
    return navigator ? platform::Location::parse(navigator->location()).path : "";
  }
  [[nodiscard]] Gtk::Widget* find(const std::string& name) { return findWidgetByName(*window_, name); }
  // A widget can be in the tree without being on screen, so being found is not enough here.
  [[nodiscard]] bool shown(const std::string& name) {
    Gtk::Widget* widget = find(name);
    return widget && widget->get_mapped();
  }
  [[nodiscard]] bool waitFor(const std::function<bool()>& condition) { return pollUntil(condition, 30s); }

  // Needs the account in the environment, where the parent's runPhase puts it. The fields are
  // filled only after the form is mapped.
  void signIn() {
    ASSERT_TRUE(waitFor([&] { return shown("sign_in_form"); }));
    dynamic_cast<Gtk::Entry*>(find("sign_in_username"))->set_text(std::getenv("TESSAREL_E2E_EMAIL"));
    dynamic_cast<Gtk::Entry*>(find("sign_in_password"))->set_text(std::getenv("TESSAREL_E2E_PASSWORD"));
    dynamic_cast<Gtk::Button*>(find("sign_in_button"))->clicked();
    // Both the route and the screen are awaited, since a changed location alone does not show that
    // the screen was built.
    ASSERT_TRUE(waitFor([&] { return location() == "/dashboard" && find("DashboardScreen") != nullptr; }))
        << "at " << location() << ", sign-in error: " << errorText();
  }

  // Describes the state for a failed sign-in: the form's error text, the controller's state and
  // which waiting view is up. An error is looked at before loading, so a state that has both reads
  // as the error.
  [[nodiscard]] std::string errorText() {
    auto* label = dynamic_cast<Gtk::Label*>(find("sign_in_error_text"));
    const auto& state = platform::globalProviderContainer()->read(authControllerProvider);
    return (label ? std::string(label->get_text()) : "none") + "; auth " +
           (state.hasError()    ? state.error()->message()
            : state.isLoading() ? "loading"
                                : "data") +
           (find("login_loading") ? " (loading view)" : "") + (find("login_welcome") ? " (welcome view)" : "");
  }

  // As the account menu does: the identity client first, then the controller's clean-up.
  void signOut() {
    platform::Future<void> identity = CloudClients::instance().identity()->signOut();
    ASSERT_TRUE(pollUntil([&] { return identity.isReady(); }, 20s));
    platform::Future<void> local = platform::globalProviderContainer()->notifier(authControllerProvider).signOut();
    ASSERT_TRUE(pollUntil([&] { return local.isReady(); }, 20s));
  }

  std::unique_ptr<Gtk::Window> window_;
  // Managed by the window it is added to, so it must not be deleted here.
  Gtk::Box* view_ = nullptr;
};

// Signs in twice on purpose: the second time shows that signing out left a usable form, and it
// leaves the stored session that the next phase starts from.
TEST_F(ApplicationPhase, SignIn) {
  signIn();
  signOut();
  ASSERT_TRUE(waitFor([&] { return location() == "/login" && shown("sign_in_form"); })) << "at " << location();
  signIn();
}

TEST_F(ApplicationPhase, RestartWithAStoredSession) {
  ASSERT_TRUE(waitFor([&] { return location() == "/dashboard" && find("DashboardScreen") != nullptr; }))
      << "at " << location();
  // The stored session must lead straight to the dashboard, without the form.
  EXPECT_EQ(find("sign_in_form"), nullptr);

  // Revokes the stored refresh token at the service while the keyring keeps it, as another device's sign-out would.
  const platform::CognitoConfig config = CloudClients::instance().identity()->config();
  const platform::CredentialKey key{config.userPoolId, config.clientId};
  platform::SecretCredentialStore keyring;
  platform::Future<std::optional<std::string>> reading = keyring.read(key);
  ASSERT_TRUE(pollUntil([&] { return reading.isReady(); }, 20s));
  ASSERT_TRUE(reading.get().has_value());
  // The second client works on a copy in memory, so clearing its store on sign-out leaves the
  // keyring entry in place for the next phase to find.
  auto copy = std::make_shared<platform::MemoryCredentialStore>();
  platform::Future<void> writing = copy->write(key, *reading.get());
  ASSERT_TRUE(pollUntil([&] { return writing.isReady(); }, 5s));
  auto other = platform::CognitoClient::create(config, copy, {});
  // The new client has no session until it restores one from the copy; only then does signing out
  // have a token to revoke.
  platform::Future<bool> restoring = other->restoreSession();
  ASSERT_TRUE(pollUntil([&] { return restoring.isReady(); }, 20s));
  platform::Future<void> revoking = other->signOut();
  ASSERT_TRUE(pollUntil([&] { return revoking.isReady(); }, 20s));
}

TEST_F(ApplicationPhase, RestartWithARevokedSession) {
  ASSERT_TRUE(waitFor([&] { return shown("sign_in_form"); })) << "at " << location();
  (void)pollUntil([] { return false; }, 2s);
  // The two seconds of running loop just before give a late redirect or toast time to appear, so
  // these checks cover a settled screen and not only its first moment.
  EXPECT_EQ(location(), "/login");
  EXPECT_TRUE(shown("sign_in_form"));
  EXPECT_EQ(find("toast_text"), nullptr);
}

// The backend process and the phases above, in order, on one HOME and one keyring.
class SignInEndToEnd : public testing::Test {
 protected:
  // A skip leaves before the backend is started, so backendPid_ stays -1 and TearDown has nothing
  // to stop.
  void SetUp() override {
    if (std::getenv(kPhaseVariable) != nullptr) GTEST_SKIP() << "a phase runs alone";
    for (const char* program : {"dbus-run-session", "gnome-keyring-daemon"}) {
      gchar* found = g_find_program_in_path(program);
      if (!found) GTEST_SKIP() << program << " is not installed (scripts/deps.txt)";
      g_free(found);
    }
    TESSAREL_REQUIRE_DISPLAY();
    startBackend();
  }

  void TearDown() override {
    if (backendPid_ > 0) {
      kill(backendPid_, SIGTERM);
      // Waiting after the signal reaps the child, so no backend process outlives the test.
      waitpid(backendPid_, nullptr, 0);
    }
  }

  void startBackend() {
    const std::string backend = std::string(TESSAREL_BUILD_DIR) + "/bin/tessarel-dev-backend";
    const std::string ready = std::string(g_get_tmp_dir()) + "/ready.json";
    backendPid_ = fork();
    if (backendPid_ == 0) {
      // The child's standard output becomes the file the parent polls, so the backend's first line
      // arrives there. A failure leaves through _exit, which skips the exit handlers and buffers
      // inherited from the test program.
      if (!std::freopen(ready.c_str(), "w", stdout)) _exit(127);
      execl(backend.c_str(), backend.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    ASSERT_GT(backendPid_, 0);
    Json line;
    ASSERT_TRUE(pollUntil(
        [&] {
          std::ifstream file(ready);
          std::string text;
          // The file may be absent, empty or half written at this point. Parsing without
          // exceptions turns a partial line into a discarded value, and the poll tries again.
          if (!std::getline(file, text) || text.empty()) return false;
          line = Json::parse(text, nullptr, false);
          return !line.is_discarded();
        },
        60s))
        << "the development backend did not get ready";
    deployment_ = std::string(g_get_tmp_dir()) + "/deployment.json";
    // The phases get this file's path through TESSAREL_DEPLOYMENT; the unnamed stream closes it
    // before the first phase can start.
    std::ofstream(deployment_) << line["deployment"].dump();
    email_ = line["demoAccount"]["email"].get<std::string>();
    password_ = line["demoAccount"]["password"].get<std::string>();
  }

  // Runs one phase in its own process inside a private session bus with the keyring unlocked.
  void runPhase(const std::string& phase) {
    // A phase is this same test program, started again with a filter for one test.
    gchar* self = g_file_read_link("/proc/self/exe", nullptr);
    // In the shell, $0 is the keyring password and $1 this program, the two arguments after the
    // script. printf adds no newline that would become part of the password. Status 90 marks a
    // failed unlock, and exec makes the program's own status the shell's.
    const std::string script =
        "printf %s \"$0\" | gnome-keyring-daemon --unlock --components=secrets >/dev/null || exit 90; "
        "exec \"$1\" --gtest_filter=ApplicationPhase." +
        phase;
    const gchar* argv[] = {"timeout", "120",          "dbus-run-session",      "--", "sh",
                           "-c",      script.c_str(), "test-keyring-password", self, nullptr};
    gchar** environment = g_get_environ();
    // Setting a variable may move the array, so the returned pointer replaces the old one each
    // time.
    environment = g_environ_setenv(environment, kPhaseVariable, phase.c_str(), TRUE);
    environment = g_environ_setenv(environment, "TESSAREL_DEPLOYMENT", deployment_.c_str(), TRUE);
    environment = g_environ_setenv(environment, "TESSAREL_E2E_EMAIL", email_.c_str(), TRUE);
    environment = g_environ_setenv(environment, "TESSAREL_E2E_PASSWORD", password_.c_str(), TRUE);
    // Drops the desktop's own bus address, so that a phase depends on the private bus that
    // dbus-run-session provides.
    environment = g_environ_unsetenv(environment, "DBUS_SESSION_BUS_ADDRESS");
    gchar* output = nullptr;
    gint status = 0;
    GError* error = nullptr;
    // Blocks until the phase ends, at most about the 120 seconds that timeout allows. Only
    // standard output is captured; standard error goes to the parent's.
    const gboolean spawned = g_spawn_sync(nullptr, const_cast<gchar**>(argv), environment, G_SPAWN_SEARCH_PATH, nullptr,
                                          nullptr, &output, nullptr, &status, &error);
    g_strfreev(environment);
    g_free(self);
    ASSERT_TRUE(spawned) << (error ? error->message : "");
    const std::string out = output ? output : "";
    g_free(output);
    // Checked before the general status, so that a keyring problem is told apart from a failing
    // phase.
    ASSERT_NE(WEXITSTATUS(status), 90) << "gnome-keyring-daemon could not unlock a fresh keyring";
    EXPECT_TRUE(g_spawn_check_wait_status(status, nullptr)) << phase << "\n" << out;
    // A good exit status is not enough: a filter that matches nothing, or a skipped phase, also
    // exits with zero but reports 0 tests passed.
    EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << phase << "\n" << out;
  }

  pid_t backendPid_ = -1;
  std::string deployment_;
  std::string email_;
  std::string password_;
};

// The order is part of the test: the first phase stores a session, the second uses it and then
// revokes it at the service, and the third must find it refused.
TEST_F(SignInEndToEnd, TheDemoAccountSignsInAndOutThenARestartKeepsAValidSessionAndDropsARevokedOne) {
  runPhase("SignIn");
  runPhase("RestartWithAStoredSession");
  runPhase("RestartWithARevokedSession");
}

}  // namespace
}  // namespace tessarel::test
