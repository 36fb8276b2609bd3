/*
 * Runs the whole life of the cloud clients against fake identity and storage services: first
 * configuration, repair of the credential store's version entry, reconfiguration, and a full
 * sign-in and upload sequence. Each test builds its clients through the fixture, which points the
 * test environment's configuration at a local fake backend and uses a virtual clock. Stores that
 * hold back or fail their reads expose what waits for what. Results are judged by store contents,
 * by which library instance is current, and by log records written since the fixture was built.
 */
#include "app/core/cloud_clients.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/cloud_config.h"
#include "platform/async/clock.h"
#include "platform/identity/cognito_error.h"
#include "shared/src/config/config.h"
#include "shared/src/logging/app_logging_service.h"
#include "tests/platform/identity/identity_test_env.h"
#include "tests/shared/src/files/log_records.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/support/fake_backend.h"
#include "tests/support/fake_identity_service.h"
#include "tests/support/fake_object_store.h"
#include "tests/support/run_loop.h"

namespace tessarel::cloud_clients_test {
namespace {

using namespace std::chrono_literals;
using platform::CredentialKey;
using platform::credentialStoreVersionKey;
using test::FakeIdentityService;
using test::runUntilComplete;

constexpr std::int64_t kStart = 1767225600000;  // 2026-01-01T00:00:00Z
constexpr const char* kPassword = "Correct-Horse-7";
// Built from the same pool and client ids that fakeConfig writes into the configuration, so a
// session planted under this key belongs to the pool the clients are configured for.
const CredentialKey kSessionKey{FakeIdentityService::kUserPoolId, FakeIdentityService::kClientId};

// A memory store whose reads, while `holding`, wait until the test releases them one by one.
class HeldCredentialStore final : public platform::CredentialStore {
 public:
  // While holding, nothing is looked up yet: the key is queued with a copy of the completer. The
  // copy shares its state with the local one, so completing it later settles the future returned
  // here.
  platform::Future<std::optional<std::string>> read(CredentialKey key) override {
    if (!holding) return inner.read(std::move(key));
    platform::Completer<std::optional<std::string>> completer;
    held.push_back({completer, std::move(key)});
    return completer.future();
  }
  // Writes and removals pass straight through even while holding, so only reads can stall a test.
  platform::Future<void> write(CredentialKey key, std::string value) override {
    return inner.write(std::move(key), std::move(value));
  }
  platform::Future<void> remove(CredentialKey key) override { return inner.remove(std::move(key)); }

  // The queue must not be empty. The entry is copied out because pop_front destroys it, and it is
  // removed before the completion so that a waiter which reads again at once finds a consistent
  // queue. The lookup happens now, not when the read was made, so it sees writes and removals done
  // in between; an absent key gives nullopt.
  void releaseOne() {
    auto [completer, key] = held.front();
    held.pop_front();
    const auto found = inner.entries().find(key);
    completer.complete(found == inner.entries().end() ? std::nullopt : std::optional(found->second));
  }

  platform::MemoryCredentialStore inner;
  bool holding = false;
  std::deque<std::pair<platform::Completer<std::optional<std::string>>, CredentialKey>> held;
};

// A secret service that cannot be reached.
class UnreachableCredentialStore final : public platform::CredentialStore {
 public:
  platform::Future<std::optional<std::string>> read(CredentialKey) override {
    // The error travels in the future instead of being thrown by the call, so it surfaces where
    // the result is awaited. Writes and removals succeed, which leaves the read as the only source
    // of errors.
    return platform::Future<std::optional<std::string>>::failed(
        std::make_exception_ptr(platform::CredentialStoreError("Secret service: no session bus")));
  }
  platform::Future<void> write(CredentialKey, std::string) override { return platform::Future<void>::ready(); }
  platform::Future<void> remove(CredentialKey) override { return platform::Future<void>::ready(); }
};

// A client whose first reset fails, as a service container that cannot be closed.
class FailsToResetOnce final : public CloudClient {
 public:
  void configure(const Json&, CloudAuthProviders&) override {}
  void reset() override {
    if (failures++ == 0) throw std::runtime_error("the storage container did not close");
  }
  // Counts every reset, not just the failing one: the first call finds 0, raises it to 1 and
  // throws, and the second returns normally with 2.
  int failures = 0;
};

// The test environment's record, pointed at the fakes.
std::string fakeConfig(const std::string& baseUrl) {
  // Starting from the real record keeps everything not replaced below, such as the bucket name
  // that the upload test has to create in its fake store.
  Json config = Json::parse(baseConfig(ConfigEnvironment::test));
  Json& auth = config["auth"];
  auth["userPool"]["poolId"] = FakeIdentityService::kUserPoolId;
  auth["userPool"]["appClientId"] = FakeIdentityService::kClientId;
  auth["userPool"]["endpoint"] = baseUrl + "/";
  auth["identityPool"]["poolId"] = FakeIdentityService::kIdentityPoolId;
  auth["identityPool"]["endpoint"] = baseUrl + "/";
  auth["hostedSignIn"]["endpoint"] = baseUrl;
  config["storage"]["endpoint"] = baseUrl;
  // The fake backend has a single base URL, so the bucket has to go in the path instead of in the
  // host name.
  config["storage"]["pathStyle"] = true;
  return config.dump();
}

class CloudClientsTest : public testing::Test {
 protected:
  CloudClientsTest() {
    // Time moves only when a test advances it, so tokens expire exactly where a test wants them
    // to.
    clock.setAutoAdvance(false);
    test::LogCapture::install();
    test::useTelemetryInThisTest("1.0.0");
    // The logging service is shared by the whole process and its buffer may hold records of
    // earlier tests. This index marks where the current test's records begin, and the log helpers
    // below search from it.
    firstRecord = AppLoggingService::instance().bufferedRecords().size();
    identityService.addUser("ada", kPassword, {{"email", "ada@example.com"}});
  }

  // An empty configText stands for the configuration aimed at the fakes. The store factory returns
  // the same store each time, so what one library wrote is still there for the next after a
  // reconfiguration.
  std::shared_ptr<CloudClients> makeClients(std::shared_ptr<platform::CredentialStore> store,
                                            std::string configText = {}) {
    if (configText.empty()) configText = fakeConfig(backend.baseUrl());
    return CloudClients::create(
        {.storeFactory = [store] { return store; }, .launcher = {}, .configText = [configText] { return configText; }});
  }

  // The info lines this test logged, as what they report: a reconfiguration names the override and the REST URL
  // now in force, a first configuration neither.
  std::vector<std::string> infoKinds() const {
    std::vector<std::string> kinds;
    // "reconfigured" contains "configured", so this one search finds both kinds of line in the
    // order they were logged.
    for (const Json& record : test::matchingLogRecords({.level = "info", .holds = {"configured"}}, firstRecord)) {
      const std::string message = record["message"];
      // The REST URL is read when this helper is called, not when the line was logged, so the
      // kinds are right only while the override has not changed since. "default" is the name shown
      // when no override is set.
      kinds.push_back(message.find(Config::goRestUrl()) != std::string::npos &&
                              message.find("default") != std::string::npos
                          ? "reconfigured default"
                          : "configured");
    }
    return kinds;
  }

  // The messages this test logged at `level` ("info", "warn", "error").
  std::vector<std::string> logged(const std::string& level) const {
    std::vector<std::string> messages;
    const std::deque<Json>& records = AppLoggingService::instance().bufferedRecords();
    for (std::size_t i = firstRecord; i < records.size(); ++i) {
      if (records[i]["level"] == level) messages.push_back(records[i]["message"].get<std::string>());
    }
    return messages;
  }

  // Lets every coroutine that can go on do so.
  static void settle() {
    // Stops once the main context has nothing ready to dispatch. Work that waits for a held read
    // does not count, so a stalled coroutine doesn't keep this from returning.
    test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
  }

  // The order of these members matters: they are built from top to bottom and destroyed in
  // reverse. The scoped clock refers to the clock, and the identity service to the backend, so
  // each must be declared after what it uses.
  platform::VirtualClock clock{kStart};
  platform::ScopedClock scopedClock{clock};
  test::FakeBackend backend;
  FakeIdentityService identityService{backend};
  std::size_t firstRecord = 0;
};

struct VersionCase {
  // Nullopt means that no version entry is written at all, which differs from an entry holding an
  // empty string: the first is left alone, the second is cleared.
  std::optional<std::string> stored;
  bool kept;
};

TEST_F(CloudClientsTest, OnlyAVersionOtherThanV1OrNoneIsClearedWithOneWarning) {
  const VersionCase cases[] = {{std::nullopt, true}, {"v1", true}, {"none", true},
                               {"v2", false},        {"", false},  {"garbage\"", false}};
  for (const VersionCase& each : cases) {
    const std::string shown = each.stored.value_or("(missing)");
    auto store = std::make_shared<platform::MemoryCredentialStore>();
    runUntilComplete(store->write(kSessionKey, "stored-session"));
    if (each.stored) runUntilComplete(store->write(credentialStoreVersionKey(), *each.stored));
    // All cases run in one test and share its log, so the warnings of earlier cases are counted
    // and cut off below. Without that, the "garbage" case would also see the warnings for "v2" and
    // the empty string.
    const std::size_t warningsBefore = logged("warn").size();

    runUntilComplete(makeClients(store)->configureForCurrentEnvironment());

    const std::vector<std::string> warnings = logged("warn");
    const std::vector<std::string> mine(warnings.begin() + static_cast<std::ptrdiff_t>(warningsBefore), warnings.end());
    // Holds for kept and cleared versions alike: the repair touches the version entry and never
    // costs the user the stored session.
    EXPECT_EQ(store->entries().at(kSessionKey), "stored-session") << shown;
    if (each.kept) {
      EXPECT_EQ(store->entries().contains(credentialStoreVersionKey()), each.stored.has_value()) << shown;
      EXPECT_TRUE(mine.empty()) << shown;
    } else {
      EXPECT_FALSE(store->entries().contains(credentialStoreVersionKey())) << shown;
      // The stored value is logged in quotes and not escaped, so an empty version shows as a bare
      // pair of quotes and the last case ends in two quotes.
      EXPECT_EQ(mine, std::vector<std::string>{kCorruptStoreVersionLog + ("\"" + *each.stored + "\"")}) << shown;
    }
  }
}

TEST_F(CloudClientsTest, AnUnreadableStoreIsLoggedAndConfigurationGoesOn) {
  auto clients = makeClients(std::make_shared<UnreachableCredentialStore>());
  runUntilComplete(clients->configureForCurrentEnvironment());
  // Comparing the whole list also proves that the failed read is reported once and causes no
  // further error.
  EXPECT_EQ(logged("error"),
            std::vector<std::string>{std::string(kStoreVersionCheckFailedLog) + "Secret service: no session bus"});
  EXPECT_TRUE(clients->library()->isConfigured());
  EXPECT_EQ(infoKinds(), std::vector<std::string>{"configured"});
}

TEST_F(CloudClientsTest, ConfigurationWaitsForNoSecretServiceAndTheIdentityClientsStoreCallsWaitForTheRepair) {
  auto store = std::make_shared<HeldCredentialStore>();
  // Both entries go in before holding starts. "v9" is a version the repair has to clear, which
  // makes its effect visible further down.
  runUntilComplete(store->inner.write(credentialStoreVersionKey(), "v9"));
  runUntilComplete(store->inner.write(kSessionKey, "not-a-session"));
  store->holding = true;
  auto clients = makeClients(store);
  platform::Future<void> configuring = clients->configureForCurrentEnvironment();
  // Ready without running the loop, although the repair's read is still held: the first
  // configuration does not wait for the repair.
  EXPECT_TRUE(configuring.isReady());
  EXPECT_TRUE(clients->library()->isConfigured());
  ASSERT_EQ(store->held.size(), 1U) << "the repair reads the version";
  EXPECT_FALSE(clients->credentialStoreRepaired().isReady());

  platform::Future<bool> restoring = clients->identity()->restoreSession();
  settle();
  // A restore that did not wait would have queued a second read here. Settling first gives it
  // every chance to do so.
  EXPECT_EQ(store->held.size(), 1U) << "the identity client waits for the repair";
  store->releaseOne();
  runUntilComplete(clients->credentialStoreRepaired());
  EXPECT_FALSE(store->inner.entries().contains(credentialStoreVersionKey()));
  // The identity client's own reads arrive only now. They are released until none is left, since
  // answering one may lead to another.
  ASSERT_TRUE(test::runLoopUntil([&] { return !store->held.empty(); }));
  while (!store->held.empty()) store->releaseOne();
  // The planted text cannot be restored as a session, and the outcome is a plain false instead of
  // an exception.
  EXPECT_FALSE(runUntilComplete(restoring));
}

TEST_F(CloudClientsTest, AFailedConfigurationIsOnlyLoggedAndLeavesTheClientsUnconfigured) {
  auto clients = makeClients(std::make_shared<platform::MemoryCredentialStore>(), "{\"auth\": ");
  platform::Future<void> configuring = clients->configureForCurrentEnvironment();
  // The first configuration reports failure in the log only, unlike a reconfiguration, which
  // passes the exception on to its caller.
  EXPECT_NO_THROW(runUntilComplete(configuring));
  EXPECT_EQ(test::matchingLogRecords({.level = "error", .holds = {"The cloud configuration is not a JSON object."}},
                                     firstRecord)
                .size(),
            1u);
  EXPECT_THROW((void)clients->identity(), CloudNotConfiguredError);
  EXPECT_THROW((void)clients->storage(), CloudNotConfiguredError);
}

TEST_F(CloudClientsTest, ReconfigurationsRunOneAfterAnother) {
  auto store = std::make_shared<HeldCredentialStore>();
  auto clients = makeClients(store);
  runUntilComplete(clients->configureForCurrentEnvironment());
  // The old library and its identity client are kept alive here, so that the test can still ask
  // them for their state after they have been replaced.
  const auto first = clients->library();
  const auto firstAuth = first->client<CognitoAuthClient>();

  // Set only now, so the read of the first configuration went through and both reconfigurations
  // below stall on theirs.
  store->holding = true;
  platform::Future<void> switching = clients->reconfigureForCurrentEnvironment();
  platform::Future<void> switchingAgain = clients->reconfigureForCurrentEnvironment();
  settle();
  // The first has configured its new instance and waits for the repair of its store; the second has not begun.
  ASSERT_EQ(store->held.size(), 1U);
  const auto second = clients->library();
  EXPECT_NE(second, first);
  EXPECT_TRUE(second->isConfigured());
  // A reconfiguration is finished only when the store repair is, whereas the first configuration
  // returns without waiting for it.
  EXPECT_FALSE(switching.isReady());
  EXPECT_THROW((void)firstAuth->cognito(), CloudNotConfiguredError) << "the old clients were reset";

  store->releaseOne();
  runUntilComplete(switching);
  settle();
  // The count is 1 again because the first read was released and the second reconfiguration has
  // now made its own.
  ASSERT_EQ(store->held.size(), 1U) << "the second began once the first was done";
  const auto third = clients->library();
  EXPECT_NE(third, second);

  store->releaseOne();
  runUntilComplete(switchingAgain);
  EXPECT_TRUE(third->isConfigured());
  // One line for the first configuration, then a pair for each reconfiguration. Overlapping runs
  // would mix the pairs.
  EXPECT_EQ(infoKinds(), (std::vector<std::string>{"configured", "configured", "reconfigured default", "configured",
                                                   "reconfigured default"}));
}

TEST_F(CloudClientsTest, AFailedReconfigurationIsRethrownAndDoesNotBlockTheNext) {
  auto clients = makeClients(std::make_shared<platform::MemoryCredentialStore>());
  auto flaky = std::make_shared<FailsToResetOnce>();
  // Has to come before configuring, since a configured library accepts no more clients. The client
  // is added by hand to this library instance alone.
  clients->library()->addClients({flaky});
  runUntilComplete(clients->configureForCurrentEnvironment());
  const auto first = clients->library();

  // Both are requested before either is awaited, so the second is already waiting when the first
  // fails.
  platform::Future<void> failing = clients->reconfigureForCurrentEnvironment();
  platform::Future<void> next = clients->reconfigureForCurrentEnvironment();
  EXPECT_THROW(runUntilComplete(failing), std::runtime_error);
  runUntilComplete(next);

  // The client belongs only to the first library, so a second reset shows that the failed attempt
  // left that library in place and the next one reset it again before replacing it.
  EXPECT_EQ(flaky->failures, 2);
  EXPECT_NE(clients->library(), first);
  EXPECT_NO_THROW((void)clients->identity());
  // The error is logged once even though it is also rethrown to the caller.
  EXPECT_EQ(test::matchingLogRecords({.level = "error", .holds = {"the storage container did not close"}}, firstRecord)
                .size(),
            1u);
}

TEST_F(CloudClientsTest, NoPasswordCodeOrTokenReachesAnyLogLineOrTelemetryRecord) {
  test::FakeObjectStore objectStore{backend, "eu-central-1"};
  objectStore.createBucket("tessarel-content-nonprod");
  // Shorter than the 11 minutes the clock is advanced by below, so the session read after that has
  // to refresh the tokens and brings a second set of secrets into play.
  identityService.setTokenLifetime(10min);
  auto clients = makeClients(std::make_shared<platform::MemoryCredentialStore>());
  runUntilComplete(clients->configureForCurrentEnvironment());
  const std::shared_ptr<platform::CognitoClient> identity = clients->identity();

  // Sign-up and confirmation codes and a password reset travel too.
  runUntilComplete(identity->signUp({"grace", "Second-Horse-8", {{"email", "grace@example.com"}}, {}}));
  runUntilComplete(identity->confirmSignUp("grace", identityService.user("grace")->confirmationCode));
  runUntilComplete(identity->forgotPassword("grace"));
  runUntilComplete(identity->confirmForgotPassword("grace", identityService.user("grace")->resetCode, "Third-Horse-9"));

  const platform::AuthSession signedIn = runUntilComplete(identity->signIn("ada", kPassword));
  clock.advance(11min);
  const platform::AuthSession refreshed = runUntilComplete(identity->session());
  EXPECT_EQ(identityService.refreshCount(), 1U);
  EXPECT_NE(refreshed.accessToken, signedIn.accessToken);

  const platform::IdentityPoolCredentials issued = runUntilComplete(identity->awsCredentials());
  // The fake store is told the credentials that the pool has just issued, so the upload exercises
  // the real path from session to signed request.
  objectStore.addCredentials({issued.accessKeyId, issued.secretKey, issued.sessionToken, issued.expiresAtMillis});
  const auto storage = clients->storage();
  runUntilComplete(storage->s3().putObject(storage->bucket(), "uploads/a.txt", platform::Bytes{'a'}, "text/plain"));
  EXPECT_EQ(objectStore.object(storage->bucket(), "uploads/a.txt")->body, "a") << "signed with the pool's credentials";

  runUntilComplete(identity->signOut());
  // A rejected password must stay out of error messages too, so the failing path belongs to the
  // sequence.
  EXPECT_THROW(runUntilComplete(identity->signIn("ada", "Wrong-Horse-0")), platform::CognitoError);
  runUntilComplete(clients->reconfigureForCurrentEnvironment());

  // Collected after the last step, so that codes, tokens and credentials issued anywhere in the
  // sequence are included.
  std::vector<std::string> secrets = identityService.issuedSecrets();
  for (const char* password : {kPassword, "Wrong-Horse-0", "Second-Horse-8", "Third-Horse-9"}) {
    secrets.emplace_back(password);
  }
  // This and the two checks after it guard against an empty pass: with no secrets, no records or
  // no captured lines, the search below would succeed without having looked at anything.
  ASSERT_GT(secrets.size(), 10U);
  std::vector<std::string> records;
  // Takes the whole buffer instead of starting at firstRecord, and dumps complete records so that
  // fields other than the message are searched too.
  for (const Json& record : AppLoggingService::instance().bufferedRecords()) records.push_back(record.dump());
  ASSERT_GE(logged("info").size(), 3U) << "the sequence was logged";
  ASSERT_TRUE(
      std::any_of(test::LogCapture::lines().begin(), test::LogCapture::lines().end(),
                  [](const std::string& line) { return line.find("GetCredentialsForIdentity") != std::string::npos; }))
      << "the identity client's own lines were captured";
  for (const std::string& secret : secrets) {
    for (const std::string& record : records) EXPECT_EQ(record.find(secret), std::string::npos) << record;
    for (const std::string& line : test::LogCapture::lines()) EXPECT_EQ(line.find(secret), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace tessarel::cloud_clients_test
