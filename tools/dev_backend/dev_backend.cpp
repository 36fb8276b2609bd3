/*
 * Puts the backend together in the constructor: three local servers for REST, identity and
 * storage, with the seed store behind them. Data comes first, then the stored objects and their
 * signed URLs, then the accounts, then the REST routes, and last the deployment settings made from
 * the servers' addresses. A REST request's bearer token is resolved by the identity service to an
 * e-mail, and that to a users record, which gives the user and the tenant whose records are seen.
 * Handlers keep pointers and references to the members, so the object must stay in place while it
 * serves.
 */
#include "tools/dev_backend/dev_backend.h"

#include <openssl/rand.h>

#include <map>

#include "platform/async/clock.h"
#include "platform/storage/sigv4_signer.h"
#include "shared/src/config/deployment_file.h"
#include "tools/dev_backend/account_security_replies.h"
#include "tools/dev_backend/agent_board_events.h"
#include "tools/dev_backend/assessment_duplication_replies.h"
#include "tools/dev_backend/cad_drawing_files.h"
#include "tools/dev_backend/contacts_replies.h"
#include "tools/dev_backend/custom_prompts_replies.h"
#include "tools/dev_backend/dashboard_replies.h"
#include "tools/dev_backend/generated_line_items.h"
#include "tools/dev_backend/integrations_replies.h"
#include "tools/dev_backend/mailbox_replies.h"
#include "tools/dev_backend/memories_replies.h"
#include "tools/dev_backend/rate_book_replies.h"
#include "tools/dev_backend/record_detail_replies.h"
#include "tools/dev_backend/records_replies.h"
#include "tools/dev_backend/seed_relative_dates.h"
#include "tools/dev_backend/settings_replies.h"
#include "tools/dev_backend/snapshot_replies.h"
#include "tools/dev_backend/system_notification_replies.h"
#include "tools/dev_backend/todos_replies.h"
#include "tools/dev_backend/triggers_replies.h"

namespace tessarel::devbackend {

namespace {

// A SigV4 signature covers the region, so the object store, the presigned URLs and the deployment
// settings must all use this same value.
constexpr const char* kRegion = "eu-central-1";

// Sixteen letters and digits in four groups, without the look-alikes 0, O, 1, l and I.
std::string randomPassword() {
  static constexpr char kAlphabet[] = "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
  unsigned char bytes[16];
  // RAND_bytes returns 1 only on success. Stopping here keeps a password from being built out of
  // unfilled bytes.
  if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("no random bytes for the demo password");
  std::string password;
  for (std::size_t i = 0; i < sizeof bytes; ++i) {
    if (i > 0 && i % 4 == 0) password += '-';
    // sizeof counts the closing null character, so one is taken off: 58 - 1 = 57 characters. A
    // byte of 60 gives 60 % 57 = 3, the letter 'd'. With a dash before positions 4, 8 and 12 the
    // result is 19 characters long.
    password += kAlphabet[bytes[i] % (sizeof kAlphabet - 1)];
  }
  return password;
}

// Puts the text after "Bearer " into `token`. Without that exact prefix it returns false and
// leaves `token` as it was, so callers must look at the result first.
bool bearerOf(const test::FakeRequest& request, std::string& token) {
  const std::string header = request.headers.get("Authorization").value_or("");
  if (!header.starts_with("Bearer ")) return false;
  token = header.substr(7);
  return true;
}

// A path-style presigned GET of the object, valid for the longest time a signature may be (7 days).
std::string presignedGetUrl(const std::string& storeUrl, const platform::AwsCredentials& credentials,
                            const std::string& bucket, const std::string& key) {
  const std::string host = storeUrl.substr(storeUrl.find("://") + 3);
  platform::SigV4Request request{"GET",
                                 "/" + bucket + "/" + platform::awsUriEncode(key, true),
                                 {},
                                 {{"Host", host}},
                                 std::string(platform::kUnsignedPayload)};
  // presign adds the signature's parameters to request.query, so the URL can only be put together
  // afterwards.
  platform::SigV4Signer(kRegion, "s3")
      .presign(request, credentials, platform::formatAmzDate(platform::Clock::current().wallMillis()),
               std::chrono::hours(24 * 7));
  return storeUrl + request.path + "?" + platform::SigV4Signer::canonicalQueryString(request.query);
}

}  // namespace

// Members are initialized in the order the class declares them, whatever the order of this list:
// the servers come before the identity service and object store that are built on them. An empty
// password option is replaced by a random one. An unusable seed or port throws from here, so no
// half-built backend is left.
DevBackend::DevBackend(DevBackendOptions options)
    : rest_(options.restPort),
      identity_(options.identityPort),
      storage_(options.storagePort),
      identityService_(std::make_unique<test::FakeIdentityService>(identity_)),
      objectStore_(storage_, kRegion),
      store_(SeedStore::load(options.seedDir / "records", options.seedDir / "tenants")),
      routes_(SeedRoutes::load(options.seedDir / "routes")),
      demoPassword_(options.demoPassword.empty() ? randomPassword() : options.demoPassword),
      secondPassword_(options.secondPassword.empty() ? randomPassword() : options.secondPassword) {
  for (test::FakeBackend* backend : {&rest_, &identity_, &storage_}) backend->setRecording(false);
  for (Json& item : generatedLineItems(kGeneratedLineItemsAssessment)) store_.create("lineItems", std::move(item));
  if (options.largeProjectIssues > 0) {
    std::vector<Json> issues = generatedProjectIssues(kGeneratedProjectId, options.largeProjectIssues);
    Json project = generatedProject(kGeneratedProjectId);
    // Read once, so the project and all its issues resolve their relative dates against the same
    // moment.
    const std::int64_t startWallMillis = platform::Clock::current().wallMillis();
    resolveRelativeDates(project, startWallMillis);
    store_.create("pmProjects", std::move(project));
    store_.create("pmMembers", generatedProjectOwner(kGeneratedProjectId));
    for (Json& issue : issues) {
      resolveRelativeDates(issue, startWallMillis);
      store_.create("pmIssues", std::move(issue));
    }
  }
  seedSnapshots(store_);

  const SeedStorage storage = SeedStorage::load(options.seedDir / "storage.json");
  // The backend's own key for the URLs it hands out, as the real one signs a logo's image for a week.
  const platform::AwsCredentials signing{"AKIADEVBACKEND", randomPassword(), "", std::nullopt};
  // The object store must know this key before a URL signed with it can be accepted. Its secret is
  // drawn anew at every start, so URLs from an earlier run no longer match.
  objectStore_.addCredentials(signing);
  // `signing` is a local captured by reference, so this callback must not be kept after the
  // constructor ends.
  storage.publish(store_, objectStore_, [this, &signing](const std::string& bucket, const std::string& key) {
    return presignedGetUrl(storage_.baseUrl(), signing, bucket, key);
  });
  // A saved logo lists its image's URL.
  for (const Json* logo : store_.select("brandLogos", {})) {
    // Must follow the publishing above, which gives the images their URLs. A logo whose image has
    // no URL is left without "imageUrl".
    const Json image = store_.expanded("brandLogos", *logo).value("image", Json::object());
    if (const std::optional<std::string> url = readString(image, "url")) {
      (void)store_.update("brandLogos", logo->at("id").get<std::string>(), Json{{"imageUrl", *url}});
    }
  }
  // Credentials from the identity pool are made known to the object store as they are issued, so
  // that storage requests signed with them can be checked.
  identityService_->onCredentialsIssued(
      [store = &objectStore_](const platform::AwsCredentials& credentials) { store->addCredentials(credentials); });

  const std::filesystem::path accountFile = options.seedDir / "account.json";
  const Json account = readSeedFile(accountFile);
  demoEmail_ = addAccount(account, accountFile, "the demo account", demoPassword_);
  const Json* second = readObject(account, "secondAccount");
  // Both accounts come from the same file, and a missing second one stops the start instead of
  // leaving an account nobody can sign in to.
  if (second == nullptr) throw SeedError("Seed file " + accountFile.string() + " must name a \"secondAccount\"");
  secondEmail_ = addAccount(*second, accountFile, "the second account", secondPassword_);

  // The one sign-in check handed to the REST services below: the header must hold a bearer token
  // that the identity service can tie to a user.
  const auto signedIn = [identity = identityService_.get()](const test::FakeRequest& request) {
    std::string token;
    return bearerOf(request, token) && identity->accessTokenUser(token).has_value();
  };
  routes_.setSignedInUser([this](const test::FakeRequest& request) -> std::optional<std::string> {
    std::string token;
    const std::optional<std::string> email =
        bearerOf(request, token) ? identityService_->accessTokenUser(token) : std::nullopt;
    // The link from token to record is the e-mail, so the users record must carry the same address
    // as the account. If any step finds nothing, the request has no signed-in user.
    const std::vector<const Json*> users =
        email ? store_.select("users", {{"email", *email}}) : std::vector<const Json*>{};
    return users.empty() ? std::nullopt : readString(*users.front(), "id");
  });
  // Each request sees its bearer's tenant; one without a known bearer (a public page's) sees every record.
  rest_.setRequestScope([this](const test::FakeRequest& request) -> std::shared_ptr<void> {
    std::string token;
    const std::optional<std::string> email =
        bearerOf(request, token) ? identityService_->accessTokenUser(token) : std::nullopt;
    const std::vector<const Json*> users =
        email ? store_.select("users", {{"email", *email}}) : std::vector<const Json*>{};
    if (users.empty()) return nullptr;
    // The returned handle stands for the tenant being in force, and the server holds it for the
    // request. The users lookup above comes before that, so it can find users of either company.
    return store_.actingFor(store_.tenantOf("users", readString(*users.front(), "id").value_or("")));
  });
  // The callback connects the routes to FileIndexing: a file id passed to it starts moving through
  // indexing. The assessment handler below gets the same callback.
  routes_.serve(rest_, store_, signedIn, [this](const std::string& fileId) { indexing_.start(fileId); });
  serveCadDrawingFiles(rest_, store_, objectStore_, signedIn);
  serveMailbox(rest_, store_, signedIn);
  serveRecordDetail(rest_, store_, signedIn);
  RecordReplies::serve(rest_, store_, objectStore_, signedIn, summarizeOutcomes_);
  serveContacts(rest_, store_, signedIn);
  serveMemories(rest_, store_, signedIn);
  serveTriggers(rest_, store_, signedIn);
  serveCustomPrompts(rest_, store_, signedIn);
  serveRateBook(rest_, store_, signedIn);
  serveDashboard(rest_, store_, signedIn);
  // The todos and snapshots of any assessment, also one made while the backend runs; the rest of the assessment
  // paths go on to the seed routes.
  const test::FakeHandler assessmentRoutes = snapshotRoutes(
      store_, signedIn,
      todoRoutes(store_, signedIn,
                 routes_.handler(store_, signedIn, [this](const std::string& fileId) { indexing_.start(fileId); })));
  for (const char* method : {"GET", "POST", "PUT", "DELETE"}) {
    rest_.onPrefix(method, "/go-api/assessments/", assessmentRoutes);
  }
  serveAssessmentDuplication(rest_, store_, signedIn);
  serveIntegrations(rest_, store_, signedIn);
  serveAccountSecurity(rest_, store_, signedIn);
  serveSettingsPages(rest_, store_, signedIn);
  storePolicyDocuments(objectStore_);
  if (options.systemNotifications) serveSystemNotifications(rest_, store_, signedIn);
  // A photo that damage items and line items hang on ("deleteConflict" in its record) is refused with what a cascade
  // would also remove, until the delete asks for the cascade.
  rest_.onPrefix("DELETE", "/go-api/assessment-images/", [this, signedIn](const test::FakeRequest& request) {
    if (!signedIn(request)) return test::FakeResponse{.status = 401, .body = R"({"error":"Unauthorized"})"};
    // What follows the prefix is the image id; the query is parsed apart from the path, so
    // "cascade" does not end up in it.
    const std::string id = request.path.substr(std::string_view("/go-api/assessment-images/").size());
    const Json* image = store_.find("images", id);
    if (image == nullptr) return test::FakeResponse{.status = 404, .body = R"({"error":"Not found"})"};
    const auto cascade = request.queryParams.find("cascade");
    // Only the exact text "true" confirms the cascade. Any other value counts as not asked, and a
    // conflicted image is refused again.
    const bool cascading = cascade != request.queryParams.end() && cascade->second == "true";
    if (const Json* conflict = readObject(*image, "deleteConflict"); conflict != nullptr && !cascading) {
      // The flag is added to a copy, so the stored "deleteConflict" stays as the seed wrote it.
      Json body = *conflict;
      body["requiresConfirmation"] = true;
      return test::FakeResponse{.status = 409, .body = body.dump()};
    }
    (void)store_.remove("images", id);
    return test::FakeResponse{.status = 204};
  });
  // Declared after the server and the store in the class, so it is destroyed before them.
  agent_ = std::make_unique<ScriptedAgent>(rest_, store_, signedIn);
  serveAgentTeammates(rest_, signedIn);

  // Filled in last because a port option of 0 is only settled once its server is bound; baseUrl()
  // then gives the real one. The bucket names are those of storage.json, where the seed's objects
  // were published.
  deployment_ = DeploymentSettings{
      .restUrl = rest_.baseUrl(),
      .webAppUrl = rest_.baseUrl(),
      .bucket = storage.bucket,
      .dataBucket = storage.dataBucket,
      .region = kRegion,
      .identityPoolId = test::FakeIdentityService::kIdentityPoolId,
      .userPoolId = test::FakeIdentityService::kUserPoolId,
      .appClientId = test::FakeIdentityService::kClientId,
      .hostedSignInDomain = "127.0.0.1",
      .hostedSignInRedirectPort = options.redirectPort,
      .userPoolEndpoint = identity_.baseUrl() + "/",
      .identityPoolEndpoint = identity_.baseUrl() + "/",
      .hostedSignInEndpoint = identity_.baseUrl(),
      .storageEndpoint = storage_.baseUrl(),
      // The update feed's download page is the product's website.
      .updateTrustedHosts = {"tessarel.com"},
  };
}

Json DevBackend::readyLine() const {
  return Json{{"restUrl", rest_.baseUrl()},
              {"identityUrl", identity_.baseUrl()},
              {"storageUrl", storage_.baseUrl()},
              {"deployment", Json::parse(deploymentFileText(deployment_))},
              {"demoAccount", {{"email", demoEmail_}, {"password", demoPassword_}}},
              {"secondAccount", {{"email", secondEmail_}, {"password", secondPassword_}}}};
}

std::string DevBackend::addAccount(const Json& account, const std::filesystem::path& file, const std::string& what,
                                   const std::string& password) {
  const std::optional<std::string> email = readString(account, "email");
  const std::optional<std::string> backendUser = readString(account, "backendUser");
  // An account must point to an existing users record. Checking it at the start names the faulty
  // seed file, where otherwise a sign-in would succeed with no user behind it. `what` only words
  // the message.
  if (!email || !backendUser || store_.find("users", *backendUser) == nullptr) {
    throw SeedError("Seed file " + file.string() + " must name " + what +
                    "'s \"email\" and a \"backendUser\" of the users records");
  }
  std::map<std::string, std::string> attributes{{"email", *email}};
  if (const Json* given = readObject(account, "attributes")) {
    // Given attributes are applied after the default, so an "email" among them replaces the
    // account's address in the attributes, though not the sign-in name.
    for (const auto& [name, value] : given->items()) attributes[name] = asString(value, name).value_or("");
  }
  // The user has to be added first, because its `sub`, the identity written into the users record
  // as "cognitoId", is read back from the service.
  identityService_->addUser(*email, password, attributes);
  (void)store_.update("users", *backendUser, Json{{"cognitoId", identityService_->user(*email)->sub}});
  return *email;
}

}  // namespace tessarel::devbackend
