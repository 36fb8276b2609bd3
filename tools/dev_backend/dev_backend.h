#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/json/json_reader.h"
#include "shared/src/config/deployment_settings.h"
#include "tests/support/fake_backend.h"
#include "tests/support/fake_identity_service.h"
#include "tests/support/fake_object_store.h"
#include "tools/dev_backend/file_indexing.h"
#include "tools/dev_backend/scripted_agent.h"
#include "tools/dev_backend/seed_objects.h"
#include "tools/dev_backend/seed_routes.h"
#include "tools/dev_backend/seed_store.h"
#include "tools/dev_backend/summarize_outcomes.h"

namespace tessarel::devbackend {

struct DevBackendOptions {
  // Holds "account.json", "storage.json", "records/", "routes/" and "tenants/<tenant>/" (the other tenants' records).
  std::filesystem::path seedDir;
  // 0 takes a free port.
  unsigned restPort = 0;
  unsigned identityPort = 0;
  unsigned storagePort = 0;
  // The loopback port of the hosted sign-in's redirect, written into the deployment.
  std::uint16_t redirectPort = 48001;
  // Empty: a new random password at every start, so that no password is built in.
  std::string demoPassword;
  // The second account's, alike.
  std::string secondPassword;
  // The demo's notices and deliveries (system_notification_replies.h); off, their routes are not served.
  bool systemNotifications = true;
  // The issues of the generated large project (generated_line_items.h); 0, no such project.
  int largeProjectIssues = 0;
};

// The whole backend of the application on 127.0.0.1, from the seed: the REST backend (seeded records answered by
// the seed's routes, every route but the public ones checking the bearer token with the identity service), the
// user pool, identity pool and hosted sign-in of tests/support's identity service with the demo account, and the
// object store holding the seed's drawn files and accepting the identity pool's credentials. It runs on the
// default GMainContext. The seed's "account.json" names the demo account and a second one:
//   {"email": text, "backendUser": id of a "users" record, "attributes": {identity attribute: text},
//    "secondAccount": {"email", "backendUser", "attributes"}}
// Each backend user's "cognitoId" is set to its account's identity. Each request is answered from the records of its
// bearer's tenant (the tenant of the bearer's users record, SeedStore): the second account's company has records of
// its own and sees none of the demo's. The agent service is ScriptedAgent's; a file queued for indexing moves on by
// itself (FileIndexing).
class DevBackend {
 public:
  // Throws SeedError for an unusable seed and std::runtime_error for a port that cannot be bound.
  explicit DevBackend(DevBackendOptions options);
  DevBackend(const DevBackend&) = delete;
  DevBackend& operator=(const DevBackend&) = delete;

  // The deployment settings that point the application here.
  [[nodiscard]] const DeploymentSettings& deployment() const { return deployment_; }
  [[nodiscard]] const std::string& demoEmail() const { return demoEmail_; }
  // A secret of this run: only the one who started the backend shows it.
  [[nodiscard]] const std::string& demoPassword() const { return demoPassword_; }
  // The second account, of another company.
  [[nodiscard]] const std::string& secondEmail() const { return secondEmail_; }
  [[nodiscard]] const std::string& secondPassword() const { return secondPassword_; }

  // What a starting script reads once the backend listens, as one JSON object: "restUrl", "identityUrl",
  // "storageUrl", "deployment" (the deployment file's object), "demoAccount" and "secondAccount", each
  // {"email", "password"}.
  [[nodiscard]] Json readyLine() const;

  [[nodiscard]] SeedStore& store() { return store_; }
  [[nodiscard]] test::FakeIdentityService& identity() { return *identityService_; }
  [[nodiscard]] test::FakeObjectStore& objectStore() { return objectStore_; }
  [[nodiscard]] ScriptedAgent& agent() { return *agent_; }
  // The REST server, whose recording a test turns on to count what the application sent.
  [[nodiscard]] test::FakeBackend& rest() { return rest_; }
  // How recording summaries are answered; from the environment at start, switchable while running.
  [[nodiscard]] SummarizeOutcomes& summarizeOutcomes() { return *summarizeOutcomes_; }

 private:
  // Adds the account to the identity service and links its backend user; its e-mail.
  std::string addAccount(const Json& account, const std::filesystem::path& file, const std::string& what,
                         const std::string& password);

  test::FakeBackend rest_;
  test::FakeBackend identity_;
  test::FakeBackend storage_;
  std::unique_ptr<test::FakeIdentityService> identityService_;
  test::FakeObjectStore objectStore_;
  SeedStore store_;
  FileIndexing indexing_{store_};
  SeedRoutes routes_;
  std::shared_ptr<SummarizeOutcomes> summarizeOutcomes_ =
      std::make_shared<SummarizeOutcomes>(SummarizeOutcomes::fromEnvironment());
  std::unique_ptr<ScriptedAgent> agent_;
  DeploymentSettings deployment_;
  std::string demoEmail_;
  std::string demoPassword_;
  std::string secondEmail_;
  std::string secondPassword_;
};

}  // namespace tessarel::devbackend
