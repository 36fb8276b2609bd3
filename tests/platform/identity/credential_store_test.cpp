#include <gtest/gtest.h>

#include <glib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/identity/cognito_client.h"
#include "platform/identity/cognito_error.h"
#include "platform/identity/credential_store.h"
#include "platform/identity/secret_credential_store.h"
#include "tests/platform/identity/identity_test_env.h"
#include "tests/support/run_loop.h"

namespace tessarel::test {
namespace {

using platform::CredentialKey;

constexpr const char* kInsideSessionVariable = "TESSAREL_TEST_SECRET_SERVICE_SESSION";

// One body for both stores: values are kept per pool and client, replaced, and removed.
void expectKeepsValuesPerPoolAndClient(platform::CredentialStore& store) {
  const CredentialKey key{"eu-central-1_PoolA", "client-a"};
  const CredentialKey otherClient{"eu-central-1_PoolA", "client-b"};
  const CredentialKey otherPool{"eu-central-1_PoolB", "client-a"};

  EXPECT_EQ(runUntilComplete(store.read(key)), std::nullopt);
  runUntilComplete(store.write(key, "first"));
  runUntilComplete(store.write(otherPool, "pool b"));
  EXPECT_EQ(runUntilComplete(store.read(key)), "first");
  EXPECT_EQ(runUntilComplete(store.read(otherClient)), std::nullopt);
  EXPECT_EQ(runUntilComplete(store.read(otherPool)), "pool b");

  runUntilComplete(store.write(key, "second"));
  EXPECT_EQ(runUntilComplete(store.read(key)), "second");
  runUntilComplete(store.remove(key));
  EXPECT_EQ(runUntilComplete(store.read(key)), std::nullopt);
  runUntilComplete(store.remove(key));
  EXPECT_EQ(runUntilComplete(store.read(otherPool)), "pool b");
  runUntilComplete(store.remove(otherPool));
}

TEST(MemoryCredentialStore, KeepsValuesPerPoolAndClient) {
  platform::MemoryCredentialStore store;
  expectKeepsValuesPerPoolAndClient(store);
}

TEST(SecretCredentialStore, FailsWithAStoreErrorWhenNoSecretServiceCanBeReached) {
  g_setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tessarel-test-bus", TRUE);
  platform::SecretCredentialStore store;
  EXPECT_THROW(runUntilComplete(store.read({"eu-central-1_PoolA", "client-a"})), platform::CredentialStoreError);
}

// Runs only inside the session that the test below sets up.
TEST(SecretCredentialStoreInsideASession, KeepsSessionsInTheKeyringAcrossClients) {
  if (std::getenv(kInsideSessionVariable) == nullptr) GTEST_SKIP() << "runs inside dbus-run-session only";
  auto store = std::make_shared<platform::SecretCredentialStore>();
  expectKeepsValuesPerPoolAndClient(*store);

  FakeBackend backend;
  FakeIdentityService service(backend);
  service.addUser("ada", "Correct-Horse-7");
  auto first = platform::CognitoClient::create(fakeIdentityConfig(service.baseUrl()), store, {});
  (void)runUntilComplete(first->signIn("ada", "Correct-Horse-7"), std::chrono::seconds(20));
  auto second = platform::CognitoClient::create(fakeIdentityConfig(service.baseUrl()), store, {});
  EXPECT_TRUE(runUntilComplete(second->restoreSession(), std::chrono::seconds(20)));
  EXPECT_EQ(runUntilComplete(second->getUser()).username, "ada");
  runUntilComplete(second->signOut(), std::chrono::seconds(20));
  EXPECT_EQ(runUntilComplete(store->read({FakeIdentityService::kUserPoolId, FakeIdentityService::kClientId})),
            std::nullopt);
}

// HOME and the XDG folders of one run of the keyring daemon, made fresh and removed with this object.
class PrivateKeyringFolders {
 public:
  PrivateKeyringFolders() {
    std::string templ = (std::filesystem::temp_directory_path() / "tessarel-keyring-XXXXXX").string();
    if (mkdtemp(templ.data()) == nullptr) throw std::runtime_error("cannot create the keyring folder");
    root_ = templ;
    for (const auto& [variable, path] : variables()) std::filesystem::create_directories(path);
    // A runtime folder is its owner's alone.
    std::filesystem::permissions(root_ / "runtime", std::filesystem::perms::owner_all);
  }
  ~PrivateKeyringFolders() {
    // A daemon still shutting down may hold a socket here; the sandbox removal at exit catches what is left.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  PrivateKeyringFolders(const PrivateKeyringFolders&) = delete;
  PrivateKeyringFolders& operator=(const PrivateKeyringFolders&) = delete;

  [[nodiscard]] std::vector<std::pair<const char*, std::filesystem::path>> variables() const {
    return {{"HOME", root_ / "home"},
            {"XDG_DATA_HOME", root_ / "data"},
            {"XDG_CONFIG_HOME", root_ / "config"},
            {"XDG_CACHE_HOME", root_ / "cache"},
            {"XDG_RUNTIME_DIR", root_ / "runtime"}};
  }

 private:
  std::filesystem::path root_;
};

// A private session bus with a fresh login keyring, unlocked with a test password, runs the test above. The
// daemon claims the secret service's bus name only after it has forked away; a store call before that would have
// the bus start a second daemon beside it, so the test waits for the name first.
TEST(SecretCredentialStore, WorksAgainstTheRealSecretServiceUnderDbusRunSession) {
  gchar* dbusRunSession = g_find_program_in_path("dbus-run-session");
  gchar* keyringDaemon = g_find_program_in_path("gnome-keyring-daemon");
  const bool available = dbusRunSession != nullptr && keyringDaemon != nullptr;
  g_free(dbusRunSession);
  g_free(keyringDaemon);
  if (!available) GTEST_SKIP() << "dbus-run-session or gnome-keyring-daemon is not installed (scripts/deps.txt)";

  // The keyring daemon keeps its keyrings under XDG_DATA_HOME and its control socket under XDG_RUNTIME_DIR: both
  // go in a folder of this run alone, so parallel runs never meet each other's keyring or the developer's own.
  const PrivateKeyringFolders folders;
  gchar* self = g_file_read_link("/proc/self/exe", nullptr);
  const std::string script =
      "printf %s \"$0\" | gnome-keyring-daemon --unlock --components=secrets >/dev/null || exit 90; "
      "gdbus wait --session --timeout 60 org.freedesktop.secrets || exit 91; "
      "exec \"$1\" --gtest_filter=SecretCredentialStoreInsideASession.*";
  const gchar* argv[] = {"timeout", "90",           "dbus-run-session",      "--", "sh",
                         "-c",      script.c_str(), "test-keyring-password", self, nullptr};
  gchar** environment = g_get_environ();
  environment = g_environ_setenv(environment, kInsideSessionVariable, "1", TRUE);
  environment = g_environ_unsetenv(environment, "DBUS_SESSION_BUS_ADDRESS");
  for (const auto& [variable, path] : folders.variables()) {
    environment = g_environ_setenv(environment, variable, path.c_str(), TRUE);
  }
  gchar* output = nullptr;
  gchar* errors = nullptr;
  gint status = 0;
  GError* error = nullptr;
  const gboolean spawned = g_spawn_sync(nullptr, const_cast<gchar**>(argv), environment, G_SPAWN_SEARCH_PATH, nullptr,
                                        nullptr, &output, &errors, &status, &error);
  g_strfreev(environment);
  g_free(self);
  ASSERT_TRUE(spawned) << (error != nullptr ? error->message : "");
  const std::string out = output != nullptr ? output : "";
  const std::string err = errors != nullptr ? errors : "";
  g_free(output);
  g_free(errors);
  ASSERT_NE(WEXITSTATUS(status), 90) << "gnome-keyring-daemon could not unlock a fresh keyring:\n" << err;
  ASSERT_NE(WEXITSTATUS(status), 91) << "gnome-keyring-daemon never offered the secret service:\n" << err;
  EXPECT_TRUE(g_spawn_check_wait_status(status, nullptr)) << out << err;
  EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out << err;
}

}  // namespace
}  // namespace tessarel::test
