#pragma once

// The session against the fake identity service and the fake backend on loopback, in virtual time: deployment
// settings that point every environment at them, the application's cloud clients on a memory credential store, the
// provider seam of the sign-in controller, a root container that is also the global one, and telemetry on, so that
// the log lines can be read.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/auth_controller.h"
#include "app/core/auth_controller_provider_seam.h"
#include "app/core/cloud_clients.h"
#include "platform/async/clock.h"
#include "platform/identity/credential_store.h"
#include "platform/state/global_provider_container.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/auth_controller_seam.h"
#include "shared/src/config/deployment_settings.h"
#include "shared/src/logging/app_logging_service.h"
#include "tests/shared/src/files/log_records.h"
#include "tests/support/fake_backend.h"
#include "tests/support/fake_identity_service.h"
#include "tests/support/run_loop.h"

namespace tessarel::test {

inline constexpr std::int64_t kSessionStart = 1767225600000;  // 2026-01-01T00:00:00Z
inline constexpr const char* kUserEmail = "ada@example.com";
inline constexpr const char* kUserPassword = "Correct-Horse-7";

// Settings of a deployment on the fakes; the storage endpoint is the REST backend, which no test here reaches.
inline DeploymentSettings fakeDeployment(const std::string& restUrl, const std::string& identityUrl) {
  DeploymentSettings settings;
  settings.restUrl = restUrl;
  settings.webAppUrl = restUrl;
  settings.bucket = "images";
  settings.dataBucket = "data";
  settings.region = "eu-central-1";
  settings.identityPoolId = FakeIdentityService::kIdentityPoolId;
  settings.userPoolId = FakeIdentityService::kUserPoolId;
  settings.appClientId = FakeIdentityService::kClientId;
  settings.hostedSignInDomain = "127.0.0.1";
  settings.hostedSignInRedirectPort = 48001;
  settings.userPoolEndpoint = identityUrl + "/";
  settings.identityPoolEndpoint = identityUrl + "/";
  settings.hostedSignInEndpoint = identityUrl;
  settings.storageEndpoint = restUrl;
  return settings;
}

// The fakes a test deployment points at, in virtual time: while the test runs every environment uses them.
class FakeDeploymentTest : public testing::Test {
 protected:
  FakeDeploymentTest() : scopedClock_(clock_) {
    useDeploymentSettings(fakeDeployment(backend_.baseUrl(), identityBackend_.baseUrl()));
  }
  ~FakeDeploymentTest() override { useBuiltInDeploymentSettings(); }

  // The application's cloud clients for the deployment, on the test's credential store.
  [[nodiscard]] std::shared_ptr<CloudClients> makeClients() const {
    return CloudClients::create({.storeFactory = [store = store_] { return store; }, .launcher = {}, .configText = {}});
  }

  platform::VirtualClock clock_{kSessionStart};
  platform::ScopedClock scopedClock_;
  FakeBackend backend_;
  FakeBackend identityBackend_;
  FakeIdentityService identity_{identityBackend_};
  std::shared_ptr<platform::MemoryCredentialStore> store_ = std::make_shared<platform::MemoryCredentialStore>();
};

class SessionTest : public FakeDeploymentTest {
 protected:
  SessionTest() {
    startRecordingLogs();
    firstRecord_ = AppLoggingService::instance().bufferedRecords().size();
    restart();
    AuthControllerProviderSeam::install();
    platform::setGlobalProviderContainer(container_);
  }

  ~SessionTest() override {
    platform::clearGlobalProviderContainer();
    installAuthControllerSeam(nullptr);
    CloudClients::install(nullptr);
  }

  // New cloud clients on the same credential store, as after a restart of the application.
  void restart() {
    clients_ = makeClients();
    CloudClients::install(clients_);
    runUntilComplete(clients_->configureForCurrentEnvironment());
  }

  // Signs in with the identity client alone, as the sign-in screen does; the session is stored.
  platform::AuthSession signInToIdentity() {
    platform::AuthSession session = runUntilComplete(clients_->identity()->signIn(kUserEmail, kUserPassword));
    settle();
    return session;
  }

  AuthController& controller() { return container_.notifier(authControllerProvider); }
  [[nodiscard]] std::shared_ptr<User> currentUser() { return controller().currentUser(); }

  // Lets posted events and state changes arrive.
  static void settle() {
    runLoopUntil([] { return !g_main_context_pending(nullptr); });
  }

  // The backend knows the user: by e-mail, and its activities and updates are accepted.
  void serveKnownUser() {
    backend_.on("GET", "/go-api/users/by-email", [this](const FakeRequest& request) {
      ++userLookups_;
      if (request.queryParams.count("email") == 0 || request.queryParams.at("email") != kUserEmail) {
        return FakeResponse{.status = 404, .body = R"({"error":"not found"})"};
      }
      return FakeResponse{.body = userRecord_};
    });
    serveActivities();
  }

  void serveActivities() {
    backend_.on("POST", "/go-api/account/activities", [](const FakeRequest& request) {
      Json activity = Json::parse(request.body);
      activity["id"] = "activity-1";
      return FakeResponse{.body = activity.dump()};
    });
  }

  // The bodies of the requests to `path`, in order.
  [[nodiscard]] std::vector<Json> bodiesOf(const std::string& method, const std::string& path) const {
    std::vector<Json> bodies;
    for (const FakeRequest& request : backend_.requests()) {
      if (request.method == method && request.path == path) bodies.push_back(Json::parse(request.body));
    }
    return bodies;
  }

  // The messages this test logged at `level` ("info", "warn", "error"), oldest first.
  [[nodiscard]] std::vector<std::string> logged(const std::string& level) const {
    std::vector<std::string> messages;
    const auto& records = AppLoggingService::instance().bufferedRecords();
    for (std::size_t i = firstRecord_; i < records.size(); ++i) {
      if (records[i]["level"] == level) messages.push_back(records[i]["message"].get<std::string>());
    }
    return messages;
  }

  std::shared_ptr<CloudClients> clients_;
  platform::ProviderContainer container_;
  std::string userRecord_ = R"({"id":"user-1","email":"ada@example.com","firstName":"Ada","userType":"CONTRACTOR"})";
  int userLookups_ = 0;
  std::size_t firstRecord_ = 0;
};

}  // namespace tessarel::test
