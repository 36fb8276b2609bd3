// The development backend in this process, used through the application's own clients: the identity and storage
// clients configured from the deployment it describes, and the REST clients over the signed-in HTTP client.

#include "tools/dev_backend/dev_backend.h"
#include "shared/src/api/records/user_api.h"
#include "shared/src/system_notifications/system_notification_state.h"
#include "tools/dev_backend/generated_line_items.h"
#include "tools/dev_backend/report_render_payload.h"
#include "tools/dev_backend/system_notification_replies.h"

#include <gtest/gtest.h>

#include <glib.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/core/auth_controller.h"
#include "app/core/auth_controller_provider_seam.h"
#include "app/core/cloud_client_library.h"
#include "app/core/cloud_clients.h"
#include "app/core/cloud_config.h"
#include "app/core/cognito_auth_client.h"
#include "app/core/storage_s3_without_configure_cleanup.h"
#include "app/core/update_notice_controller.h"
#include "app/services/api/account_data_api.h"
#include "app/services/api/agent_service.h"
#include "app/services/api/assessment_file_user_role_api.h"
#include "app/services/api/assessment_files_api.h"
#include "app/services/api/assessment_images_api.h"
#include "app/services/api/assessment_todos_api.h"
#include "app/services/api/assessments_api.h"
#include "app/services/api/cad_drawings_api.h"
#include "app/services/api/clarifications_api.h"
#include "app/services/api/custom_prompts_api.h"
#include "app/services/api/damage_items_api.h"
#include "app/services/api/image_measurement_results_api.h"
#include "app/services/api/line_item_edit_service.h"
#include "app/services/api/line_items_api.h"
#include "app/services/api/msg_preview_api.h"
#include "app/services/api/pdf_pages_api.h"
#include "app/services/api/properties_api.h"
#include "app/services/api/report_templates_api.h"
#include "app/services/api/reports_api.h"
#include "hub/models/finance/ap_inbox_match.h"
#include "hub/models/finance/ap_match_assessment.h"
#include "hub/models/finance/back_cost_detail.h"
#include "hub/models/finance/company_payment.h"
#include "hub/models/material_extra.h"
#include "hub/models/project_money_records.h"
#include "hub/models/project_variation.h"
#include "hub/src/cadix_attachment_api.h"
#include "hub/src/cadix_attention_api.h"
#include "hub/src/cadix_cascade_api.h"
#include "hub/src/cadix_comment_api.h"
#include "hub/src/cadix_counts_api.h"
#include "hub/src/cadix_custom_field_api.h"
#include "hub/src/cadix_daily_log_api.h"
#include "hub/src/cadix_finance_api.h"
#include "hub/src/cadix_intercept_api.h"
#include "hub/src/cadix_issue_api.h"
#include "hub/src/cadix_project_api.h"
#include "hub/src/cadix_project_files_api.h"
#include "hub/src/cadix_proposals_api.h"
#include "hub/src/cadix_task_api.h"
#include "hub/utils/resequence_conflicts.h"
#include "platform/async/clock.h"
#include "platform/http/http_transport.h"
#include "platform/identity/credential_store.h"
#include "platform/json/format_error.h"
#include "platform/state/global_provider_container.h"
#include "platform/state/provider_container.h"
#include "shared/src/ai/ai_service_factory.h"
#include "shared/src/ai/ai_service_interface.h"
#include "shared/src/ai/rewrite_service.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/api/records/assessment_duplication.h"
#include "shared/src/api/records/company_data_api.h"
#include "shared/src/config/config.h"
#include "shared/src/crm/contacts_api.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/models/activity.h"
#include "shared/src/models/address.h"
#include "shared/src/models/annotation.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/models/brand_logo.h"
#include "shared/src/models/claim_photo.h"
#include "shared/src/models/custom_field_definition.h"
#include "shared/src/models/damage_item.h"
#include "shared/src/models/event.h"
#include "shared/src/models/event_type.h"
#include "shared/src/models/html_render_payload.h"
#include "shared/src/models/image_measurement_result.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/message.h"
#include "shared/src/models/pdf_page.h"
#include "shared/src/models/processing_status.h"
#include "shared/src/models/property.h"
#include "shared/src/models/report.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/models/share_link_mode.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"
#include "shared/src/storage/base_upload_service.h"
#include "shared/src/storage/file_upload_service.h"
#include "shared/src/storage/user_files_api.h"
#include "shared/src/storage/user_files_notifier.h"
#include "shared/src/utils/civil_date.h"
#include "shared/src/utils/date_time.h"
#include "tests/shared/src/models/record_rest_test_support.h"
#include "tests/support/fake_backend.h"
#include "tests/support/run_loop.h"

namespace tessarel::devbackend::dev_backend_test {
namespace {

using test::runUntilComplete;

// Applies to one future at a time and not to a whole test, so a test with many calls may run
// several times as long.
constexpr auto kBound = std::chrono::seconds(20);
// The hub project seeded without tasks, as a new project starts.
constexpr const char* kEmptyProject = "prj-3004";

// Parses the body directly, so a reply that is not JSON throws at this call. The
// json().value_or(Json()) used elsewhere gives null instead, which shows up later at some member.
Json treeOf(const HttpResponse& response) { return Json::parse(response.body()); }

// The backend, and the application's clients pointed at it through the deployment settings.
class DevBackendTest : public testing::Test {
 protected:
  // The settings are switched to this backend before cloudConfig() is read, so that the identity
  // and storage clients are configured for it and not for the built-in deployment. Derived
  // fixtures pass other options through this constructor.
  explicit DevBackendTest(DevBackendOptions options = {.seedDir = TESSAREL_DEV_BACKEND_SEED}) : backend(options) {
    useDeploymentSettings(backend.deployment());
    auto store = std::make_shared<platform::MemoryCredentialStore>();
    // The lambda hands out the same in-memory store at each call, so credentials last as long as
    // the fixture and do not reach the next test.
    auth = std::make_shared<CognitoAuthClient>([store] { return store; }, platform::UrlLauncher{});
    storage = std::make_shared<StorageS3WithoutConfigureCleanup>();
    library.addClients({auth, storage});
    library.configure(cloudConfig());
  }
  // The global container, the controller seam and the installed cloud clients are taken down only
  // if signInThroughTheApplication put them there; the container they point to dies with this
  // object. The built-in settings come back in either case, or the next user of the settings would
  // address a backend that has gone.
  ~DevBackendTest() override {
    if (signedInThroughTheApplication_) {
      platform::clearGlobalProviderContainer();
      installAuthControllerSeam(nullptr);
      CloudClients::install(nullptr);
    }
    useBuiltInDeploymentSettings();
  }

  // Signs the demo account in with its password and gives the REST clients' HTTP client.
  std::shared_ptr<HttpClientWrapper> signedInClient() {
    runUntilComplete(auth->cognito()->signIn(backend.demoEmail(), backend.demoPassword()), kBound);
    return clientWithToken(auth->cognito()->session());
  }

  // The application's own sign-in: its cloud clients signed in to the demo account and its sign-in controller over
  // `appContainer`, which becomes the global container until the test ends. The session is not yet restored.
  AuthController& signInThroughTheApplication() {
    auto store = std::make_shared<platform::MemoryCredentialStore>();
    auto clients = CloudClients::create({.storeFactory = [store] { return store; }, .launcher = {}, .configText = {}});
    CloudClients::install(clients);
    // Set before the first wait, so a sign-in that throws halfway still has its installed clients
    // removed by the destructor.
    signedInThroughTheApplication_ = true;
    runUntilComplete(clients->configureForCurrentEnvironment(), kBound);
    runUntilComplete(clients->identity()->signIn(backend.demoEmail(), backend.demoPassword()), kBound);
    AuthControllerProviderSeam::install();
    platform::setGlobalProviderContainer(appContainer);
    return appContainer.notifier(authControllerProvider);
  }

  // A new agent session (by default of the storm damage report), its stream open and its events gathered into `text`.
  struct StreamedSession {
    std::string id;
    std::shared_ptr<HttpStreamingConnection> stream;
    std::string text;
    platform::Subscription reading;
  };
  // Creates the session with a POST, opens its event stream and lets the chunks gather in `text`.
  // It asserts nothing itself: if the reply holds no session_id, the id stays empty and the stream
  // null, which callers check before they go on.
  static void openAgentSession(const std::shared_ptr<HttpClientWrapper>& client, const std::string& sessions,
                               StreamedSession& into,
                               const Json& creation = {{"agent_type", "build"}, {"report_uid", "0x5eed0001"}}) {
    into.id =
        runUntilComplete(client->post(sessions, creation), kBound).json().value_or(Json()).value("session_id", "");
    if (into.id.empty()) return;
    into.stream = runUntilComplete(client->openStreamingConnection(
                                       platform::HttpRequest{.method = "GET",
                                                             .url = sessions + "/" + into.id + "/stream?sync_version=2",
                                                             .headers = {{"Accept", "text/event-stream"}}}),
                                   kBound);
    // The listener keeps a reference to `into`, so the caller's StreamedSession has to stay where
    // it is for as long as the stream delivers. `reading` holds the subscription.
    into.reading = into.stream->body().listen([&into](const std::string& chunk) { into.text += chunk; });
  }

  // The token is read once and captured by value, and both token functions return that same text,
  // so a refresh gives nothing new. A client made for one account therefore keeps acting for it
  // after another account signs in.
  static std::shared_ptr<HttpClientWrapper> clientWithToken(platform::Future<platform::AuthSession> session) {
    const std::string token = runUntilComplete(std::move(session), kBound).accessToken;
    const TokenFunction tokens = [token] { return platform::Future<std::optional<std::string>>::ready(token); };
    return std::make_shared<HttpClientWrapper>(tokens, tokens);
  }

  // Declared first and so destroyed last, after the clients that were configured against it.
  DevBackend backend;
  CloudClientLibrary library;
  std::shared_ptr<CognitoAuthClient> auth;
  std::shared_ptr<StorageS3WithoutConfigureCleanup> storage;
  platform::ProviderContainer appContainer;
  bool signedInThroughTheApplication_ = false;
};

// Looks at one account from three sides: the identity service's attributes, the user record of the
// REST API and the company role. The link between the first two is the sub attribute, which has to
// equal the record's cognitoId.
TEST_F(DevBackendTest, TheDemoAccountPassesTheStartUpGates) {
  const auto client = signedInClient();
  const platform::CognitoUser identity = runUntilComplete(auth->cognito()->getUser(), kBound);
  EXPECT_EQ(identity.attributes.at("email"), backend.demoEmail());
  EXPECT_EQ(identity.attributes.at("custom:country"), "AU");
  EXPECT_FALSE(identity.attributes.at("custom:postcode").empty());

  const std::optional<User> user = runUntilComplete(UserApi::getByEmail(backend.demoEmail(), client), kBound);
  ASSERT_TRUE(user);
  EXPECT_EQ(user->cognitoId, identity.attributes.at("sub"));
  EXPECT_EQ(user->country, "AU");
  EXPECT_TRUE(user->postCode && !user->postCode->empty());

  // One role, active and on an entity of company type. The assertions on the count and the entity
  // guard the accesses below them.
  const auto roles = runUntilComplete(CompanyDataApi(client).listCurrentUserCompanies(), kBound);
  ASSERT_EQ(roles.size(), 1u);
  EXPECT_EQ(roles[0]->status, UserRoleStatus(UserRoleStatus::active));
  ASSERT_TRUE(roles[0]->entity);
  EXPECT_EQ(roles[0]->entity->userType, UserType(UserType::company));
  EXPECT_EQ(roles[0]->entity->legalName, "Harbourline Building Repairs Pty Ltd");
}

// The names of the records of a list reply: the list itself, or the list under `key`, or each entry's record under
// `inner` (a role's).
std::vector<std::string> namesIn(const Json& reply, const std::string& key = {}, const std::string& inner = {}) {
  std::vector<std::string> names;
  // A reply without the list, or with something else in its place, gives an empty result and no
  // exception, so a failed request shows up in the caller's comparison.
  const Json* list = key.empty() ? &reply : readArray(reply, key);
  if (list == nullptr || !list->is_array()) return names;
  for (const Json& entry : *list) {
    const Json* record = inner.empty() ? &entry : readObject(entry, inner);
    if (record != nullptr) names.push_back(readString(*record, "name").value_or(""));
  }
  // Sorted, so the comparison does not depend on reply order. Expected lists have to be written in
  // sorted order for the same reason.
  std::sort(names.begin(), names.end());
  return names;
}

// Reads the user, company, assessments, tickets, projects, properties and notification settings as
// the second account and expects that company's records alone. It then writes a ticket and looks
// for it from the demo account, so the separation is checked in both directions.
TEST_F(DevBackendTest, TheSecondAccountSignsInWithItsOwnPasswordAndMeetsOnlyItsOwnCompanysRecords) {
  EXPECT_NE(backend.secondEmail(), backend.demoEmail());
  EXPECT_NE(backend.secondPassword(), backend.demoPassword());
  // The second e-mail with the demo account's password has to fail, which shows that the two
  // passwords are not interchangeable. The matching pair is then used on the same identity client.
  EXPECT_ANY_THROW(runUntilComplete(auth->cognito()->signIn(backend.secondEmail(), backend.demoPassword()), kBound));
  runUntilComplete(auth->cognito()->signIn(backend.secondEmail(), backend.secondPassword()), kBound);
  const auto client = clientWithToken(auth->cognito()->session());
  const std::string base = Config::goRestUrl() + "/go-api/";
  const auto get = [&](const std::string& path) {
    return runUntilComplete(client->get(base + path), kBound).json().value_or(Json());
  };

  const std::optional<User> user = runUntilComplete(UserApi::getByEmail(backend.secondEmail(), client), kBound);
  ASSERT_TRUE(user);
  EXPECT_EQ(user->id, "user-kestrel");
  // Looking up a user of the other company gives an empty optional, while reading that company's
  // assessment by id further down throws.
  EXPECT_FALSE(runUntilComplete(UserApi::getByEmail(backend.demoEmail(), client), kBound)) << "another company's";
  const auto roles = runUntilComplete(CompanyDataApi(client).listCurrentUserCompanies(), kBound);
  ASSERT_EQ(roles.size(), 1u);
  ASSERT_TRUE(roles[0]->entity);
  EXPECT_EQ(roles[0]->entity->legalName, "Kestrel Roofing Pty Ltd");

  const Json assessments =
      runUntilComplete(client->post(base + "assessments", Json{{"first", 50}, {"offset", 0}}), kBound)
          .json()
          .value_or(Json());
  EXPECT_EQ(namesIn(assessments), (std::vector<std::string>{"Gutter replacement — 9 Tudor St, Hamilton",
                                                            "Hail damage — 41 Beaumont St, Islington"}));
  EXPECT_ANY_THROW((void)runUntilComplete(client->get(base + "assessments/asm-1001"), kBound));
  EXPECT_EQ(namesIn(get("tickets"), "tickets"),
            (std::vector<std::string>{"Gutter photos rotate sideways", "Quote PDF misses the ABN"}));
  EXPECT_EQ(namesIn(get("pm/projects")), std::vector<std::string>{"Re-roof — 9 Tudor St, Hamilton"});
  EXPECT_EQ(namesIn(get("properties"), "userRoles", "property"), std::vector<std::string>{"Tudor St house"});
  const Json preferences = get("notifications/preferences");
  for (const Json& source : preferences["sources"]) {
    // The default of true makes a source without a push member fail as well, so the account's own
    // settings must say false for it.
    EXPECT_FALSE(source.value("push", true)) << source.dump() << ": the second account's own matrix";
  }

  // What the second account writes stays its own.
  runUntilComplete(client->post(base + "tickets", Json{{"name", "Kestrel's new ticket"}, {"lineItemType", "BUG"}}),
                   kBound);
  // Signs the demo account in on the same identity client. `client` still carries the second
  // account's token, since each HTTP client captured its own.
  const auto demo = signedInClient();
  const Json demoTickets = runUntilComplete(demo->get(base + "tickets"), kBound).json().value_or(Json());
  const std::vector<std::string> demoNames = namesIn(demoTickets, "tickets");
  EXPECT_EQ(std::count(demoNames.begin(), demoNames.end(), "Kestrel's new ticket"), 0);
  EXPECT_EQ(std::count(demoNames.begin(), demoNames.end(), "Gutter photos rotate sideways"), 0);
  // An empty or failed reply would also satisfy the two zero counts above, because namesIn gives
  // an empty list then. This line rules that out.
  EXPECT_FALSE(demoNames.empty());
}

// A client with a made-up token is refused on a company route, yet the same client reads
// update-metadata with 200. The first request ends in an exception, so the code is checked in the
// handler.
TEST_F(DevBackendTest, RestRoutesWantTheIdentityServicesTokenButPublicOnesDoNot) {
  const TokenFunction forged = [] { return platform::Future<std::optional<std::string>>::ready("not-a-token"); };
  const auto client = std::make_shared<HttpClientWrapper>(forged, forged);
  try {
    (void)runUntilComplete(CompanyDataApi(client).listCurrentUserCompanies(), kBound);
    // Reached when the call came back without an exception. ADD_FAILURE records that and lets the
    // test go on to the public route.
    ADD_FAILURE() << "a forged token opened a route";
  } catch (const ApiError& error) {
    EXPECT_EQ(error.code(), "TOKEN_EXPIRED") << "the backend refused the token, also after a refresh";
  }
  const HttpResponse feed = runUntilComplete(client->get(Config::goRestUrl() + "/go-api/update-metadata"), kBound);
  EXPECT_EQ(feed.statusCode(), 200);
}

// No account is signed in here. The controller runs in a container of its own, and the expected
// outcome follows from two numbers: 0.1.0 installed and 0.2.0 offered by the feed.
TEST_F(DevBackendTest, TheUpdateFeedOffersAnOptionalUpdateWithoutSignIn) {
  // Pins the installed number, so the result does not depend on the build the test runs in.
  class Installed final : public InstalledVersionSource {
   public:
    [[nodiscard]] platform::Future<std::string> installedVersion() override {
      return platform::Future<std::string>::ready("0.1.0");
    }
  };
  platform::ProviderContainer container;
  container.notifier(installedVersionSourceProvider).set(std::make_shared<Installed>());
  runUntilComplete(container.notifier(updateNoticeControllerProvider).checkForUpdate(), kBound);
  const UpdateNoticeState& state = container.read(updateNoticeControllerProvider);
  EXPECT_EQ(state.status, UpdateNoticeStatus::optionalUpdate) << toString(state.status);
  EXPECT_EQ(state.targetVersion, "0.2.0");
  EXPECT_EQ(state.destinationUrl, "https://tessarel.com/download/linux") << "a page on the deployment's trusted host";
}

// Follows the records of one assessment through the clients that read them: the team list, the
// user's own list, the detail with its roles, the file listing and the damage items. Different
// routes embed different parts, which is why images are counted on one list and files on the
// other.
TEST_F(DevBackendTest, AssessmentsComeWithTheirImagesFilesAndDamageItems) {
  const auto client = signedInClient();
  const auto assessments = runUntilComplete(AssessmentsApi(client).getTeamAssessments(), kBound);
  ASSERT_EQ(assessments.size(), 8u) << "the colleagues' own";
  // The team list has eight assessments and one image between them, so the total shows both that
  // images are embedded and that none is counted twice.
  std::size_t images = 0;
  for (const auto& assessment : assessments) images += assessment->images.size();
  EXPECT_EQ(images, 1u) << "the list embeds each assessment's images";
  const std::optional<Json> own =
      runUntilComplete(client->post(Config::goRestUrl() + "/go-api/assessments", Json{{"first", 100}, {"offset", 0}}),
                       kBound)
          .json();
  ASSERT_TRUE(own && own->is_array());
  std::size_t ownFiles = 0;
  // An assessment without a files member adds nothing, because the default is an empty array.
  for (const Json& element : *own) ownFiles += element.value("files", Json::array()).size();
  EXPECT_EQ(ownFiles, 21u) << "the user's own list embeds the files, which a report adds from";

  const std::optional<Assessment> detail = runUntilComplete(AssessmentsApi(client).getAssessment("asm-1001"), kBound);
  ASSERT_TRUE(detail);
  EXPECT_EQ(detail->country, "AU");
  // Index 0 is the owner and index 1 an editor; the checks below rely on the order in which the
  // roles are stored.
  ASSERT_EQ(detail->userRoles.size(), 3u);
  EXPECT_EQ(detail->userRoles[0]->role, Role(Role::owner));
  ASSERT_TRUE(detail->userRoles[1]->user);
  EXPECT_EQ(detail->userRoles[1]->user->email, "priya@harbourline.example.com") << "the roles carry their users";
  EXPECT_EQ(detail->userRoles[1]->role, Role(Role::editor));

  const AssessmentFilesData files =
      runUntilComplete(AssessmentFilesApi(client).listAssessmentFiles("asm-1001"), kBound);
  EXPECT_EQ(files.images.size(), 6u);
  ASSERT_EQ(files.files.size(), 2u);
  ASSERT_TRUE(files.files[0]->file);
  EXPECT_EQ(files.files[0]->file->contentType, "application/pdf");

  // A thumbnail rendered by the client and attached to the PDF comes back with the file in later listings.
  const std::string fileId = files.files[0]->id.value_or("");
  const std::optional<Json> thumbnail =
      runUntilComplete(
          client->post(Config::goRestUrl() + "/go-api/s3-objects",
                       Json{{"bucket", "b"}, {"key", "content/sha256/thumb"}, {"contentType", "image/png"}}),
          kBound)
          .json();
  ASSERT_TRUE(thumbnail && thumbnail->contains("id"));
  // updateThumbnail takes the id of a stored object, which is why the object is registered first.
  // The answer carries the object itself with its key, not just the id.
  const AssessmentFile attached = runUntilComplete(
      AssessmentFilesApi(client).updateThumbnail(fileId, (*thumbnail)["id"].get<std::string>()), kBound);
  ASSERT_TRUE(attached.thumbnail);
  EXPECT_EQ(attached.thumbnail->key, "content/sha256/thumb");
  // A second listing shows that the thumbnail was stored with the file and not merely echoed in
  // the update's answer.
  const AssessmentFilesData listedAgain =
      runUntilComplete(AssessmentFilesApi(client).listAssessmentFiles("asm-1001"), kBound);
  ASSERT_TRUE(listedAgain.files[0]->thumbnail);
  EXPECT_EQ(listedAgain.files[0]->thumbnail->key, "content/sha256/thumb");

  // The listing is for one image of the assessment, im1001-1, and not for the assessment as a
  // whole.
  const auto damage =
      runUntilComplete(DamageItemsApi(client).listAssessmentDamageItems("asm-1001", "im1001-1"), kBound);
  ASSERT_EQ(damage.size(), 2u);
  EXPECT_EQ(damage[0]->name, "Dislodged ridge capping");
}

// Adds a user to an assessment, changes the role and removes it again, reading the assessment
// after each stage that alters the count: 3 roles, 4 and then 3.
TEST_F(DevBackendTest, AnAssessmentsTeamChangesThroughItsUserRoleRoutesAndItsInvitationsAreListed) {
  const auto client = signedInClient();
  AssessmentsApi api(client);
  const UserRole added = runUntilComplete(api.addUserRole("asm-1001", Role::user, "user-lena"), kBound);
  ASSERT_TRUE(added.user);
  EXPECT_EQ(added.user->email, "lena.ortiz@harbourline.example.com");
  // The change names the role link by the link's own id from the first answer, not by the user's
  // id.
  const UserRole changed = runUntilComplete(api.updateUserRole("asm-1001", Role::admin, added.id.value_or("")), kBound);
  EXPECT_EQ(changed.role, Role(Role::admin));
  std::optional<Assessment> detail = runUntilComplete(api.getAssessment("asm-1001"), kBound);
  ASSERT_TRUE(detail);
  ASSERT_EQ(detail->userRoles.size(), 4u);
  // The new role stands at the end of the list, so adding one leaves the positions of the earlier
  // ones alone.
  EXPECT_EQ(detail->userRoles.back()->id, added.id);
  runUntilComplete(api.deleteUserRole("asm-1001", added.id.value_or("")), kBound);
  detail = runUntilComplete(api.getAssessment("asm-1001"), kBound);
  ASSERT_TRUE(detail);
  EXPECT_EQ(detail->userRoles.size(), 3u);
  EXPECT_FALSE(runUntilComplete(api.createShareLink("asm-1001"), kBound).link.empty());

  const Json invites =
      runUntilComplete(
          client->get(Config::goRestUrl() + "/go-api/share-invites?entityType=ASSESSMENT&entityId=asm-1001"), kBound)
          .json()
          .value_or(Json());
  ASSERT_EQ(invites["invites"].size(), 2u) << "a pending and an expired invitation";
  const Json outside =
      runUntilComplete(
          client->get(Config::goRestUrl() + "/go-api/users/by-email?email=alex.chen%40coastal-roofing.example.com"),
          kBound)
          .json()
          .value_or(Json());
  // The address is percent-encoded in the query, where %40 stands for the at sign. The reply is
  // the bare user record, so its id is read at the top level.
  EXPECT_EQ(outside.value("id", ""), "user-outside") << "a user outside the company, found only by e-mail";

  // asm-1008 belongs to a colleague. Its second role is the demo account's and is that of a
  // viewer.
  const std::optional<Assessment> colleagues = runUntilComplete(api.getAssessment("asm-1008"), kBound);
  ASSERT_TRUE(colleagues);
  ASSERT_EQ(colleagues->userRoles.size(), 2u);
  EXPECT_EQ(colleagues->userRoles[1]->role, Role(Role::viewer)) << "the demo account only views a colleague's";
}

// Creating gives the creator a role, and the reply is that role with the new record inside it. The
// same holds for assessments and for properties, so both tests of creation start from a UserRole.
TEST_F(DevBackendTest, ANewAssessmentIsItsCreatorsAndPropertiesAndAddressesAreThereToPickFrom) {
  const auto client = signedInClient();
  const UserRole created =
      runUntilComplete(AssessmentsApi(client).create(Json{{"name", "Hall"}, {"category", "DAMAGEASSESSMENT"}}), kBound);
  EXPECT_EQ(created.role, Role(Role::owner));
  ASSERT_TRUE(created.assessment);
  EXPECT_EQ(created.assessment->name, "Hall");
  // Read back by its id to show that it was stored, and with one role, the creator's.
  const std::optional<Assessment> stored =
      runUntilComplete(AssessmentsApi(client).getAssessment(created.assessment->id.value_or("")), kBound);
  ASSERT_TRUE(stored);
  ASSERT_EQ(stored->userRoles.size(), 1u);

  PropertiesApi properties(client);
  // The seed gives the demo account 24 property roles; the property created next brings them to
  // 25.
  EXPECT_EQ(runUntilComplete(properties.listCurrentUserPropertyRoles(), kBound).size(), 24u);
  const UserRole made = runUntilComplete(properties.create(Json{{"address", "9 Bay Rd"}}), kBound);
  ASSERT_TRUE(made.property);
  EXPECT_EQ(made.property->address, "9 Bay Rd");
  EXPECT_EQ(runUntilComplete(properties.listCurrentUserPropertyRoles(), kBound).size(), 25u);

  const Json found = runUntilComplete(client->get(Config::goRestUrl() + "/go-api/addresses/search?q=mill"), kBound)
                         .json()
                         .value_or(Json());
  ASSERT_TRUE(found["addresses"].is_array());
  // Counts the hits that carry a construction date. Among the addresses found for this search
  // exactly one does, the others may leave it out.
  const auto dated = std::count_if(found["addresses"].begin(), found["addresses"].end(), [](const Json& address) {
    return address.value("constructionDate", "") == "c. 1975";
  });
  EXPECT_EQ(dated, 1);
}

// Covers the list of the demo account's properties: their types, the paging, the team's separate
// list and what a deletion does to the list. The three types add up to 5 + 3 + 16 = 24.
TEST_F(DevBackendTest, TheDemoPropertiesComeInPagesTheTeamHasItsOwnAndADeleteTakesTheLinkAlong) {
  PropertiesApi properties(signedInClient());
  const auto all = runUntilComplete(properties.listCurrentUserPropertyRoles(), kBound);
  std::map<std::string, int> types;
  int undated = 0;
  for (const auto& role : all) {
    ASSERT_TRUE(role->property);
    ++types[std::string(role->property->propertyType.toJson())];
    // Adds one for a property without a creation date. The seed holds one such record, so a reader
    // has to accept the absence.
    undated += role->property->createdAt ? 0 : 1;
  }
  EXPECT_EQ(types, (std::map<std::string, int>{{"COMMERCIAL", 5}, {"INDUSTRIAL", 3}, {"RESIDENTIAL", 16}}));
  EXPECT_EQ(undated, 1);
  // The arguments are limit and offset. Of 24 roles, offset 0 fills the limit of 21, while offset
  // 20 leaves 24 - 20 = 4.
  EXPECT_EQ(runUntilComplete(properties.listCurrentUserPropertyRoles(21, 0), kBound).size(), 21u);
  EXPECT_EQ(runUntilComplete(properties.listCurrentUserPropertyRoles(21, 20), kBound).size(), 4u);
  EXPECT_EQ(runUntilComplete(properties.listTeamPropertyRoles(), kBound).size(), 5u);
  runUntilComplete(properties.remove("prop-boronia"), kBound);
  // Removing the property also removes the role that linked the user to it, so the list shrinks
  // from 24 to 23 instead of holding a role without a property.
  EXPECT_EQ(runUntilComplete(properties.listCurrentUserPropertyRoles(), kBound).size(), 23u);
}

// Deletes one document and one photo, then adds the document again. The property is fetched anew
// after the writes, so what is compared is the stored state.
TEST_F(DevBackendTest, APropertysDocumentsAndPhotosAreWhatItsWritesLeft) {
  PropertiesApi properties(signedInClient());
  runUntilComplete(properties.deleteDocument("prop-kurrajong", "s3-prop-kurrajong-report"), kBound);
  runUntilComplete(properties.deleteImage("prop-kurrajong", "s3-prop-kurrajong-front"), kBound);
  Property house = runUntilComplete(properties.get("prop-kurrajong"), kBound);
  // Of the two seeded documents the plan stays, and of the three photos two.
  ASSERT_EQ(house.documents.size(), 1u);
  EXPECT_EQ(house.documents[0]->id, "s3-prop-kurrajong-plan");
  EXPECT_EQ(house.images.size(), 2u);
  // Added back, once however often it is added.
  for (int times = 0; times < 2; ++times) {
    // Adding is idempotent: the second pass finds the document already there and must not list it
    // twice.
    runUntilComplete(properties.addDocument("prop-kurrajong", "s3-prop-kurrajong-report"), kBound);
  }
  house = runUntilComplete(properties.get("prop-kurrajong"), kBound);
  ASSERT_EQ(house.documents.size(), 2u);
  // A document that is added again goes to the end, so it is now at index 1 behind the plan.
  EXPECT_EQ(house.documents[1]->id, "s3-prop-kurrajong-report");
  // The property is given just an object id, yet the listing shows the object's content type, so
  // the link leads to the stored record.
  EXPECT_EQ(house.documents[1]->contentType, "application/pdf");
}

// Reads one property with what belongs to it and then tries a write on another, which the demo
// account may only view. The refusal has to arrive as an AuthorizationError.
TEST_F(DevBackendTest, APropertyComesWithItsPhotosDocumentsTeamAndCostAndAViewersWritesAreRefused) {
  const auto client = signedInClient();
  PropertiesApi properties(client);
  const Property house = runUntilComplete(properties.get("prop-kurrajong"), kBound);
  EXPECT_EQ(house.images.size(), 3u);
  EXPECT_EQ(house.documents.size(), 2u);
  ASSERT_EQ(house.assessments.size(), 1u);
  EXPECT_EQ(runUntilComplete(properties.getCost("prop-kurrajong"), kBound), 48215.6);
  // A property without costs answers 0.0 and no error.
  EXPECT_EQ(runUntilComplete(properties.getCost("prop-george"), kBound), 0.0);
  for (const auto& image : house.images) EXPECT_EQ(image->contentType, "image/png") << image->key;

  const auto team = runUntilComplete(properties.listUserRoles("prop-kurrajong"), kBound);
  // Keyed by user id, so the order in which the team is listed does not matter. A link without a
  // role would show as a guest.
  std::map<std::string, std::string> roles;
  for (const auto& link : team) {
    ASSERT_TRUE(link->user);
    roles[*link->user->id] = std::string(link->role.value_or(Role::guest).toJson());
  }
  EXPECT_EQ(roles, (std::map<std::string, std::string>{{"user-colleague", "ADMIN"},
                                                       {"user-contact-plumber", "USER"},
                                                       {"user-demo", "OWNER"},
                                                       {"user-tom", "EDITOR"}}));

  try {
    (void)runUntilComplete(properties.update("prop-ashfield", Json{{"name", "x"}}), kBound);
    ADD_FAILURE() << "a viewer's write went through";
  } catch (const AuthorizationError& error) {
    // The code is checked as well as the type, so another refusal of the same class does not pass
    // for this one.
    EXPECT_EQ(error.code(), "FORBIDDEN") << "the demo user only views this one";
  }
  runUntilComplete(
      properties.createContact("prop-kurrajong", Json{{"email", "new@x.io"}, {"name", "Nia"}, {"role", "VIEWER"}}),
      kBound);
  // Creating a contact also makes that person a member of the property: the four roles above
  // become five.
  EXPECT_EQ(runUntilComplete(properties.listUserRoles("prop-kurrajong"), kBound).size(), 5u);
}

// Downloads each file of one tender and compares its first bytes and its length with the record.
// The list of expected names is in listing order, and the sizes are compared first, so the shared
// index stays in range for both.
TEST_F(DevBackendTest, TheTendersFilesDownloadAsTheirKindsAndItsMessageHasAPreviewOfItsOwn) {
  const auto client = signedInClient();
  const std::optional<Assessment> tender = runUntilComplete(AssessmentsApi(client).getAssessment("asm-1007"), kBound);
  ASSERT_TRUE(tender);
  EXPECT_EQ(tender->category, "TENDERASSESSMENT");
  const AssessmentFilesData files =
      runUntilComplete(AssessmentFilesApi(client).listAssessmentFiles("asm-1007"), kBound);
  ASSERT_EQ(files.images.size(), 1u) << "the photo, also an image for the notes to show";
  // Each file's name and the first bytes of what it holds.
  const std::pair<const char*, std::string> expected[] = {{"Existing reception.jpg", "\xFF\xD8\xFF"},
                                                          {"Finishes schedule.xlsx", "PK\x03\x04"},
                                                          {"Door hardware.csv", "Door,Location"},
                                                          {"Scope notes.md", "# Scope notes"},
                                                          {"RE: Site access.msg", "Subject: RE"},
                                                          {"Client brief.html", "<!DOCTYPE html>"},
                                                          {"Walkthrough.wav", "RIFF"},
                                                          {"Scope of works.docx", "PK\x03\x04"},
                                                          {"Ground floor plan.dxf", "0\nSECTION\n"}};
  ASSERT_EQ(files.files.size(), std::size(expected));
  for (std::size_t i = 0; i < files.files.size(); ++i) {
    const AssessmentFile& file = *files.files[i];
    const std::string name = file.name.value_or("");
    EXPECT_EQ(name, expected[i].first);
    ASSERT_TRUE(file.file) << name;
    // The bucket and key come from the file record, so this also checks that the record points at
    // an object that exists.
    const platform::Bytes bytes = runUntilComplete(storage->s3().getObject(file.file->bucket, file.file->key), kBound);
    // The shorter of the two lengths bounds the range, so a file smaller than its expected
    // beginning fails the comparison instead of being read past its end.
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + std::min(bytes.size(), expected[i].second.size())),
              expected[i].second)
        << name;
    EXPECT_EQ(file.file->size, static_cast<std::int64_t>(bytes.size())) << name;
  }

  // The preview is asked for by assessment and file together. The attachment sizes come from the
  // preview itself, with no download of the attachments.
  const MsgPreview preview = runUntilComplete(MsgPreviewApi(client).getPreview("asm-1007", "file-1007-5"), kBound);
  EXPECT_EQ(preview.subject, "RE: Site access");
  ASSERT_EQ(preview.attachments.size(), 2u);
  EXPECT_EQ(preview.attachments[0].size, 1536);
  EXPECT_EQ(preview.attachments[1].size, 2400000);
  // The file exists but belongs to asm-1007, so a path that names asm-1001 has to fail.
  EXPECT_THROW((void)runUntilComplete(MsgPreviewApi(client).getPreview("asm-1001", "file-1007-5"), kBound), ApiError)
      << "another assessment's path does not read the message";
}

// The statuses of a tender's files, in order.
std::vector<std::string> statusesOf(const AssessmentFilesData& files) {
  std::vector<std::string> statuses;
  // A file without a status gives empty text, which keeps the positions in step with the listing.
  for (const auto& file : files.files) statuses.push_back(file->status ? std::string(file->status->toJson()) : "");
  return statuses;
}

// Three tenders stand for three situations: one with files at different points of indexing, one
// without files and one that is fully indexed. The summary routes are then read for the finished
// one and for the one still under way.
TEST_F(DevBackendTest, TheTendersStandAtEachStageOfTheirStartWithDrawnPdfsAndOneSummary) {
  const auto client = signedInClient();
  const AssessmentFilesData pipeline =
      runUntilComplete(AssessmentFilesApi(client).listAssessmentFiles("tender-2001"), kBound);
  EXPECT_EQ(statusesOf(pipeline),
            (std::vector<std::string>{"SUCCEEDED", "SUCCEEDED", "INDEXING", "QUEUED", "ERRORED"}));
  // The files that are queued or errored have a stored PDF as well; the status describes the
  // indexing and not the upload.
  for (const auto& file : pipeline.files) {
    ASSERT_TRUE(file->file);
    const platform::Bytes bytes =
        runUntilComplete(storage->s3().getObject(file->file->bucket, file->file->key), kBound);
    // At most five bytes are compared, or fewer if the object is shorter, in which case the
    // comparison fails.
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + std::min<std::size_t>(bytes.size(), 5)), "%PDF-")
        << file->name.value_or("");
  }
  EXPECT_TRUE(runUntilComplete(AssessmentFilesApi(client).listAssessmentFiles("tender-2002"), kBound).files.empty());
  const AssessmentFilesData indexed =
      runUntilComplete(AssessmentFilesApi(client).listAssessmentFiles("tender-2003"), kBound);
  EXPECT_EQ(statusesOf(indexed), (std::vector<std::string>{"SUCCEEDED", "SUCCEEDED", "SUCCEEDED"}));
  for (const char* id : {"tender-2001", "tender-2002", "tender-2003"}) {
    const std::optional<Assessment> tender = runUntilComplete(AssessmentsApi(client).getAssessment(id), kBound);
    ASSERT_TRUE(tender) << id;
    EXPECT_EQ(tender->category, "TENDERASSESSMENT") << id;
  }

  const std::string base = Config::goRestUrl() + "/go-api/assessment/";
  const Json summary = runUntilComplete(client->get(base + "tender-2003/summary"), kBound).json().value_or(Json());
  EXPECT_TRUE(summary.value("summary", "").starts_with("\n\n# Caf")) << "markdown after blank lines";
  const Json summaries =
      runUntilComplete(client->get(base + "tender-2003/file-summaries"), kBound).json().value_or(Json());
  ASSERT_EQ(summaries["summaries"].size(), 3u);
  // The summaries are an object with file ids as its members, so one is looked up by id and not by
  // position.
  EXPECT_EQ(summaries["summaries"]["file-2003-2"],
            "Joinery details: blackbutt veneer counter, 40 mm stone top, three-tier back bar.");
  // The member is present with the value null. Comparing the whole reply tells this apart from an
  // empty object or an error body.
  EXPECT_EQ(runUntilComplete(client->get(base + "tender-2001/summary"), kBound).json().value_or(Json()),
            (Json{{"summary", nullptr}}))
      << "no summary yet";
}

// Runs the indexing of a file on a virtual clock. A file is queued for five seconds and then
// indexing for fifteen, and the test stops at the edges of those spans, restarts one halfway and
// deletes a file while its timers are pending.
TEST_F(DevBackendTest, AFileQueuedForIndexingIsIndexingAfterFiveSecondsAndIndexedFifteenLater) {
  platform::VirtualClock clock;
  const platform::ScopedClock scoped(clock);
  const auto client = signedInClient();
  // Switched off after signing in, so that waiting for a reply does not move the time. From here
  // on the clock moves by advance() alone, which makes the checks at the boundaries exact.
  clock.setAutoAdvance(false);
  const std::string base = Config::goRestUrl() + "/go-api/assessment/tender-2001/file/";
  // Reads the store directly, so looking at the status sends no request. The file must exist,
  // since the result of find is used without a check.
  const auto statusOf = [this](const std::string& id) {
    return backend.store().find("files", id)->value("status", "");
  };

  EXPECT_EQ(runUntilComplete(client->post(base + "file-2001-5/index", Json::object()), kBound).statusCode(), 200);
  EXPECT_EQ(statusOf("file-2001-5"), "QUEUED") << "a retried failure";
  // One millisecond before the end of the queued span the status must not have changed; the next
  // millisecond changes it.
  clock.advance(FileIndexing::kQueuedFor - std::chrono::milliseconds(1));
  EXPECT_EQ(statusOf("file-2001-5"), "QUEUED");
  clock.advance(std::chrono::milliseconds(1));
  EXPECT_EQ(statusOf("file-2001-5"), "INDEXING");
  // Queued again halfway, it starts over: when the first run would have ended, the second is indexing.
  clock.advance(FileIndexing::kIndexingFor / 2);
  EXPECT_EQ(runUntilComplete(client->post(base + "file-2001-5/index", Json::object()), kBound).statusCode(), 200);
  EXPECT_EQ(statusOf("file-2001-5"), "QUEUED");
  // With 5 and 15 seconds, the file was queued again at 12.5 and the clock now reads 20, when the
  // first run would have finished. The second run is 7.5 seconds old, so it is 2.5 seconds into
  // its indexing.
  clock.advance(FileIndexing::kIndexingFor / 2);
  EXPECT_EQ(statusOf("file-2001-5"), "INDEXING");
  // The second run needed 12.5 seconds more, and 20 pass here, so it is finished whatever the
  // earlier remainder was.
  clock.advance(FileIndexing::kQueuedFor + FileIndexing::kIndexingFor);
  EXPECT_EQ(statusOf("file-2001-5"), "SUCCEEDED");
  // The end of indexing sets isProcessed along with the status.
  EXPECT_EQ(backend.store().find("files", "file-2001-5")->value("isProcessed", false), true);

  // A file deleted while it is queued stays deleted.
  EXPECT_EQ(runUntilComplete(client->post(base + "file-2001-4/index", Json::object()), kBound).statusCode(), 200);
  EXPECT_EQ(runUntilComplete(client->delete_(base + "file-2001-4"), kBound).statusCode(), 204);
  // Enough time for both spans to run out. The late steps must cope with a record that has gone
  // and must not create it anew.
  clock.advance(FileIndexing::kQueuedFor + FileIndexing::kIndexingFor);
  EXPECT_EQ(backend.store().find("files", "file-2001-4"), nullptr);
  // Five files were seeded for this tender and one was deleted.
  EXPECT_EQ(runUntilComplete(AssessmentFilesApi(client).listAssessmentFiles("tender-2001"), kBound).files.size(), 4u);
  EXPECT_THROW((void)runUntilComplete(client->post(base + "file-unknown/index", Json::object()), kBound), ApiError);
}

// Reads the drawing's description and then fetches its DXF four times with different headers. The
// replies show that a token is needed, that a page on the loopback address is allowed to read the
// file and that another origin is not.
TEST_F(DevBackendTest, TheTendersDrawingHasTwoSheetsThreeLayersAndADxfThatOnlyALoopbackPageMayRead) {
  const auto client = signedInClient();
  const CadDrawing drawing = runUntilComplete(CadDrawingsApi(client).getDrawing("file-1007-9"), kBound);
  EXPECT_EQ(drawing.name, "Ground floor plan.dxf");
  ASSERT_EQ(drawing.sheets.size(), 2u);
  EXPECT_EQ(drawing.sheets[1].frozenLayers, std::vector<std::string>{"Annotations"});
  ASSERT_EQ(drawing.layers.size(), 3u);
  const std::string url = CadDrawingsApi::dxfUrl(drawing);
  // The raw requests below bypass the signed-in client, so the token has to be added to the
  // headers by hand.
  const std::string token = *client->currentToken();
  const platform::HttpHeaderList fromPage{{"Origin", "http://127.0.0.1:47821"}};
  // The names are looked up in lower case. An absent header gives empty text, which the last check
  // of this test relies on.
  const auto headerOf = [](const platform::HttpRawResponse& response, const std::string& name) {
    const auto found = response.headers.find(name);
    return found == response.headers.end() ? std::string() : found->second;
  };

  platform::HttpHeaderList signedIn = fromPage;
  signedIn.emplace_back("Authorization", "Bearer " + token);
  // sendUnsigned adds no credentials of its own, so the list built above decides what the backend
  // sees.
  const platform::HttpRawResponse dxf =
      runUntilComplete(HttpClientWrapper::sendUnsigned({.url = url, .headers = signedIn}), kBound);
  EXPECT_EQ(dxf.statusCode, 200);
  EXPECT_TRUE(dxf.body.starts_with("0\nSECTION\n")) << dxf.body.substr(0, 40);
  // The length announced in the drawing's description has to match the bytes that are delivered.
  EXPECT_EQ(static_cast<std::int64_t>(dxf.body.size()), drawing.dxfBytes);
  EXPECT_EQ(headerOf(dxf, "access-control-allow-origin"), "http://127.0.0.1:47821");

  // A browser sends this OPTIONS request before one with an Authorization header, and sends it
  // without that header. It therefore has to succeed without a token and has to name authorization
  // among the allowed headers.
  const platform::HttpRawResponse preflight =
      runUntilComplete(HttpClientWrapper::sendUnsigned({.method = "OPTIONS", .url = url, .headers = fromPage}), kBound);
  EXPECT_EQ(preflight.statusCode, 204);
  EXPECT_EQ(headerOf(preflight, "access-control-allow-headers"), "authorization");

  // The same origin without a token is refused, so the allowance for the page does not replace the
  // sign-in.
  EXPECT_EQ(runUntilComplete(HttpClientWrapper::sendUnsigned({.url = url, .headers = fromPage}), kBound).statusCode,
            401);
  platform::HttpHeaderList elsewhere{{"Origin", "https://example.invalid"}, {"Authorization", "Bearer " + token}};
  const platform::HttpRawResponse foreign =
      runUntilComplete(HttpClientWrapper::sendUnsigned({.url = url, .headers = elsewhere}), kBound);
  // The token is valid here, but the reply names no allowed origin, and a browser then withholds
  // the answer from the page.
  EXPECT_EQ(headerOf(foreign, "access-control-allow-origin"), "");
}

// Pages through the demo account's own assessments with project management excluded, and uses the
// store behind the reply to check categories, statuses and descriptions that the ids alone do not
// show.
TEST_F(DevBackendTest, TheDemosOwnAssessmentsPageByFirstAndOffsetWithoutProjectManagement) {
  const auto client = signedInClient();
  // Returns the ids in reply order. An empty list is used when the reply has no JSON, so a failure
  // shows in the counts.
  const auto page = [&client](int first, int offset) {
    const std::optional<Json> listed =
        runUntilComplete(client->post(Config::goRestUrl() + "/go-api/assessments",
                                      Json{{"first", first}, {"offset", offset}, {"excludeProjectManagement", true}}),
                         kBound)
            .json();
    std::vector<std::string> ids;
    for (const Json& each : listed.value_or(Json::array())) ids.push_back(each.value("id", ""));
    return ids;
  };
  const std::vector<std::string> all = page(200, 0);
  EXPECT_EQ(all.size(), 59u);
  std::set<std::string> categories;
  std::set<std::string> statuses;
  std::size_t described = 0;
  for (const std::string& id : all) {
    const Json* record = backend.store().find("assessments", id);
    ASSERT_NE(record, nullptr) << id;
    categories.insert(record->value("category", ""));
    statuses.insert(record->value("status", ""));
    described += record->contains("description") ? 1 : 0;
    // The list must hold the user's own assessments, and a stored ownerUserId marks one that
    // belongs to a colleague.
    EXPECT_FALSE(record->contains("ownerUserId")) << id << " is a colleague's";
  }
  EXPECT_EQ(categories, (std::set<std::string>{"BASICASSESSMENT", "DAMAGEASSESSMENT", "GENERALWORKASSESSMENT",
                                               "TENDERASSESSMENT"}));
  for (const char* status : {"DRAFT", "IN_PROGRESS", "SUCCEEDED", "ERRORED", "ARCHIVED"}) {
    EXPECT_TRUE(statuses.contains(status)) << status;
  }
  // Written without division: more than three quarters must have a description. With 59
  // assessments that needs 45, as 45 * 4 = 180 exceeds 177 and 44 * 4 = 176 does not.
  EXPECT_GT(described * 4, all.size() * 3) << "most are described";
  EXPECT_EQ(page(50, 0).size(), 50u);
  const std::vector<std::string> second = page(50, 50);
  // 59 - 50 = 9 remain for the second page, and its first id has to follow directly on the
  // fiftieth of the full list.
  ASSERT_EQ(second.size(), 9u);
  EXPECT_EQ(second.front(), all[50]);
  // An offset beyond the end gives an empty page and no error.
  EXPECT_TRUE(page(50, 100).empty());
  // Shows that a project management record does exist in the store; without that, its absence from
  // the list would prove nothing.
  EXPECT_EQ(backend.store().find("assessments", "asm-3900")->value("category", ""), "PROJECTMANAGEMENT");
  EXPECT_EQ(std::count(all.begin(), all.end(), "asm-3900"), 0) << "project management is left out";
}

// Duplicates the same assessment twice, first without and then with its line items, and inspects
// the copies in the store. A third attempt with a made-up token has to fail.
TEST_F(DevBackendTest, DuplicatingCopiesTheRecordForTheUserAndItsLineItemsOnlyWhenAsked) {
  const auto client = signedInClient();
  const auto before = backend.store().select("lineItems", {}).size();
  // The duplication takes the function that sends its request as an argument. This one goes
  // through the signed-in client, while the one at the end of the test sends an unsigned request.
  const DuplicationPost post = [client](platform::HttpRequest request) { return client->sendOnce(std::move(request)); };
  const Assessment source("asm-1001");
  for (const bool withLineItems : {false, true}) {
    SCOPED_TRACE(withLineItems ? "with line items" : "without");
    const Json answer = runUntilComplete(duplicateAssessment(source, withLineItems, "user-demo", post), kBound);
    const std::string id = answer.at("assessment").value("id", "");
    const Json* copy = backend.store().find("assessments", id);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->value("name", ""), "Storm damage — 14 Kurrajong St, North Parramatta (Copy)");
    EXPECT_EQ(copy->value("category", ""), "DAMAGEASSESSMENT");
    // Line items are counted by the assessment they point to, so those of the copy are kept apart
    // from the source's.
    const std::size_t copied = backend.store().select("lineItems", {{"assessment.id", id}}).size();
    // With the flag set, the copy has as many items as the source; without it, none.
    EXPECT_EQ(copied, withLineItems ? backend.store().select("lineItems", {{"assessment.id", "asm-1001"}}).size() : 0u);
  }
  EXPECT_GT(backend.store().select("lineItems", {}).size(), before);
  const DuplicationPost forged = [](platform::HttpRequest request) {
    request.headers.emplace_back("Authorization", "Bearer not-a-token");
    return HttpClientWrapper::sendUnsigned(std::move(request));
  };
  // The made-up token is sent as a header of an otherwise valid request, so the refusal comes from
  // the backend.
  EXPECT_THROW((void)runUntilComplete(duplicateAssessment(source, false, "user-demo", forged), kBound), ApiError);
}

TEST_F(DevBackendTest, TheWorkspaceFindsARapidAssessmentWithImagesOneWithoutAndTwoTodos) {
  const auto client = signedInClient();
  const std::optional<Assessment> rapid = runUntilComplete(AssessmentsApi(client).getAssessment("asm-1004"), kBound);
  ASSERT_TRUE(rapid);
  EXPECT_EQ(rapid->category, "BASICASSESSMENT");
  const AssessmentFilesData rapidFiles =
      runUntilComplete(AssessmentFilesApi(client).listAssessmentFiles("asm-1004"), kBound);
  ASSERT_EQ(rapidFiles.images.size(), 5u) << "at the rapid limit";
  // The first two of the five images have one damage item apiece. The vector is a copy of that
  // part of the list and shares its image records.
  for (const auto& image : std::vector(rapidFiles.images.begin(), rapidFiles.images.begin() + 2)) {
    const auto damage =
        runUntilComplete(DamageItemsApi(client).listAssessmentDamageItems("asm-1004", image->id.value_or("")), kBound);
    EXPECT_EQ(damage.size(), 1u) << image->id.value_or("");
  }
  const Json tree = treeOf(
      runUntilComplete(client->get(Config::goRestUrl() + "/go-api/assessments/asm-1004/line-items-tree"), kBound));
  EXPECT_EQ(tree["totalCount"], 3);

  EXPECT_TRUE(runUntilComplete(AssessmentFilesApi(client).listAssessmentFiles("asm-1005"), kBound).images.empty());

  const AssessmentTodosPage todos = runUntilComplete(AssessmentTodosApi(client).list("asm-1001"), kBound);
  ASSERT_EQ(todos.todos.size(), 5u) << "the open ones";
  EXPECT_EQ(todos.allTotal, 7);
  EXPECT_EQ(runUntilComplete(AssessmentTodosApi(client).list("asm-1002"), kBound).allTotal, 0);
}

TEST_F(DevBackendTest, TodosPageByTwentyCountTheDoneOnesAndTakeStatusesMessagesAndAttachments) {
  const auto client = signedInClient();
  AssessmentTodosApi todos(client);
  const AssessmentTodosPage first = runUntilComplete(todos.list("asm-1006", 1, false), kBound);
  EXPECT_EQ(first.todos.size(), 20u);
  EXPECT_TRUE(first.hasMore);
  EXPECT_EQ(first.remainingTotal, 23);
  const AssessmentTodosPage second = runUntilComplete(todos.list("asm-1006", 2, false), kBound);
  EXPECT_EQ(second.todos.size(), 3u);
  EXPECT_EQ(second.page, 2);
  EXPECT_FALSE(second.hasMore);

  const AssessmentTodosPage all = runUntilComplete(todos.list("asm-1001", 1, true), kBound);
  EXPECT_TRUE(all.includeCompleted);
  EXPECT_EQ(all.todos.size(), 7u);
  // The totals describe the assessment and not the page: 2 completed and 5 remaining make 7.
  EXPECT_EQ(std::make_tuple(all.allTotal, all.completedTotal, all.remainingTotal), std::make_tuple(7, 2, 5));
  for (const auto& todo : all.todos) {
    if (todo->id == "todo-1001-2") {
      ASSERT_EQ(todo->dependencyLineItems.size(), 1u) << "its prerequisite";
      EXPECT_EQ(todo->dependencyLineItems[0]->id, "todo-1001-1");
      EXPECT_EQ(todo->attachments.size(), 1u);
      EXPECT_EQ(todo->messages.size(), 2u);
    }
  }

  const LineItem done =
      runUntilComplete(todos.updateStatus("asm-1001", "todo-1001-4", ProcessingStatus::succeeded), kBound);
  EXPECT_EQ(done.status, ProcessingStatus::succeeded);
  EXPECT_EQ(runUntilComplete(todos.list("asm-1001"), kBound).completedTotal, 3);
  const LineItem messaged = runUntilComplete(todos.addMessage("asm-1001", "todo-1001-3", "Ceiling is dry"), kBound);
  ASSERT_FALSE(messaged.messages.empty());
  EXPECT_EQ(messaged.messages.back()->content, "Ceiling is dry");
  // The call passes the text alone; the sender's name is filled in from the signed-in account.
  EXPECT_EQ(messaged.messages.back()->sender, "Sam Whitfield");
  const AssessmentFile attached = runUntilComplete(todos.createAttachment("asm-1001", "todo-1001-3",
                                                                          Json{{"name", "ceiling.jpg"},
                                                                               {"bucket", "b"},
                                                                               {"key", "content/sha256/ab"},
                                                                               {"contentType", "image/jpeg"},
                                                                               {"size", 3},
                                                                               {"fileHash", "ab"}}),
                                                   kBound);
  ASSERT_TRUE(attached.id && !attached.id->empty());
  EXPECT_NE(backend.store().find("files", *attached.id), nullptr) << "a file of the assessment";
  EXPECT_EQ(backend.store().find("todos", "todo-1001-3")->at("attachments").size(), 1u);
}

// Signing in is done for its effect on the storage client, which then has credentials; the REST
// client it returns is not needed. The downloaded bytes are compared with the size and hash in the
// seeded record.
TEST_F(DevBackendTest, TheSeededFilesDownloadWithTheIdentityPoolsCredentials) {
  (void)signedInClient();
  const Json* record = backend.store().find("s3Objects", "s3-im1001-1");
  ASSERT_NE(record, nullptr);
  const S3Object object = S3Object::fromJson(*record);
  const platform::Bytes bytes = runUntilComplete(storage->s3().getObject(object.bucket, object.key), kBound);
  // Also guards the range below, which reads up to the fourth byte.
  ASSERT_GT(bytes.size(), 8u);
  // The first byte of a PNG file is not text; the three after it spell the name.
  EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 4), "PNG");
  EXPECT_EQ(object.size, static_cast<std::int64_t>(bytes.size()));
  // GLib returns newly allocated lower-case hexadecimal text, which has to be freed after the
  // comparison.
  gchar* hash = g_compute_checksum_for_data(G_CHECKSUM_SHA256, bytes.data(), bytes.size());
  EXPECT_EQ(object.fileHash, std::string(hash));
  g_free(hash);
}

// The tree is generated and not listed item by item in the seed. totalCount covers the nodes at
// the different depths, whereas allItems holds the 50 at the top. One branch is followed down to
// its leaves as a sample.
TEST_F(DevBackendTest, TheLargeEstimateCarriesAGeneratedTreeOfFiveThousandItems) {
  const auto client = signedInClient();
  const std::string treeUrl = Config::goRestUrl() + "/go-api/assessments/asm-1006/line-items-tree";
  const Json tree = treeOf(runUntilComplete(client->get(treeUrl), kBound));
  EXPECT_EQ(tree["totalCount"], 5000);
  ASSERT_EQ(tree["allItems"].size(), 50u);
  const Json& stage = tree["allItems"][0]["childLineItems"][0]["childLineItems"][0];
  EXPECT_EQ(stage["lineItemType"], "GROUP");
  EXPECT_EQ(stage["childLineItems"].size(), 15u) << "four levels: block, area, stage, leaves";
}

// The generated project is optional, so neither the project nor its first issue may exist by
// default. The issues' ids are the project's id with a hyphen and a number, starting at 0.
TEST_F(DevBackendTest, TheDefaultSeedHasNoLargeProject) {
  EXPECT_EQ(backend.store().find("pmProjects", kGeneratedProjectId), nullptr);
  EXPECT_EQ(backend.store().find("pmIssues", std::string(kGeneratedProjectId) + "-0"), nullptr);
}

// Builds the same backend with 2000 generated issues; the option has to be given at construction,
// which is why it takes a fixture of its own.
class LargeProjectDevBackendTest : public DevBackendTest {
 protected:
  LargeProjectDevBackendTest() : DevBackendTest({.seedDir = TESSAREL_DEV_BACKEND_SEED, .largeProjectIssues = 2000}) {}
};

// Checks the generated project through the same clients as a seeded one. It walks the issues once,
// collecting the statuses and counting the epics and the issues with a parent.
TEST_F(LargeProjectDevBackendTest, AskedForItTheDemoOwnsAProjectOfTwoThousandDatedIssuesHalfOfThemUnderEpics) {
  const auto client = signedInClient();
  const Json projects =
      runUntilComplete(client->get(Config::goRestUrl() + "/go-api/pm/projects"), kBound).json().value_or(Json());
  // The names in the project list show the number in its written form with a comma; part of the
  // reply is printed if none does.
  EXPECT_TRUE(std::ranges::any_of(namesIn(projects), [](const std::string& name) {
    return name.find("2,000") != std::string::npos;
  })) << projects.dump().substr(0, 400);

  const std::vector<std::shared_ptr<LineItem>> issues =
      runUntilComplete(cadix::CadixIssueApi(client, kGeneratedProjectId).list(), kBound);
  ASSERT_EQ(issues.size(), 2000u);
  std::set<std::string> statuses;
  int epics = 0;
  int underEpics = 0;
  for (const auto& issue : issues) {
    // Each issue needs a start and an end, with the start strictly earlier; equal times would
    // fail. The id is printed for the one that breaks the rule.
    EXPECT_TRUE(issue->timeStart && issue->timeEnd &&
                issue->timeStart->microsecondsSinceEpoch() < issue->timeEnd->microsecondsSinceEpoch())
        << *issue->id;
    if (issue->status) statuses.insert(issue->status->toString());
    if (issue->lineItemType == "EPIC") ++epics;
    // Counts the issues that have a parent of some kind, so it is compared with the half of 2000
    // that is meant to be nested.
    if (issue->parentLineItem) ++underEpics;
  }
  EXPECT_EQ(epics, 40);
  EXPECT_EQ(underEpics, 1000) << "half sit under an epic, the rest at the top of the List and on the Flow";
  EXPECT_GE(statuses.size(), 6u) << "every column of the board has cards";
}

// 0 means that no project is generated, and it is the answer for an unset variable, for zero, a
// negative number, trailing letters and empty text. A number that is too large is not refused but
// cut to 100000.
TEST(LargeProjectCount, IsReadFromTheEnvironmentAsAPositiveWholeNumber) {
  const struct {
    const char* text;
    int count;
  } cases[] = {{nullptr, 0}, {"2000", 2000}, {"0", 0}, {"-5", 0}, {"2k", 0}, {"", 0}, {"9999999", 100'000}};
  for (const auto& row : cases) {
    // A null text stands for the unset variable, which the environment keeps apart from one that
    // is set to nothing.
    if (row.text) {
      g_setenv(kLargeProjectVariable, row.text, TRUE);
    } else {
      g_unsetenv(kLargeProjectVariable);
    }
    EXPECT_EQ(largeProjectIssueCount(), row.count) << (row.text ? row.text : "unset");
  }
  // The environment belongs to the whole process, so the variable is removed again; otherwise a
  // later backend might read the last row's number.
  g_unsetenv(kLargeProjectVariable);
}

// Checks the arithmetic of the estimate before and after an edit. The tree is fetched a second
// time, so the new cost of the group is one that the backend worked out again and not something
// the client added up.
TEST_F(DevBackendTest, TheLineItemTreeIsPricedAndEditsArePricedAgain) {
  const auto client = signedInClient();
  const std::string treeUrl = Config::goRestUrl() + "/go-api/assessments/asm-1001/line-items-tree";
  const Json tree = treeOf(runUntilComplete(client->get(treeUrl), kBound));
  EXPECT_EQ(tree["totalCount"], 27);
  ASSERT_EQ(tree["allItems"].size(), 6u);
  // The total has to be the sum of the top-level costs, within half a cent.
  double roots = 0;
  for (const Json& root : tree["allItems"]) roots += root["cost"].get<double>();
  EXPECT_NEAR(tree["totalCost"].get<double>(), roots, 0.005);
  const Json& painting = tree["allItems"][4];
  ASSERT_EQ(painting["name"], "Painting");
  // 12 m2 at $24 and 38 m2 at $21 with a margin of 0.2; the tin of paint is a purchase and not part of it.
  EXPECT_NEAR(painting["cost"].get<double>(), (12 * 24 + 38 * 21) / 0.8, 0.005);

  // The edit sends the uid and the quantity alone. The unit price of 21 and the margin stay as
  // stored, so the answer is 840 / 0.8 = 1050.
  const std::vector<Json> edited = runUntilComplete(
      LineItemEditService(client).batchEditLineItems({Json{{"uid", "li-1001-21"}, {"quantity", 40}}}), kBound);
  ASSERT_EQ(edited.size(), 1u);
  EXPECT_NEAR(edited[0]["cost"].get<double>(), 40 * 21 / 0.8, 0.005);
  const Json after = treeOf(runUntilComplete(client->get(treeUrl), kBound));
  // The group follows its changed item: 288 + 840 = 1128, and 1128 / 0.8 = 1410.
  EXPECT_NEAR(after["allItems"][4]["cost"].get<double>(), (12 * 24 + 40 * 21) / 0.8, 0.005);
}

// Goes through the contacts client from end to end: filtered lists, the funnel and tags, two
// seeded contacts in detail, and then one contact that is created, updated, followed up and
// deleted.
TEST_F(DevBackendTest, TheContactsClientPassesEveryCheckAgainstTheSeededContacts) {
  const ContactsApi contacts(signedInClient());
  // `shown` is the number of items on the page and `total` the number that match the filter. They
  // differ in the last row: 25 contacts with an offset of 20 leave 5, although the limit is 10.
  const struct {
    ContactsFilters filters;
    std::size_t shown;
    std::int64_t total;
  } lists[] = {
      {{.categories = {"SUPPLIER"}}, 4, 4},
      {{.categories = {"subcontractor"}}, 6, 6},
      // The supplier picker's own filter: every seeded supplier and subcontractor.
      {{.categories = {"SUPPLIER", "SUBCONTRACTOR"}}, 10, 10},
      {{.categories = {"CLIENT"}}, 14, 14},
      // The add contractor dialog's: everyone.
      {{}, 25, 25},
      {{.stage = "lead"}, 4, 4},
      {{.status = "NEW"}, 2, 2},
      {{.tags = {"roofing"}}, 6, 6},
      {{.stage = "CUSTOMER", .categories = {"CLIENT"}}, 2, 2},
      {{.offset = 20, .limit = 10}, 5, 25},
  };
  for (const auto& each : lists) {
    // Names the filter in a failure message, since the rows have no label of their own.
    SCOPED_TRACE(toString(each.filters));
    const ContactPage page = runUntilComplete(contacts.listContacts(each.filters), kBound);
    EXPECT_EQ(page.items.size(), each.shown);
    EXPECT_EQ(page.total, each.total);
  }

  const ContactFunnel funnel = runUntilComplete(contacts.getContactFunnel(), kBound);
  EXPECT_EQ(funnel.summary.total, 25);
  EXPECT_EQ(funnel.summary.overdueFollowUps, 2);
  ASSERT_FALSE(funnel.topPriority.empty());
  // The highest priority is given to an overdue follow-up, so the order of this list matters.
  EXPECT_EQ(funnel.topPriority[0].reason, "Follow-up overdue");
  const OwnerContactTags tags = runUntilComplete(contacts.getOwnerContactTags(), kBound);
  EXPECT_NE(std::find(tags.tags.begin(), tags.tags.end(), "multiSite"), tags.tags.end());
  EXPECT_NE(std::find(tags.tags.begin(), tags.tags.end(), "hvac"), tags.tags.end());

  const Contact harbour = runUntilComplete(contacts.getContact("6f1c2a9e-3b4d-4e8a-9c1f-2d7e5a8b0c11"), kBound);
  ASSERT_TRUE(harbour.insurance && harbour.license);
  ASSERT_EQ(harbour.insurance->certifications.size(), 2U);
  EXPECT_TRUE(harbour.insurance->certifications[0].url);
  const Contact priya = runUntilComplete(contacts.getContact("1c7e5a90-2b3d-4f61-8a9e-0d1f2c3b4a01"), kBound);
  EXPECT_EQ(priya.deals.size(), 2U);
  EXPECT_EQ(priya.tasks.size(), 1U);
  EXPECT_EQ(priya.activities.at(0).activityType, ActivityType::stageChange);

  // The body is untidy on purpose of the check: values with spaces around them, lower-case stage
  // and category, a legal name of blanks, and certifications with a blank and a repeated entry.
  const Contact created =
      runUntilComplete(contacts.createContact(Json{{"displayName", " Nina Park "},
                                                   {"email", "nina@parkhomes.example"},
                                                   {"stage", " lead "},
                                                   {"category", "client"},
                                                   {"legalName", "  "},
                                                   {"tags", {"roofing", "multiSite"}},
                                                   {"insurance",
                                                    {{"category", "Public liability"},
                                                     {"startDate", "2026-07-01T00:00:00.000Z"},
                                                     {"certifications", {"0x7001", " ", "0x7001"}}}}}),
                       kBound);
  EXPECT_EQ(created.displayName, "Nina Park");
  EXPECT_EQ(created.category, ContactCategory::client);
  ASSERT_TRUE(created.insurance);
  // Three entries were sent: an id, a blank and the same id again. One certification is left, and
  // it carries the name of the file behind the id.
  ASSERT_EQ(created.insurance->certifications.size(), 1U);
  EXPECT_EQ(created.insurance->certifications[0].name, "Harbourline roof report - 12 Quay St.pdf");

  const Contact updated =
      runUntilComplete(contacts.updateContact(created.uid, Json{{"stage", "customer"},
                                                                {"title", "Owner"},
                                                                {"clearInsurance", true},
                                                                {"supplierPreferenceRank", 1},
                                                                {"supplierPreferenceScope", {"roofing"}}}),
                       kBound);
  EXPECT_EQ(updated.stage, ContactStage::customer);
  EXPECT_FALSE(updated.insurance);
  // The stage moves from lead to customer, and that change alone leaves an activity that records
  // the earlier stage. The other fields in the same body add none.
  ASSERT_EQ(updated.activities.size(), 1U);
  EXPECT_EQ(updated.activities[0].fromStage, "LEAD");
  // Fields are emptied through separate clear flags, so leaving a field out of the body means that
  // it stays as it is.
  const Contact cleared = runUntilComplete(
      contacts.updateContact(created.uid, Json{{"clearTitle", true}, {"clearSupplierPreference", true}}), kBound);
  EXPECT_FALSE(cleared.title);
  EXPECT_FALSE(cleared.supplierPreferenceRank);

  const DateTime next = DateTime::utc(2031, 3, 4, 9);
  // Logging a follow-up does two things: it sets the next date and adds an activity with the note.
  const Contact followed = runUntilComplete(contacts.logContactFollowUp(created.uid, false, next, "Called"), kBound);
  EXPECT_EQ(followed.nextFollowUpAt, next);
  EXPECT_EQ(followed.activities.back().body, "Called");
  // With the flag set and no next date, the stored date is cleared and does not linger from the
  // call before.
  EXPECT_FALSE(runUntilComplete(contacts.logContactFollowUp(created.uid, true, std::nullopt, std::nullopt), kBound)
                   .nextFollowUpAt);

  runUntilComplete(contacts.deleteContact(created.uid), kBound);
  // The exception shows that the contact is gone, and the total below shows that the seeded ones
  // are untouched.
  EXPECT_THROW((void)runUntilComplete(contacts.getContact(created.uid), kBound), ApiError);
  EXPECT_EQ(runUntilComplete(contacts.listContacts({}), kBound).total, 25);
}

// The portfolio figures span the hub's projects. The three sections have to account for the whole
// total: 3 + 2 + 1 = 6.
TEST_F(DevBackendTest, TheHubsPortfolioCountsSixAwaitingAndTheTwoActiveOverridesOfTheStormRepairs) {
  cadix::CadixCountsApi api(signedInClient());
  const cadix::AwaitingCounts awaiting = runUntilComplete(api.getAwaiting(), kBound);
  EXPECT_EQ(awaiting.total, 6);
  EXPECT_EQ(awaiting.bySection, (std::map<std::string, std::int64_t>{{"flow", 3}, {"intercept", 2}, {"invoices", 1}}));
  EXPECT_EQ(runUntilComplete(api.countActiveOverrides(), kBound), 2);
}

// Reads the attention feed for the whole portfolio and for one project. Each item is put through
// the client's own functions for the label and for whether the action can be carried out.
TEST_F(DevBackendTest, TheAttentionFeedServesEachActionOneNotAllowedAndEachProjectItsOwn) {
  cadix::CadixAttentionApi api(signedInClient());
  const cadix::CadixAttentionResponse portfolio =
      runUntilComplete(api.list(std::nullopt, cadix::DayRailScope::team), kBound);
  EXPECT_EQ(portfolio.total, 6);
  std::vector<std::string> labels;
  // Filled in step with `labels`, so the same index means the same item in both lists.
  std::vector<bool> supported;
  for (const cadix::CadixAttentionItem& item : portfolio.items) {
    supported.push_back(cadix::cadixAttentionActionSupported(item));
    labels.push_back(cadix::cadixAttentionActionLabel(item));
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"Correct programme dates", "Open task", "Review proposal", "Open task",
                                              "Review proposal", "Review proposal"}));
  // An item whose action is not allowed still has a label, so the feed can show it; the fifth
  // entry is that case.
  EXPECT_EQ(supported, (std::vector<bool>{true, true, true, true, false, true}))
      << "the fifth is not in allowedActions";

  const cadix::CadixAttentionResponse project =
      runUntilComplete(api.list(std::string("prj-3001"), cadix::DayRailScope::mine), kBound);
  // The project's feed is shorter than the portfolio's, and its total counts its own items.
  ASSERT_EQ(project.items.size(), 4u);
  EXPECT_EQ(project.total, 4);
  EXPECT_EQ(project.items[0].sources.size(), 2u);
  ASSERT_EQ(project.items[1].sources.size(), 1u);
  EXPECT_TRUE(cadix::cadixAttentionSourceSupported(project.items[1], project.items[1].sources[0])) << "a daily log";
}

// The forecast is 40 + 85 = 125 million cents against a contract of 100 million. The difference of
// 25 million cents is the quarter million in the test's name.
TEST_F(DevBackendTest, TheStormRepairsForecastRunsAQuarterMillionOverItsContractSum) {
  const auto client = signedInClient();
  // Both stay empty if the project is not in the list, and the comparisons below then fail instead
  // of reading a default of zero.
  std::optional<std::int64_t> contract;
  std::optional<std::string> currency;
  for (const auto& project : runUntilComplete(cadix::CadixProjectApi(client).list(), kBound)) {
    if (project->id == "prj-3001") {
      contract = project->contractSumCents;
      currency = project->currency;
    }
  }
  EXPECT_EQ(contract, 100'000'000);
  const HttpResponse money =
      runUntilComplete(client->get(Config::goRestUrl() + "/go-api/finance/projects/prj-3001/money-state"), kBound);
  const auto state = cadix::CadixFinanceMoneyState::fromJson(replyObject(money, "money state"));
  // The currency comes from two routes, the project list and the money state, and both have to
  // give the same one.
  EXPECT_EQ(currency, state.currency) << "the finance centre and the project's own sections show one currency";
  EXPECT_EQ(state.actual, 40'000'000);
  EXPECT_EQ(state.etc, 85'000'000);
  EXPECT_EQ(state.eac, 125'000'000);
}

// Reads the tasks assigned to the demo account over the six projects and then the schedule of each
// project that has one. The seeded dates are compared with the current day, because they are not
// fixed.
TEST_F(DevBackendTest, EveryHubProjectSeedsItsIssuesAndScheduleAndTheAttentionTaskIsAmongThem) {
  const auto client = signedInClient();
  const cadix::CadixProjectApi::Projects projects = runUntilComplete(cadix::CadixProjectApi(client).list(), kBound);
  ASSERT_EQ(projects.size(), 6u);
  const std::vector<cadix::MyTask> mine =
      runUntilComplete(cadix::fetchAssignedTasks(client, projects, "user-demo"), kBound);
  // The same call with a list of statuses narrows the result. One project has no tasks, so the
  // other five give one apiece.
  const std::vector<cadix::MyTask> today =
      runUntilComplete(cadix::fetchAssignedTasks(client, projects, "user-demo",
                                                 std::vector<ProcessingStatus>{ProcessingStatus::todayActive}),
                       kBound);
  EXPECT_EQ(today.size(), 5u) << "one task for today in each project";
  std::set<std::string> ids;
  for (const cadix::MyTask& task : mine) ids.insert(task.issue->id.value_or(""));
  EXPECT_TRUE(ids.contains("task-3001-roof"));
  for (const auto& project : projects) {
    // A project without tasks has no schedule worth checking, so it is passed over.
    if (project->id == kEmptyProject) continue;
    const cadix::CadixScheduleProjection schedule =
        runUntilComplete(cadix::fetchScheduleProjection(client, project->id.value_or("")), kBound);
    EXPECT_EQ(schedule.workingDays.size(), 5u) << *project->id;
    // prj-3001 has one baseline more than the others.
    EXPECT_EQ(schedule.baselineCount(), project->id == "prj-3001" ? 3u : 2u) << *project->id;
    EXPECT_TRUE(schedule.forecastFinish) << *project->id;
  }
  // Dates are seeded relative to the day the backend started.
  const std::string startDay =
      cadix::localDateOnly(DateTime::fromMicrosecondsSinceEpoch(platform::Clock::current().wallMillis() * 1000, true));
  for (const cadix::MyTask& task : today) {
    ASSERT_TRUE(task.issue->timeStart) << *task.issue->id;
    // Tasks for today start at noon UTC of the start day, which is why the text is put together
    // from that day and a fixed time.
    EXPECT_EQ(task.issue->timeStart->toIso8601Utc(), startDay + "T12:00:00.000Z") << *task.issue->id;
  }
}

// Finds people whose tasks overlap, then writes one of those tasks and asks for the schedule. The
// point of the second half is that the schedule is still answered in full after a write.
TEST_F(DevBackendTest, TheScheduleOfPrj3001IsAnsweredAfterATaskMovesAndItsTasksOverlapForPriyaAndTheDemoAccount) {
  const auto client = signedInClient();
  const cadix::CadixIssueApi api(client, "prj-3001");
  const auto issues = runUntilComplete(api.list(), kBound);
  // The conflicts are worked out by the client from the plain list of issues, so the seed has to
  // hold overlapping dates for at least two people.
  const std::vector<cadix::ResequenceConflict> proposals = cadix::computeResequenceConflicts(issues);
  std::set<std::string> people;
  for (const cadix::ResequenceConflict& proposal : proposals) people.insert(proposal.assignee->id.value_or(""));
  EXPECT_GE(proposals.size(), 3u);
  EXPECT_TRUE(people.contains("user-colleague")) << "Priya Nair";
  EXPECT_TRUE(people.contains("user-demo"));

  ASSERT_FALSE(proposals.empty());
  const auto& moved = proposals.front().second;
  // Guards the write below, which sends the task's own end time back. The request is a real
  // update, although the date does not move.
  ASSERT_TRUE(moved->timeEnd);
  (void)runUntilComplete(
      api.update(moved->id.value_or(""), cadix::issueUpdateBody(Json{{"timeEnd", moved->timeEnd->toIso8601Utc()}}, {}),
                 "updatePMIssue"),
      kBound);
  const cadix::CadixScheduleProjection schedule =
      runUntilComplete(cadix::fetchScheduleProjection(client, "prj-3001"), kBound);
  EXPECT_EQ(schedule.workingDays.size(), 5u);
  EXPECT_TRUE(schedule.forecastFinish);
  // These sizes describe the recomputed schedule; losing an activity or a baseline through the
  // write would change them.
  EXPECT_EQ(schedule.criticalPath.size(), 4u);
  EXPECT_EQ(schedule.baselineCount(), 3u);
  EXPECT_EQ(schedule.activities.size(), 5u);
}

// Follows a custom field through its life and then stores values for two existing fields on one
// issue, once by the path of the project's issues and once by the path of the single issue.
TEST_F(DevBackendTest, CustomFieldsAreCreatedRenamedReorderedAndDeletedAndIssuesKeepTheirValues) {
  const auto client = signedInClient();
  const cadix::CadixCustomFieldApi api(client, "prj-3001");
  const auto seeded = runUntilComplete(api.list(), kBound);
  std::vector<std::string> names;
  for (const auto& field : seeded) names.push_back(field->name);
  EXPECT_EQ(names, (std::vector<std::string>{"Trade", "Area (m²)", "Inspection", "Notes", "Tags", "Site contacts"}));
  const cadix::CustomFieldReply created =
      runUntilComplete(api.create(Json{{"name", "Crew"}, {"fieldType", "TEXT"}, {"orderKey", 6}}), kBound);
  ASSERT_TRUE(created.field->id);
  const std::string id = *created.field->id;
  // One update names the field and the next changes its place. Each body holds a single member,
  // and the answer carries the field after the change.
  EXPECT_EQ(runUntilComplete(api.update(id, Json{{"name", "Crew lead"}}), kBound).field->name, "Crew lead");
  EXPECT_EQ(runUntilComplete(api.update(id, Json{{"orderKey", 0}}), kBound).field->orderKey, 0);
  (void)runUntilComplete(api.update(id, Json{{"deletedAt", "2025-03-09T00:00:00.000Z"}}), kBound);
  // A field is deleted by writing a deletedAt date through the same update call. The record may
  // remain, but the list no longer shows it.
  EXPECT_EQ(runUntilComplete(api.list(), kBound).size(), seeded.size()) << "a deleted field leaves the list";

  const std::string listText = R"({"v":1,"fields":{"cf-3001-notes":"From the list"}})";
  const cadix::CadixIssueApi issues(client, "prj-3001");
  (void)runUntilComplete(
      issues.update("task-3001-4", cadix::issueUpdateBody(Json{{"customFieldValues", listText}}, std::nullopt),
                    "updatePMIssue"),
      kBound);
  // Written by the one path and read by the other, so both have to work on the same record.
  EXPECT_EQ(runUntilComplete(cadix::fetchIssueDetail(client, "task-3001-4"), kBound).issue->customFieldValues,
            listText);
  // The values are one JSON text, which is stored and returned as it is. The 5.0 makes this
  // visible: parsing and writing it again could change the text, and the comparison is exact.
  const std::string detailText = R"({"v":1,"fields":{"cf-3001-area":5.0}})";
  (void)runUntilComplete(
      cadix::updateIssueDetail(client, "task-3001-4",
                               cadix::issueUpdateBody(Json{{"customFieldValues", detailText}}, std::nullopt)),
      kBound);
  const auto listed = runUntilComplete(issues.list(), kBound);
  const auto stored = std::ranges::find_if(listed, [](const auto& issue) { return issue->id == "task-3001-4"; });
  // Checked before the iterator is followed, as the task might not be in the list.
  ASSERT_NE(stored, listed.end());
  EXPECT_EQ((*stored)->customFieldValues, detailText);
}

// An issue update has two parts: what to set and what to remove. The test fills both at once and
// then checks a field that neither part names.
TEST_F(DevBackendTest, IssueWritesApplyTheSetAndRemoveBodyAndAnswerTheWholeIssue) {
  const cadix::CadixIssueApi api(signedInClient(), "prj-3001");
  // The new assignee and parent are in the first part and the old ones in the second, so neither
  // is doubled. For a plain field such as timeEnd, true in the second part means that the value is
  // cleared.
  const Json body = cadix::issueUpdateBody(
      Json{{"assignedUser", {{{"id", "user-colleague"}}}},
           {"parentLineItem", {{"id", "story-3001-1"}}},
           {"status", "IN_PROGRESS"}},
      Json{{"assignedUser", {{{"id", "user-demo"}}}}, {"parentLineItem", {{"id", "story-3001-2"}}}, {"timeEnd", true}});
  const cadix::IssueReply moved = runUntilComplete(api.update("task-3001-3", body, "updatePMIssue"), kBound);
  ASSERT_EQ(moved.issue->assignedUser.size(), 1u);
  // The body sends just the id of the person; the answer holds the person's record, so the backend
  // looked it up.
  EXPECT_EQ(moved.issue->assignedUser[0]->firstName, "Priya");
  ASSERT_TRUE(moved.issue->parentLineItem);
  EXPECT_EQ(moved.issue->parentLineItem->id, "story-3001-1");
  EXPECT_FALSE(moved.issue->timeEnd);
  EXPECT_EQ(moved.issue->status, ProcessingStatus::inProgress);
  EXPECT_EQ(moved.issue->name, "Dry out ceiling") << "what the body does not name stays";

  const cadix::IssueReply created =
      runUntilComplete(api.create(Json{{"name", "Check gutters"}, {"lineItemType", "TASK"}}), kBound);
  ASSERT_TRUE(created.issue->id);
  runUntilComplete(api.remove(*created.issue->id), kBound);
  const auto issues = runUntilComplete(api.list(), kBound);
  // The created issue has to be gone while a seeded one is still listed, so an empty list would
  // not pass.
  EXPECT_TRUE(std::ranges::none_of(issues, [&created](const auto& issue) { return issue->id == created.issue->id; }));
  EXPECT_TRUE(std::ranges::any_of(issues, [](const auto& issue) { return issue->id == "task-3001-roof"; }));
}

// Checks the seeded tasks that the selection bar is tried on, then changes one and deletes another
// through the batch calls. A batch write sends very little, and the other fields of the issue have
// to survive it.
TEST_F(DevBackendTest, TheSelectionBarsBatchWritesOnTheIssuePathKeepOrderKeysAndParents) {
  const auto client = signedInClient();
  const cadix::CadixIssueApi api(client, "prj-1002");
  // Gives a null pointer when the id is not in the list, which the assertions test before using
  // the result.
  const auto find = [](const auto& issues, const std::string& id) {
    const auto found = std::ranges::find_if(issues, [&id](const auto& issue) { return issue->id == id; });
    return found == issues.end() ? nullptr : *found;
  };
  const auto seeded = runUntilComplete(api.list(), kBound);
  const auto first = find(seeded, "task-1002-tiling-a");
  const auto second = find(seeded, "task-1002-tiling-b");
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->orderKey, 1000);
  // The keys 1000 and 1001 are neighbours, so a task cannot be placed between them with a whole
  // number.
  EXPECT_EQ(second->orderKey, 1001) << "siblings with no whole key between them";
  const auto lateStart = find(seeded, "task-1002-late-start");
  ASSERT_TRUE(lateStart && lateStart->timeStart && lateStart->timeEnd);
  // The task is seeded with its start after its end, a case the hub has to show without failing.
  EXPECT_GT(lateStart->timeStart->microsecondsSinceEpoch(), lateStart->timeEnd->microsecondsSinceEpoch());
  EXPECT_TRUE(find(seeded, "task-1002-due-today") && find(seeded, "task-1002-overdue") && find(seeded, "bug-1002-1"));

  runUntilComplete(cadix::batchUpdateIssueStatus(client, "task-1002-tiling-b", "SUCCEEDED"), kBound);
  runUntilComplete(cadix::batchDeleteIssue(client, "task-1002-due-today"), kBound);
  const auto after = runUntilComplete(api.list(), kBound);
  const auto changed = find(after, "task-1002-tiling-b");
  ASSERT_TRUE(changed);
  EXPECT_EQ(changed->status, ProcessingStatus::succeeded);
  // The batch call changed the status alone; the order key and, below, the parent are as they
  // were.
  EXPECT_EQ(changed->orderKey, 1001);
  ASSERT_TRUE(changed->parentLineItem);
  EXPECT_EQ(changed->parentLineItem->id, "task-1002-tiling");
  EXPECT_FALSE(find(after, "task-1002-due-today"));
}

// The task inspector's seed: a chain of three linked tasks, the statuses it shows apart, and 45 more to link.
TEST_F(DevBackendTest, TheInspectorsTasksLinkAndUnlinkOnTheProjectIssuePath) {
  // The chain is read first, from the last task back to the first, followed by tasks with
  // different statuses. The second half links two tasks and unlinks them again.
  const auto client = signedInClient();
  const cadix::CadixIssueApi api(client, "prj-3003");
  const auto find = [](const auto& issues, const std::string& id) {
    const auto found = std::ranges::find_if(issues, [&id](const auto& issue) { return issue->id == id; });
    return found == issues.end() ? nullptr : *found;
  };
  const auto seeded = runUntilComplete(api.list(), kBound);
  const auto tie = find(seeded, "task-3003-tie");
  ASSERT_TRUE(tie);
  ASSERT_EQ(tie->dependencyLineItems.size(), 1u);
  EXPECT_EQ(tie->dependencyLineItems[0]->id, "task-3003-rebar");
  EXPECT_EQ(tie->dependencyLineItems[0]->name, "Order reinforcing steel") << "a link carries the task's name";
  // The chain goes on here: the tie waits for the rebar, and the rebar for the grid.
  EXPECT_EQ(find(seeded, "task-3003-rebar")->dependencyLineItems.at(0)->id, "task-3003-grid");
  EXPECT_EQ(find(seeded, "task-3003-excavator")->status, ProcessingStatus::cancelled);
  EXPECT_EQ(find(seeded, "task-3003-footing-check")->status, ProcessingStatus::approved);
  EXPECT_FALSE(find(seeded, "task-3003-bollards")->description);
  // The id prefix picks out the additional tasks, so the count does not depend on how many others
  // the project has.
  EXPECT_EQ(std::ranges::count_if(
                seeded, [](const auto& issue) { return issue->id && issue->id->starts_with("task-3003-snag-"); }),
            45);

  // The link is sent as an id, and the answer shows the linked task's name. The part for removals
  // is left empty with nullopt.
  const cadix::IssueReply linked = runUntilComplete(
      api.update("task-3003-bollards",
                 cadix::issueUpdateBody(Json{{"dependencyLineItems", {{{"id", "task-3003-grid"}}}}}, std::nullopt),
                 "updatePMIssue"),
      kBound);
  ASSERT_EQ(linked.issue->dependencyLineItems.size(), 1u);
  EXPECT_EQ(linked.issue->dependencyLineItems[0]->name, "Set out grid lines");
  // Here the part to set is an empty object and the link is in the part to remove.
  const cadix::IssueReply unlinked = runUntilComplete(
      api.update("task-3003-bollards",
                 cadix::issueUpdateBody(Json::object(), Json{{"dependencyLineItems", {{{"id", "task-3003-grid"}}}}}),
                 "updatePMIssue"),
      kBound);
  EXPECT_TRUE(unlinked.issue->dependencyLineItems.empty());
  const cadix::IssueReply single = runUntilComplete(cadix::fetchIssueDetail(client, "task-3003-pump"), kBound);
  EXPECT_EQ(single.issue->name, "Pump out footing trenches");
}

// Every read of the hub's stores, decoded by the clients the stores use.
TEST_F(DevBackendTest, EveryHubReadDecodesFromTheSeed) {
  // Goes through the hub's read routes for each of the six projects with the clients that decode
  // them. The calls whose results are dropped still count, because a reply that cannot be decoded
  // throws.
  const auto client = signedInClient();
  const cadix::CadixProjectApi::Projects projects = runUntilComplete(cadix::CadixProjectApi(client).list(), kBound);
  ASSERT_EQ(projects.size(), 6u);
  std::map<std::string, std::size_t> rolesByProject;
  for (const auto& project : projects) {
    const std::string id = project->id.value_or("");
    // Kept for the check after the loop, where the roles of one project are looked up by its id.
    rolesByProject[id] = project->userRoles.size();
    const auto issues = runUntilComplete(cadix::CadixIssueApi(client, id).list(), kBound);
    if (id == kEmptyProject) {
      // The new project must have no issues; the rest of the loop needs at least one and is
      // skipped.
      EXPECT_TRUE(issues.empty()) << id;
      continue;
    }
    ASSERT_FALSE(issues.empty()) << id;
    const cadix::IssueReply detail =
        runUntilComplete(cadix::fetchIssueDetail(client, issues.front()->id.value_or("")), kBound);
    EXPECT_EQ(detail.issue->id, issues.front()->id) << id;
    const auto fields = runUntilComplete(cadix::CadixCustomFieldApi(client, id).list(), kBound);
    ASSERT_EQ(fields.size(), 6u) << id << ": the deleted one is not listed";
    EXPECT_EQ(fields.front()->optionsList().size(), 3u) << id;
    // One definition has no order key, so a reader must treat the key as optional.
    EXPECT_EQ(fields[4]->orderKey, std::nullopt) << id << ": one definition without a key";
    (void)runUntilComplete(cadix::CadixAttentionApi(client).list(id, cadix::DayRailScope::team), kBound);
    (void)runUntilComplete(cadix::fetchScheduleProjection(client, id), kBound);
  }
  EXPECT_EQ(rolesByProject["prj-3002"], 3u);
  const auto managed = std::ranges::find_if(projects, [](const auto& p) { return p->id == "prj-3002"; });
  ASSERT_NE(managed, projects.end());
  // Looks for the demo account's role on this project by both the role and the user; other members
  // may have the same role.
  const auto manager = std::ranges::find_if((*managed)->userRoles, [](const auto& role) {
    return role->role == Role::user && role->user && role->user->id == "user-demo";
  });
  ASSERT_NE(manager, (*managed)->userRoles.end());
  EXPECT_EQ((*manager)->status, UserRoleStatus::active);

  CompanyDataApi companies(client);
  const auto roles = runUntilComplete(companies.listCurrentUserCompanies(), kBound);
  ASSERT_EQ(roles.size(), 1u);
  ASSERT_TRUE(roles[0]->entity);
  EXPECT_EQ(roles[0]->entity->userType, UserType::company);
  const auto members = runUntilComplete(companies.listCompanyMembers(roles[0]->entity->id.value_or("")), kBound);
  std::vector<std::string> names;
  // A member without a user and one whose user has no first name both give empty text, which is
  // why the expected list ends with two blanks.
  for (const auto& member : members) names.push_back(member->user ? member->user->firstName.value_or("") : "");
  EXPECT_EQ(names, (std::vector<std::string>{"Sam", "Priya", "Tom", "Lena", "Nadia", "Marco", "Jess", "Omar", "", ""}))
      << "the site office's member has only an e-mail";
  // Tells the two blanks apart: the last member has no user record at all.
  EXPECT_EQ(members.back()->user, nullptr) << "the last member has no user";
}

// The project finance lists that the finance providers fetch themselves, each read with its record's reader.
template <class Record>
std::vector<Record> financeListOf(const std::shared_ptr<HttpClientWrapper>& client, const std::string& path) {
  // Fetches the path as the finance providers do and hands each element to the record's own
  // reader. An element that cannot be read therefore fails the test that called this.
  const HttpResponse response = runUntilComplete(client->get(Config::goRestUrl() + path), kBound);
  std::vector<Record> records;
  for (const Json& element : replyArray(response, "list")) records.push_back(Record::fromJson(element));
  return records;
}

// The stored "cost" of one of prj-3001's issues, or null.
Json issueCostOf(const std::shared_ptr<HttpClientWrapper>& client, const std::string& issueId) {
  // The issues come from the list route, so a cost that was committed or undone is seen where the
  // hub's pages read it.
  const HttpResponse response =
      runUntilComplete(client->get(Config::goRestUrl() + "/go-api/pm/projects/prj-3001/issues"), kBound);
  for (const Json& issue : replyArray(response, "issues")) {
    // Null is returned both for an issue without a cost and for one that is not found, so callers
    // compare it with an earlier reading or with an expected number.
    if (readString(issue, "id") == issueId) return issue.contains("cost") ? issue["cost"] : Json();
  }
  return Json();
}

// Takes the three parts of the section in turn. For each it reads the seed, performs a write and
// reads again: dials, hold points and overrides.
TEST_F(DevBackendTest, TheInterceptSectionHasDialsHoldPointsAndOverridesAndItsWritesChangeThem) {
  const cadix::CadixInterceptApi api(signedInClient());
  const auto dials = runUntilComplete(api.automationDials("prj-3001"), kBound);
  ASSERT_EQ(dials.size(), 3u);
  EXPECT_EQ(dials[0].level, cadix::CadixAutomationLevel::autoCommitUnderLimit);
  // A locked dial has to say why.
  EXPECT_TRUE(dials[2].locked && !dials[2].lockReason.empty());
  runUntilComplete(
      api.putAutomationDial("prj-3001", "schedule_update", cadix::CadixAutomationLevel::autoCommitAlways, 0), kBound);
  // The dial that was written is the second in the list; its order does not change with its level.
  EXPECT_EQ(runUntilComplete(api.automationDials("prj-3001"), kBound)[1].level,
            cadix::CadixAutomationLevel::autoCommitAlways);

  const auto holdPoints = runUntilComplete(api.holdPoints("prj-3001"), kBound);
  ASSERT_EQ(holdPoints.size(), 3u);
  // Two of the three hold points are active at first. One is released and a new one is created, so
  // the later list has one more entry, not a replaced one.
  EXPECT_EQ(std::count_if(holdPoints.begin(), holdPoints.end(), [](const auto& hold) { return hold.active; }), 2);
  EXPECT_EQ(runUntilComplete(api.releaseHoldPoint("prj-3001", holdPoints[0].id), kBound), 1);
  const std::string created =
      runUntilComplete(api.createHoldPoint("prj-3001", "JOB", "roof_order", "Check it"), kBound);
  EXPECT_FALSE(created.empty());
  const auto after = runUntilComplete(api.holdPoints("prj-3001"), kBound);
  ASSERT_EQ(after.size(), 4u);
  // A released hold point stays in the list and is merely no longer active. The new one is added
  // at the end.
  EXPECT_FALSE(after[0].active);
  EXPECT_TRUE(after[3].active);
  EXPECT_EQ(after[3].subjectKey, "roof_order");

  const tessarel::DateTime now =
      tessarel::DateTime::fromMicrosecondsSinceEpoch(platform::Clock::current().wallMillis() * 1000, true);
  const auto overrides = runUntilComplete(api.overrides("prj-3001"), kBound);
  ASSERT_EQ(overrides.size(), 4u);
  // The seeded overrides show different states: the second is stale and yet active, and the third
  // has lapsed by the current time.
  EXPECT_TRUE(overrides[1].stale && overrides[1].active);
  EXPECT_TRUE(overrides[2].lapsed(now));
  EXPECT_FALSE(overrides[0].releaseCondition.empty());
  EXPECT_GT(overrides[0].suppressedCount, 0);
  EXPECT_EQ(runUntilComplete(api.releaseProjectOverride("prj-3001", overrides[1].id), kBound), 3);
  (void)runUntilComplete(api.createProjectOverride("prj-3001", "Crane booked for Friday", "JOB:crane", "PROJECT"),
                         kBound);
  const auto register_ = runUntilComplete(api.overrides("prj-3001"), kBound);
  // Four overrides and the created one. The released override keeps its place at index 1, so the
  // register remains a record of what was once in force.
  ASSERT_EQ(register_.size(), 5u);
  EXPECT_FALSE(register_[1].active);
  EXPECT_EQ(register_[4].premiseText, "Crane booked for Friday");
  EXPECT_TRUE(register_[4].active);
}

// Takes the agent's drafts through a decision, an undo and an interception. After each step the
// cost of the linked issue is read, which shows whether a value was really committed.
TEST_F(DevBackendTest, TheAgentsProposalsDecideAndUndoTheirCommittedCostAndPreviewTheirCascade) {
  const auto client = signedInClient();
  const cadix::CadixProposalsApi proposals(client);
  const tessarel::DateTime now =
      tessarel::DateTime::fromMicrosecondsSinceEpoch(platform::Clock::current().wallMillis() * 1000, true);
  std::vector<std::string> reasons;
  for (const cadix::Proposal& proposal : runUntilComplete(proposals.listProposals("prj-3001"), kBound)) {
    // An empty reason means that the draft can be committed. The expected list below has one draft
    // for each obstacle, in listing order.
    reasons.push_back(proposal.id + ": " + proposal.commitBlockedReason(now));
  }
  EXPECT_EQ(reasons,
            (std::vector<std::string>{
                "prop-3001-ridge: ",
                "prop-3001-gutter: A hold point blocks this draft: Hold point HP-2: roof inspection pending",
                "prop-3001-labour: A standing override already overruled this draft: Standing override: storm work is "
                "billed at the emergency rate",
                "prop-3001-plaster: This draft lapsed and is no longer safe to commit — re-run the job for a current "
                "reading.",
                "prop-3001-order: This draft never reached the queue — its envelope could not be routed to anything "
                "that could apply it: no handler applies purchase-order lines on this project",
                "prop-3001-stain: This draft has already been decided.", "prop-3001-supplier: ", "prop-3001-note: "}));
  const auto listed = runUntilComplete(proposals.listProposals("prj-3001"), kBound);
  // A proposed value is kept as JSON text. It may be an object holding the field's own member or,
  // as in the next check, a plain string with its quotation marks.
  EXPECT_EQ(listed[1].proposedValue, R"({"cost": 96000})") << "the field's own member";
  EXPECT_EQ(listed[6].proposedValue, R"("Harbour Roofing Pty Ltd")") << "a JSON string";
  EXPECT_EQ(listed[6].sources.size(), 2u);
  EXPECT_TRUE(listed[7].reasoning.empty() && listed[7].sources.empty() && !listed[7].confidence) << "a bare one";

  // Remembered before the approval, since the undo has to bring back exactly this, including null
  // if there was no cost.
  const Json before = issueCostOf(client, "task-3001-2");
  (void)runUntilComplete(proposals.decide("prop-3001-ridge", cadix::ProposalGesture::approve), kBound);
  // Approving writes the proposed cost to the issue.
  EXPECT_EQ(issueCostOf(client, "task-3001-2"), Json(184500));
  const auto decided = runUntilComplete(proposals.listProposals("prj-3001"), kBound);
  EXPECT_EQ(decided[0].state, cadix::ProposalState::set);
  ASSERT_TRUE(decided[0].decision);
  EXPECT_EQ(decided[0].decision->gesture, "APPROVE");
  try {
    (void)runUntilComplete(proposals.decide("prop-3001-ridge", cadix::ProposalGesture::reject), kBound);
    ADD_FAILURE() << "a decided draft was decided again";
  } catch (const ApiError& error) {
    // A draft that has been decided cannot be decided again; the second gesture is a conflict.
    EXPECT_EQ(error.code(), "HTTP_409");
  }
  // The undo restores the cost and also opens the draft again, so that it can be committed or
  // intercepted afterwards.
  runUntilComplete(proposals.undo("prop-3001-ridge"), kBound);
  EXPECT_EQ(issueCostOf(client, "task-3001-2"), before);
  EXPECT_TRUE(runUntilComplete(proposals.listProposals("prj-3001"), kBound)[0].canCommit(now));
  (void)runUntilComplete(proposals.decide("prop-3001-ridge", cadix::ProposalGesture::intercept,
                                          {.premiseText = "Ridge capping is priced per metre", .scope = "PROJECT"}),
                         kBound);
  const auto overridden = runUntilComplete(proposals.listProposals("prj-3001"), kBound);
  EXPECT_EQ(overridden[0].state, cadix::ProposalState::overridden);
  // The premise given with the interception becomes the note of the decision.
  EXPECT_EQ(overridden[0].decision->note, "Ridge capping is priced per metre");
  EXPECT_EQ(issueCostOf(client, "task-3001-2"), before) << "an intercept commits no value";

  const cadix::CadixCascadeApi cascade(client);
  std::vector<cadix::CadixCascadeEffectSeverity> severities;
  for (const auto& effect : runUntilComplete(cascade.preview("prop-3001-ridge"), kBound)) {
    severities.push_back(effect.severity);
  }
  // One effect of each severity, in the order the preview returns them.
  EXPECT_EQ(severities, (std::vector<cadix::CadixCascadeEffectSeverity>{
                            cadix::CadixCascadeEffectSeverity::ok, cadix::CadixCascadeEffectSeverity::warn,
                            cadix::CadixCascadeEffectSeverity::bad, cadix::CadixCascadeEffectSeverity::info}));
  // A draft without further consequences gives an empty list and no error.
  EXPECT_TRUE(runUntilComplete(cascade.preview("prop-3001-labour"), kBound).empty());
}

// Section 04 of prj-3001: materials due from yesterday to beyond a week out, one on a purchase order already, and a
// pool group whose consolidation raises the purchase order that holds its material.
TEST_F(DevBackendTest, TheDemoProjectsMaterialsAreDueOnRelativeDaysAndConsolidatingRaisesTheirOrder) {
  // Reads the project's materials, orders and order pool as raw replies and passes them to the
  // hub's models. The due dates are checked as distances from today, because the seed moves with
  // the current day.
  const auto client = signedInClient();
  // The reply of each route is returned whole, or as null if it holds no JSON.
  const auto jsonAt = [&client](const std::string& path) {
    const HttpResponse response = runUntilComplete(client->get(Config::goRestUrl() + path), kBound);
    return response.json().value_or(Json());
  };
  const cadix::MaterialExtras extras = cadix::materialExtrasFromJson(jsonAt("/go-api/pm/projects/prj-3001/issues"));
  // The real time and the local calendar day are used, since the question is how many days away a
  // delivery is for the person on site.
  const CivilDate today = localDate(DateTime::fromMicrosecondsSinceEpoch(g_get_real_time(), false));
  // Negative numbers lie in the past: -1 was due yesterday, 0 is today, and 8 is just beyond a
  // week.
  const std::map<std::string, int> due = {{"mat-3001-sheet", -1},     {"mat-3001-gib", 0},
                                          {"mat-3001-pvc", 3},        {"mat-3001-flashing", 7},
                                          {"mat-3001-insulation", 8}, {"prod-3001-hangers", -2}};
  for (const auto& [id, days] : due) {
    ASSERT_TRUE(extras.contains(id) && extras.at(id).requiredBy) << id;
    EXPECT_EQ(daysBetween(today, dateAsRead(*extras.at(id).requiredBy)), days) << id;
  }
  EXPECT_EQ(extras.at("mat-3001-sheet").purchaseQuantity, 26);
  // The seed has this quantity as text, and the reader has to turn it into a number.
  EXPECT_EQ(extras.at("mat-3001-gib").purchaseQuantity, 10) << "a purchase quantity written as text";
  // A material without additional details has no entry at all.
  EXPECT_FALSE(extras.contains("mat-3001-sealant"));
  // Collects the ids of the materials that stand on some purchase order. An order without lines
  // and a line without a material are passed over.
  const auto orderedIds = [&jsonAt] {
    std::set<std::string> ids;
    for (const Json& order : jsonAt("/go-api/pm/projects/prj-3001/purchase-orders")) {
      const Json* lines = readArray(order, "lines");
      for (const Json& line : lines ? *lines : Json::array()) {
        const Json* lineItem = readObject(line, "lineItem");
        if (lineItem) ids.insert(readString(*lineItem, "id").value_or(""));
      }
    }
    return ids;
  };
  EXPECT_TRUE(orderedIds().contains("mat-3001-battens"));
  // Checked before the consolidation, so its presence at the end must come from the new order.
  EXPECT_FALSE(orderedIds().contains("mat-3001-sheet"));
  const Json pool = jsonAt("/go-api/pm/order-pool?projectId=prj-3001");
  EXPECT_EQ(cadix::CadixOrderPool::fromJson(pool).groups.size(), 3u);
  EXPECT_EQ(cadix::CadixOrderPool::fromJson(pool).supplierGroups.size(), 3u);
  const HttpResponse consolidated =
      runUntilComplete(client->post(Config::goRestUrl() + "/go-api/pm/order-pool/consolidate",
                                    Json{{"groupKey", "pool-colorbond-sheet"}}),
                       kBound);
  EXPECT_EQ(cadix::CadixOrderPoolGroup::fromJson(replyObject(consolidated, "group")).materialName,
            "Colorbond roof sheet 0.42 BMT");
  EXPECT_TRUE(orderedIds().contains("mat-3001-sheet"));
}

// Covers the pages of the finance centre that work across projects: the order pool, the reports,
// the rate patterns and the back-cost chart. Where a write is involved, the page is read again
// after it.
TEST_F(DevBackendTest, TheOrderPoolReportsRatePatternsAndBackCostChartServeTheFinanceCentre) {
  const auto client = signedInClient();
  const auto objectAt = [&client](const std::string& path) {
    return replyObject(runUntilComplete(client->get(Config::goRestUrl() + path), kBound), path);
  };
  const cadix::CadixOrderPool company = cadix::CadixOrderPool::fromJson(objectAt("/go-api/finance/order-pool"));
  ASSERT_EQ(company.groups.size(), 3u);
  // The first group joins the needs of two projects, while the second stands for a group on a
  // single one.
  EXPECT_EQ(company.groups[0].projectIds, (std::vector<std::string>{"prj-3001", "prj-3002"}));
  ASSERT_EQ(company.supplierGroups.size(), 3u);
  EXPECT_EQ(company.supplierGroups[2].first, "") << "a supplier without a name";
  EXPECT_EQ(company.groups[1].projectIds.size(), 1u) << "a group on one project";
  EXPECT_EQ(cadix::CadixOrderPool::fromJson(objectAt("/go-api/pm/order-pool?projectId=prj-3002")).groups.size(), 0u);
  // Posts the same group each time, so the second call shows how a repetition is answered.
  const auto consolidate = [&client] {
    const HttpResponse reply = runUntilComplete(client->post(Config::goRestUrl() + "/go-api/pm/order-pool/consolidate",
                                                             Json{{"groupKey", "pool-colorbond-sheet"}}),
                                                kBound);
    return cadix::CadixOrderPoolGroup::fromJson(replyObject(reply, "group"));
  };
  const cadix::CadixOrderPoolGroup first = consolidate();
  EXPECT_FALSE(first.alreadyConsolidated);
  EXPECT_EQ(first.createdPurchaseOrders, 1);
  // The group says that it was consolidated already, and the pool's own listing agrees in the next
  // check.
  EXPECT_TRUE(consolidate().alreadyConsolidated) << "a second consolidation finds the first";
  EXPECT_TRUE(cadix::CadixOrderPool::fromJson(objectAt("/go-api/finance/order-pool")).groups[0].alreadyConsolidated);
  const Json orders = replyArray(
      runUntilComplete(client->get(Config::goRestUrl() + "/go-api/finance/projects/prj-3001/purchase-orders"), kBound),
      "orders");
  std::size_t drafts = 0;
  // Adds one for each order with the reference that the pool gives to its drafts.
  for (const Json& order : orders) drafts += tessarel::readString(order, "reference") == "PO-3001-POOL-1" ? 1 : 0;
  EXPECT_EQ(drafts, 2u) << "each consolidation leaves a draft purchase order";

  const Json reports = objectAt("/go-api/finance/reports");
  ASSERT_EQ(reports["reports"].size(), 3u);
  EXPECT_EQ(cadix::CadixFinanceReport::fromJson(reports["reports"][1]).figures.size(), 3u);
  const cadix::CadixFinanceReport blankDraft = cadix::CadixFinanceReport::fromJson(reports["reports"][2]);
  EXPECT_EQ(blankDraft.status, "draft");
  EXPECT_TRUE(blankDraft.figures.empty());
  // Issuing changes the report's status, and the change is seen both in the answer and in the list
  // read afterwards.
  const HttpResponse issued =
      runUntilComplete(client->post(Config::goRestUrl() + "/go-api/finance/reports/rep-2025-03/issue"), kBound);
  EXPECT_EQ(cadix::CadixFinanceReport::fromJson(replyObject(issued, "report")).status, "ISSUED");
  EXPECT_EQ(cadix::CadixFinanceReport::fromJson(objectAt("/go-api/finance/reports")["reports"][1]).status, "ISSUED");
  std::vector<double> overruns;
  const Json patterns = objectAt("/go-api/finance/back-cost/patterns");
  for (const Json& pattern : patterns["patterns"]) {
    overruns.push_back(cadix::CadixRatePattern::fromJson(pattern).averageOverrunPct);
  }
  // The patterns cover an overrun, one with decimals, none at all and a negative one, where the
  // work cost less than planned.
  EXPECT_EQ(overruns, (std::vector<double>{8.0, 7.99, 0, -12.34}));

  // The same reply is read by two models, one for the chart's entries and one for the details.
  const Json chart = objectAt("/go-api/finance/projects/prj-3001/back-cost");
  std::size_t withInvoices = 0;
  for (const Json& entry : chart["costTypes"]) {
    if (!cadix::CadixFinanceBackCostChartEntry::fromJson(entry).invoices.empty()) ++withInvoices;
  }
  EXPECT_GT(withInvoices, 0u);
  const cadix::BackCostDetail detail = cadix::BackCostDetail::fromJson(chart);
  // Each flag records that an unusual case occurs somewhere in the chart: a line without a cost
  // type, an invoice with a negative amount, and one whose number is a single space.
  bool unallocated = false;
  bool credit = false;
  bool blankNumber = false;
  for (const cadix::BackCostLine& line : detail.costTypes) {
    unallocated = unallocated || !line.costType;
    for (const cadix::BackCostInvoice& invoice : line.invoices) {
      credit = credit || invoice.amount < 0;
      blankNumber = blankNumber || invoice.invoiceNumber == " ";
    }
  }
  EXPECT_TRUE(unallocated);
  EXPECT_TRUE(credit);
  EXPECT_TRUE(blankNumber);
}

// For two projects it reads the finance routes in turn and expects something in each. It then
// checks chosen records of prj-3001 closely and finishes with the writes, reading several of them
// back.
TEST_F(DevBackendTest, EveryFinanceReadOfTheTwoAustralianProjectsDecodesFromTheSeedAndWritesAnswerObjects) {
  const auto client = signedInClient();
  const cadix::CadixFinanceApi api(client);
  for (const std::string id : {"prj-3001", "prj-3002"}) {
    const std::string finance = "/go-api/finance/projects/" + id;
    const HttpResponse money = runUntilComplete(client->get(Config::goRestUrl() + finance + "/money-state"), kBound);
    const auto state = cadix::CadixFinanceMoneyState::fromJson(replyObject(money, "money state"));
    EXPECT_EQ(state.currency, "AUD") << id;
    EXPECT_EQ(state.costTypeRollup.size(), 5u) << id;
    // Four lists that the finance providers fetch on their own are put into the bundle the page
    // works with.
    cadix::CadixFinanceProjectBundle bundle{
        .purchaseOrders = financeListOf<cadix::CadixFinancePurchaseOrder>(client, finance + "/purchase-orders"),
        .invoices = financeListOf<cadix::CadixFinanceInvoice>(client, finance + "/supplier-invoices"),
        .payments = financeListOf<cadix::CadixFinancePayment>(client, finance + "/payments"),
        .dailyLogs = financeListOf<cadix::CadixFinanceDailyLog>(client, finance + "/daily-logs")};
    EXPECT_FALSE(bundle.isEmpty()) << id;
    EXPECT_FALSE(runUntilComplete(api.listApprovalRoutes(id), kBound).empty()) << id;
    EXPECT_FALSE(runUntilComplete(api.listAuditEvents(id, ""), kBound).empty()) << id;
    // The forecast's budget and the money state's budget come from different routes and must
    // agree.
    EXPECT_EQ(runUntilComplete(api.forecast(id), kBound).bac, state.budget) << id;
    EXPECT_EQ(runUntilComplete(api.cashflow(id), kBound).size(), 6u) << id;
    EXPECT_FALSE(runUntilComplete(api.backCost(id), kBound).lines.empty()) << id;
    EXPECT_FALSE(runUntilComplete(api.listVariations(id), kBound).empty()) << id;
    EXPECT_FALSE(runUntilComplete(api.listClaims(id), kBound).empty()) << id;
    EXPECT_FALSE(runUntilComplete(api.listRetentions(id), kBound).empty()) << id;
    EXPECT_FALSE(runUntilComplete(api.listLedgerConnections(id), kBound).empty()) << id;
  }

  const auto orders =
      financeListOf<cadix::CadixFinancePurchaseOrder>(client, "/go-api/finance/projects/prj-3001/purchase-orders");
  ASSERT_EQ(orders.size(), 7u);
  EXPECT_EQ(orders[1].supplierName, "Hills Scaffold Hire");
  const auto invoices =
      financeListOf<cadix::CadixFinanceInvoice>(client, "/go-api/finance/projects/prj-3001/supplier-invoices");
  const auto claim = std::ranges::find_if(invoices, [](const auto& i) { return i.id == "inv-3001-pc1"; });
  ASSERT_NE(claim, invoices.end());
  EXPECT_EQ(claim->displayName(), "Claim 3");
  const auto againstOrder = std::ranges::count_if(invoices, [](const auto& i) { return i.purchaseOrder.has_value(); });
  EXPECT_EQ(againstOrder, 8);

  const auto routes = runUntilComplete(api.listApprovalRoutes("prj-3001"), kBound);
  // The client picks the route from the amount, given in cents. 1024500 falls to the route for
  // large amounts.
  const cadix::CadixFinanceApprovalRoute* large =
      cadix::CadixFinanceApprovalRoute::recommendedForAmount(routes, 1024500);
  ASSERT_NE(large, nullptr);
  EXPECT_EQ(large->id, "route-3001-large");
  // The label belongs to the route's second step, which needs more than one person's approval.
  EXPECT_EQ(large->steps[1].modeLabel(), "All approvers");
  const auto status = runUntilComplete(api.approvalStatus("prj-3001", "inv-3001-s3"), kBound);
  EXPECT_EQ(status.currentStepId, "step-3001-large-2");
  ASSERT_TRUE(status.route);
  // The invoice id has spaces around it, and the trail is still found, so the id is trimmed on the
  // way.
  const auto trail = runUntilComplete(api.listAuditEvents("prj-3001", " inv-3001-s3 "), kBound);
  ASSERT_EQ(trail.size(), 2u);
  EXPECT_EQ(trail[0].entityLabel, "WE-1187");
  EXPECT_EQ(trail[0].actor->user->displayName(), "Sam Whitfield");

  const auto ledgers = runUntilComplete(api.companyLedgerConnections(), kBound);
  ASSERT_EQ(ledgers.size(), 4u);
  // The state is written in lower case in the seed, and the reader accepts it as connected.
  EXPECT_TRUE(ledgers[3].connection.isConnected()) << "the registry's lower-case \"connected\" QuickBooks";
  const cadix::CadixFinanceLedgerConnection& xero = ledgers[0].connection;
  EXPECT_TRUE(xero.isConnected());
  EXPECT_EQ(cadix::labelFor(xero.provider), "Xero");
  EXPECT_EQ(readString(xero.settings.rawSettings, "invoiceStatusOnPush"), "AUTHORISED");
  EXPECT_EQ(ledgers[0].syncHealth.pushCount, 4);
  EXPECT_EQ(runUntilComplete(api.ledgerSyncStatus("inv-3001-s1"), kBound).size(), 2u);
  EXPECT_EQ(runUntilComplete(api.cashflow(), kBound).size(), 12u);
  const auto receivables = runUntilComplete(api.arRegister(), kBound);
  EXPECT_EQ(receivables.buckets.size(), 6u);
  EXPECT_FALSE(receivables.items.empty());
  std::vector<std::string> bucketKeys;
  // The keys are compared in order, from what is not yet due to the oldest, with the entries that
  // have no due date last.
  for (const cadix::CadixFinanceArAgingBucket& bucket : receivables.buckets) bucketKeys.push_back(bucket.key);
  EXPECT_EQ(bucketKeys, (std::vector<std::string>{"current", "d1_30", "d31_60", "d61_90", "d90_plus", "no_due_date"}));
  // Four invoices wait for approval and seven belong to the match queue.
  EXPECT_EQ(runUntilComplete(api.apInbox(), kBound).size(), 11u)
      << "four waiting on approval and the seven match-queue seeds";
  const auto centre = runUntilComplete(api.commandCenter(), kBound);
  EXPECT_EQ(centre.projectsOverBudget.size(), 2u);
  EXPECT_EQ(centre.overdueAr.value, 2300000);

  // Writes answer objects, and a saved mapping keeps the member this client does not know.
  const auto mapping = xero.settings.copyWith("Cost type", {}, "320", "INPUT", "Job", "Storm repairs");
  EXPECT_FALSE(runUntilComplete(api.updateLedgerFieldMapping(xero.id, mapping), kBound).empty());
  const auto saved = runUntilComplete(api.listLedgerConnections("prj-3001"), kBound);
  EXPECT_EQ(saved[0].settings.defaultAccountRef, "320");
  // Without this member a save from this client would silently drop a setting made elsewhere.
  EXPECT_EQ(readString(saved[0].settings.rawSettings, "invoiceStatusOnPush"), "AUTHORISED");
  const auto variation = runUntilComplete(api.createVariation("prj-3001", 50000, 60000, " Gutter guard "), kBound);
  // The title was sent with spaces around it and is stored without them.
  EXPECT_EQ(readString(variation, "title"), "Gutter guard");
  EXPECT_EQ(
      readString(runUntilComplete(api.approveVariation(readString(variation, "id").value_or("")), kBound), "status"),
      "APPROVED");
  EXPECT_EQ(readString(runUntilComplete(api.certifyClaim("claim-3001-1", 2400000), kBound), "status"), "CERTIFIED");
  EXPECT_EQ(readInt(runUntilComplete(api.pullLedgerPayments(xero.id), kBound), "paymentsApplied"), 2);
  const auto manual =
      runUntilComplete(api.setForecastMethod("prj-3001", cadix::CadixFinanceForecastMethod::manual, 19500000), kBound);
  // The method is taken from the answer to the write; the amount beside it is the manual figure.
  EXPECT_EQ(manual.method, cadix::CadixFinanceForecastMethod::manual);
  const cadix::CadixFinanceApprovalRouteInput input{.name = " Urgent ", .steps = {{.approverRole = "Manager"}}};
  const auto created = runUntilComplete(api.createApprovalRoute("prj-3002", input), kBound);
  EXPECT_EQ(created.name, "Urgent");
  runUntilComplete(api.deleteApprovalRoute("prj-3002", created.id), kBound);
  // One route was added to the project and deleted again, so its two seeded ones remain.
  EXPECT_EQ(runUntilComplete(api.listApprovalRoutes("prj-3002"), kBound).size(), 2u);
}

// Reads the project's variations, raises one, approves it and looks up the audit event. The
// register and the finance calls use different paths, so the test also shows that both reach the
// same records.
TEST_F(DevBackendTest, TheVariationRegisterOfPrj3001RaisesAndApprovesWithAnAuditEvent) {
  const auto client = signedInClient();
  const cadix::CadixFinanceApi api(client);
  const std::string path = "/go-api/pm/projects/prj-3001/variations";
  const auto variations =
      cadix::ProjectVariation::listFromJson(runUntilComplete(client->get(Config::goRestUrl() + path), kBound).json());
  std::set<std::string> statuses;
  for (const auto& variation : variations) statuses.insert(variation.status);
  // Five different statuses occur, together with one variation in another currency and some with
  // and without lines.
  EXPECT_EQ(statuses, (std::set<std::string>{"APPROVED", "CANCELLED", "PENDING", "REJECTED", "SUBMITTED"}));
  EXPECT_TRUE(std::ranges::any_of(variations, [](const auto& v) { return v.currency == "NZD"; }));
  EXPECT_TRUE(std::ranges::any_of(variations, [](const auto& v) { return v.lines.empty(); }));
  EXPECT_TRUE(std::ranges::any_of(variations, [](const auto& v) { return !v.lines.empty(); }));
  const auto trail = runUntilComplete(api.listAuditEvents("prj-3001", "var-3001-1"), kBound);
  std::vector<std::string> actors;
  // The four seeded events show the order in which an actor is named: by the full name, by the
  // e-mail address, by the role and, with nothing to go on, not at all.
  for (const auto& event : trail) actors.push_back(cadix::variationAuditActorName(event).value_or("(none)"));
  EXPECT_EQ(actors,
            (std::vector<std::string>{"Sam Whitfield", "priya@harbourline.example.com", "ACCOUNTANT", "(none)"}));

  (void)runUntilComplete(api.createVariation("prj-3001", 12000, 15000, " Extra flashing "), kBound);
  auto listed =
      cadix::ProjectVariation::listFromJson(runUntilComplete(client->get(Config::goRestUrl() + path), kBound).json());
  ASSERT_EQ(listed.size(), variations.size() + 1);
  // A copy and not a reference, because `listed` is assigned again below and the old elements are
  // destroyed.
  const cadix::ProjectVariation raised = listed.back();
  EXPECT_EQ(raised.title, "Extra flashing");
  // A new variation starts as pending. Its title has lost the spaces, and its revenue is the
  // second amount of the call.
  EXPECT_EQ(raised.status, "PENDING");
  EXPECT_EQ(raised.revenueDelta, 15000);

  (void)runUntilComplete(api.approveVariation(raised.id), kBound);
  listed =
      cadix::ProjectVariation::listFromJson(runUntilComplete(client->get(Config::goRestUrl() + path), kBound).json());
  // Looked up by id, since approving could also change the order of the register.
  const auto approved = std::ranges::find_if(listed, [&raised](const auto& v) { return v.id == raised.id; });
  ASSERT_NE(approved, listed.end());
  EXPECT_EQ(approved->status, "APPROVED");
  EXPECT_TRUE(approved->approvedAt);
  const auto events = runUntilComplete(api.listAuditEvents("prj-3001", raised.id), kBound);
  // One event, the approval. Raising the variation left none in the trail under this id.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].action, "variation.approved");
  EXPECT_EQ(events[0].entityLabel, "Extra flashing");
  EXPECT_EQ(cadix::variationAuditActorName(events[0]), "Sam Whitfield");
}

// The invoices section of prj-3001: every invoice status and kind of match, orders of each status with their lines
// and invoices, retentions of every age band and one released, and a connected and a disconnected ledger.
TEST_F(DevBackendTest, TheProjectMoneySectionOfTheDemoProjectCoversEveryStatusAndMatch) {
  // Reads invoices, orders, retentions and ledgers of one project and checks that the seed holds
  // each state the section can show. The counts are taken by conditions, not by position, so
  // adding a record to the seed does not upset them.
  const auto client = signedInClient();
  const cadix::CadixFinanceApi api(client);
  const auto invoices =
      financeListOf<cadix::ProjectInvoice>(client, "/go-api/pm/projects/prj-3001/invoices?invoiceType=SUPPLIER");
  std::set<std::string> statuses;
  for (const auto& invoice : invoices) {
    // The query asks for supplier invoices, and each one returned has to be of that type.
    EXPECT_EQ(invoice.invoiceType, "SUPPLIER") << invoice.id;
    statuses.insert(invoice.status);
  }
  for (const char* status : {"POSTED", "PAID", "SENT", "PENDING_APPROVAL", "REJECTED", "CANCELLED", "DRAFT"}) {
    EXPECT_TRUE(statuses.contains(status)) << status;
  }
  // Counts the invoices that meet a condition, which keeps the checks below to a line apiece.
  const auto count = [&invoices](auto test) { return std::ranges::count_if(invoices, test); };
  EXPECT_EQ(count([](const auto& i) { return i.currency == "NZD"; }), 1);
  EXPECT_EQ(count([](const auto& i) { return i.invoiceNumber.empty(); }), 1);
  // The next five checks cover how an invoice can compare with its order: above it, below it,
  // matched in full, matched in part and not matched.
  EXPECT_GT(count([](const auto& i) { return i.varianceAmount > 0; }), 0);
  EXPECT_GT(count([](const auto& i) { return i.varianceAmount < 0; }), 0);
  EXPECT_GT(count([](const auto& i) { return i.varianceAmount == 0 && i.matchedAmount == i.total; }), 0);
  EXPECT_GT(count([](const auto& i) { return i.matchedAmount > 0 && i.matchedAmount < i.total; }), 0);
  EXPECT_GT(count([](const auto& i) { return i.matchedAmount == 0; }), 0);
  // Without the filter the list is longer, so the filter really leaves something out.
  EXPECT_GT(financeListOf<cadix::ProjectInvoice>(client, "/go-api/pm/projects/prj-3001/invoices").size(),
            invoices.size());

  const auto orders =
      financeListOf<cadix::ProjectPurchaseOrder>(client, "/go-api/pm/projects/prj-3001/purchase-orders");
  for (const char* status : {"RAISED", "PARTIALLY_INVOICED", "CLOSED", "DRAFT"}) {
    // Finds one order for each status; it has to have lines, as the section shows them.
    const auto order = std::ranges::find(orders, std::string(status), &cadix::ProjectPurchaseOrder::status);
    ASSERT_NE(order, orders.end()) << status;
    EXPECT_FALSE(order->lines.empty()) << status;
  }
  EXPECT_EQ(std::ranges::count_if(orders, [](const auto& o) { return !o.invoices.empty(); }), 3);

  std::set<std::int64_t> ages;
  bool released = false;
  for (const auto& retention : runUntilComplete(api.listRetentions("prj-3001"), kBound)) {
    ages.insert(retention.agingDays);
    // A retention counts as released once nothing of it is outstanding.
    released = released || retention.outstanding == 0;
  }
  EXPECT_TRUE(ages.contains(12) && ages.contains(45) && ages.contains(75));
  EXPECT_TRUE(released);
  const auto ledgers = runUntilComplete(api.listLedgerConnections("prj-3001"), kBound);
  ASSERT_EQ(ledgers.size(), 2u);
  EXPECT_TRUE(ledgers[0].isConnected());
  EXPECT_EQ(ledgers[1].provider, "qbo");
  // The second ledger is there but not connected, which the section has to show differently from
  // one that is absent.
  EXPECT_FALSE(ledgers[1].isConnected());
  // The remaining calls are writes of which just the answer is checked: each has to return an
  // object with something in it.
  EXPECT_FALSE(runUntilComplete(api.syncInvoiceToLedger("inv-3001-s4"), kBound).empty());
  EXPECT_FALSE(runUntilComplete(api.createRetention("prj-3001", 1000), kBound).empty());
  EXPECT_FALSE(runUntilComplete(api.releaseRetention("ret-3001-2", 1000), kBound).empty());
  EXPECT_FALSE(runUntilComplete(api.createClaim("prj-3001", 1000), kBound).empty());
  EXPECT_FALSE(runUntilComplete(api.createLedgerConnection("prj-3001", "myob", ""), kBound).empty());
}

// What hangs off the hub's issues and daily logs, and a project's one file list, as the hub's clients read them.
TEST_F(DevBackendTest, TheHubsCommentsDiaryThreadsAndProjectFilesComeFromTheSeedWithTheirFilesStored) {
  // Reads comments on an issue, the discussion of a diary entry, the daily logs and the project's
  // files. In the last step it downloads each listed file.
  const auto client = signedInClient();
  const cadix::CadixCommentApi comments(client);
  const auto listed = runUntilComplete(comments.list("task-1002-3"), kBound);
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_EQ(listed[1]->sender, "Priya Nair");
  // This comment's author is given in its metadata, apart from the sender.
  EXPECT_EQ(listed[2]->metadata.value("actorName", ""), "Lena Ward") << "the backend names this author";

  const auto thread = runUntilComplete(comments.diaryThread("dl-1002-1"), kBound);
  std::vector<cadix::CadixDiaryAudience> audiences;
  for (const auto& comment : thread) audiences.push_back(comment.audience);
  // The three entries are meant for three different audiences, and the order is that of the
  // discussion.
  EXPECT_EQ(audiences,
            (std::vector<cadix::CadixDiaryAudience>{cadix::CadixDiaryAudience::all, cadix::CadixDiaryAudience::client,
                                                    cadix::CadixDiaryAudience::internal}));
  EXPECT_FALSE(thread[0].createdAt.empty());

  const auto logs = runUntilComplete(cadix::CadixDailyLogApi(client).list("prj-1002"), kBound);
  ASSERT_EQ(logs.size(), 2u);
  // One file in both logs together; which of them holds it does not matter here.
  EXPECT_EQ(logs[0].files.size() + logs[1].files.size(), 1u);

  auto rows = runUntilComplete(cadix::CadixProjectFilesApi(client, "prj-1002").list(), kBound);
  // The list is put in the order that the page shows, so the expected lines can be written down in
  // that order.
  cadix::sortByDisplayName(rows);
  std::vector<std::string> lines;
  // The label is cut to its first 11 characters, enough to tell the kind of owner: "Task: Apply"
  // is exactly that long, and "Project" is shorter and stays whole.
  for (const auto& row : rows) lines.push_back(row.name() + " | " + row.groupLabel.substr(0, 11));
  EXPECT_EQ(lines, (std::vector<std::string>{"Bathroom layout.pdf | Project", "Existing bathroom.png | Project",
                                             "First coat.jpg | Task: Apply", "Membrane spec sheet.pdf | Task: Apply",
                                             "Strip-out progress.jpg | Daily Log: ", "water-stain.jpg | Task: Water"}));

  // Each seeded file is a real object of the store, with the size and hash its record names.
  for (const auto& row : rows) {
    // A row holds either a document or an image. One of the two pointers is null, and the object
    // is taken from the other.
    const auto* document = std::get_if<std::shared_ptr<AssessmentFile>>(&row.file);
    const auto* image = std::get_if<std::shared_ptr<AssessmentImage>>(&row.file);
    const std::shared_ptr<S3Object> object = document ? (*document)->file : (*image)->image;
    ASSERT_TRUE(object) << row.name();
    const platform::Bytes bytes = runUntilComplete(storage->s3().getObject(object->bucket, object->key), kBound);
    EXPECT_GT(bytes.size(), 8u) << row.name();
    EXPECT_EQ(object->size, static_cast<std::int64_t>(bytes.size())) << row.name();
  }
}

// Reads the diary of one project, writes an entry in another, and then searches for an address and
// sets a project's location.
TEST_F(DevBackendTest, TheSiteDiaryHasWeatherLabourTasksAndFilesItsWritesEchoAndALocationSetsTheProperty) {
  const auto client = signedInClient();
  const cadix::CadixDailyLogApi api(client);
  const auto logs = runUntilComplete(api.list("prj-3001"), kBound);
  ASSERT_EQ(logs.size(), 3u);
  // Found by id, so the order of the logs plays no part.
  const auto weathered = std::ranges::find_if(logs, [](const auto& log) { return log.id == "dl-3001-1"; });
  ASSERT_NE(weathered, logs.end());
  EXPECT_EQ(weathered->windSpeedKmh, 12.5);
  EXPECT_EQ(weathered->rainfallMm, 0.4);
  EXPECT_EQ(weathered->groundCondition, "Firm");
  EXPECT_FALSE(weathered->labourSummary.empty());
  EXPECT_EQ(weathered->lineItems.size(), 2u);
  EXPECT_EQ(weathered->files.size(), 1u);
  const auto bare = std::ranges::find_if(logs, [](const auto& log) { return log.id == "dl-3001-3"; });
  ASSERT_NE(bare, logs.end());
  // The third log has neither weather nor a summary, so both have to be optional for the reader.
  EXPECT_FALSE(bare->hasWeather());
  EXPECT_TRUE(bare->summary.empty());

  const auto created = runUntilComplete(
      api.create("prj-3002", cadix::DailyLogWrite{.loggedAt = DateTime::utc(2026, 3, 4, 11), .summary = "Set out"}),
      kBound);
  ASSERT_TRUE(created);
  EXPECT_EQ(created->summary, "Set out");
  // An update sends the log time again along with the new summary; the entry to change is given as
  // the record itself.
  const auto updated = runUntilComplete(
      api.update(*created, cadix::DailyLogWrite{.loggedAt = created->loggedAt, .summary = "Set out again"}), kBound);
  ASSERT_TRUE(updated);
  EXPECT_EQ(updated->summary, "Set out again");
  // The project had no logs before, so the created one is alone, and after the removal the list is
  // empty again.
  EXPECT_EQ(runUntilComplete(api.list("prj-3002"), kBound).size(), 1u);
  runUntilComplete(api.remove(created->id), kBound);
  EXPECT_TRUE(runUntilComplete(api.list("prj-3002"), kBound).empty());

  const auto found = runUntilComplete(api.searchSiteAddresses("Parramatta"), kBound);
  const auto located = std::ranges::count_if(found, [](const Address& address) {
    // A location counts if it is a pair of numbers. Two addresses in that town have one.
    return address.location && address.location->size() == 2 && address.city == "Parramatta";
  });
  EXPECT_EQ(located, 2);
  // At least one result has no location, so a caller has to be ready to save an address without
  // coordinates.
  EXPECT_TRUE(std::ranges::any_of(
      found, [](const Address& address) { return !address.location && address.city == "North Parramatta"; }));

  const cadix::CadixProjectApi projects(client);
  const auto stored =
      runUntilComplete(projects.setLocation("prj-3002", "90 Church St, Parramatta", -33.8136, 151.0034), kBound);
  // Setting the location gives the project a property, and the coordinates and the address are
  // read from there.
  ASSERT_TRUE(stored && stored->property);
  EXPECT_EQ(stored->property->latitude, -33.8136);
  EXPECT_EQ(stored->property->address, "90 Church St, Parramatta");
}

// Adds and removes comments, attachments and project files, counting after each step. The numbers
// build on the seed: one comment and one attachment on the task, one file on the log.
TEST_F(DevBackendTest, HubCommentsAttachmentsAndProjectFilesAreAddedAttachedAndRemoved) {
  const auto client = signedInClient();
  const cadix::CadixCommentApi comments(client);
  const auto created = runUntilComplete(comments.create("task-3001-roof", "Ridge capping booked", "Sam"), kBound);
  EXPECT_EQ(runUntilComplete(comments.list("task-3001-roof"), kBound).size(), 2u);
  runUntilComplete(comments.remove("task-3001-roof", *created->id), kBound);
  EXPECT_EQ(runUntilComplete(comments.list("task-3001-roof"), kBound).size(), 1u);
  const cadix::CadixDiaryComment posted = runUntilComplete(
      comments.postDiaryComment("dl-3001-1", "Client asked for photos", cadix::CadixDiaryAudience::client), kBound);
  EXPECT_EQ(posted.audience, cadix::CadixDiaryAudience::client);
  // The call names the audience and the text; the author's name comes from the signed-in account.
  EXPECT_EQ(posted.authorName, "Sam Whitfield");
  EXPECT_EQ(runUntilComplete(comments.diaryThread("dl-3001-1"), kBound).size(), 2u);

  // The bytes go to the store under their content address, then the registration names them.
  const std::string text = "gutter photo";
  const platform::Bytes bytes(text.begin(), text.end());
  // The key follows from the hash of the content, so the same bytes give the same key.
  const std::string hash = BaseUploadService::computeSha256Hex(bytes);
  const std::string key = BaseUploadService::contentAddressedKey(hash);
  runUntilComplete(storage->s3().putObject(Config::bucket(), key, bytes, "image/jpeg"), kBound);
  const UploadedFileData data{.name = "gutter.jpg",
                              .bucket = Config::bucket(),
                              .key = key,
                              .contentType = "image/jpeg",
                              .size = static_cast<std::int64_t>(bytes.size()),
                              .fileHash = hash};
  const cadix::CadixAttachmentApi attachments(client);
  // The body is made from the description of the uploaded file, so the record and the stored
  // object carry the same bucket, key, size and hash.
  const auto attached = runUntilComplete(attachments.createForIssue("task-3001-roof", data.registrationBody()), kBound);
  ASSERT_TRUE(attached->file);
  EXPECT_EQ(attached->file->key, key);
  // Downloads through the record's own bucket and key and compares the whole content, which shows
  // that the attachment leads to what was uploaded.
  EXPECT_EQ(runUntilComplete(storage->s3().getObject(attached->file->bucket, attached->file->key), kBound), bytes);
  const auto detail = runUntilComplete(cadix::fetchIssueDetail(client, "task-3001-roof"), kBound);
  EXPECT_EQ(detail.issue->attachments.size(), 2u) << "the issue detail carries its attachments";
  runUntilComplete(attachments.attachExisting("task-3001-roof", {"pmf-3001-1"}), kBound);
  // The seeded attachment, the new one and an existing project file make three. Removing the new
  // one leaves two.
  EXPECT_EQ(runUntilComplete(attachments.listForIssue("task-3001-roof"), kBound).size(), 3u);
  runUntilComplete(attachments.removeFromIssue("task-3001-roof", *attached->id), kBound);
  EXPECT_EQ(runUntilComplete(attachments.listForIssue("task-3001-roof"), kBound).size(), 2u);

  // The same stored object is registered a second time, now for a diary entry. The two attachments
  // are separate records, and removing one does not concern the other.
  const auto logFile = runUntilComplete(attachments.createForDailyLog("dl-3001-1", data.registrationBody()), kBound);
  EXPECT_EQ(runUntilComplete(attachments.listForDailyLog("dl-3001-1"), kBound).size(), 2u);
  runUntilComplete(attachments.removeFromDailyLog("dl-3001-1", *logFile->id), kBound);
  EXPECT_EQ(runUntilComplete(attachments.listForDailyLog("dl-3001-1"), kBound).size(), 1u);

  const cadix::CadixProjectFilesApi files(client, "prj-3001");
  const std::size_t before = runUntilComplete(files.list(), kBound).size();
  const std::optional<std::string> id =
      runUntilComplete(files.registerFile(cadix::projectFileRegisterBody(data)), kBound);
  ASSERT_TRUE(id);
  // The upload was declared as image/jpeg, and the file record is marked as an image.
  EXPECT_EQ(backend.store().find("pmFiles", *id)->value("isImage", false), true);
  runUntilComplete(files.attachExisting({"file-1001-1"}), kBound);
  const auto after = runUntilComplete(files.list(), kBound);
  // One file was registered and one was taken over from an assessment, so the list grows by two.
  EXPECT_EQ(after.size(), before + 2);
  EXPECT_EQ(std::ranges::count_if(after, [](const auto& row) { return row.groupLabel == "Project"; }), 4)
      << "the seeded report and elevation, then the two added";
}

// Sends six changes to company membership as plain requests and notes for each whether it was
// refused. The members are then read once, and the list has to show the combined result.
TEST_F(DevBackendTest, CompanyMembersChangeRoleLeaveAndJoinAtOnceOnlyFromTheInvitersDomain) {
  const auto client = signedInClient();
  const std::string roles = Config::goRestUrl() + "/go-api/user-roles/";
  // Two rows are refused: taking the role from the owner, and making another member an owner. The
  // body is absent for DELETE, which sends none.
  const struct {
    const char* method;
    std::string path;
    std::optional<Json> body;
    bool refused;
  } cases[] = {
      {"PATCH", "role-company-nadia/role", Json{{"role", "MANAGER"}}, false},
      {"PATCH", "role-company-owner/role", Json{{"role", "USER"}}, true},
      {"PATCH", "role-company-marco/role", Json{{"role", "OWNER"}}, true},
      {"DELETE", "role-company-omar", std::nullopt, false},
      {"POST", "invite",
       Json{{"entityId", "company-harbourline"}, {"targetEmail", "casey.nguyen@example.com"}, {"role", "USER"}}, false},
      {"POST", "invite",
       Json{{"entityId", "company-harbourline"},
            {"targetEmail", "alex.chen@coastal-roofing.example.com"},
            {"role", "USER"}},
       false},
  };
  for (const auto& c : cases) {
    const std::string url = roles + c.path;
    const std::string method = c.method;
    bool refused = false;
    // The exception is turned into a flag, so one comparison serves both the accepted and the
    // refused rows.
    try {
      (void)runUntilComplete(method == "PATCH"  ? client->patch(url, *c.body)
                             : method == "POST" ? client->post(url, *c.body)
                                                : client->delete_(url),
                             kBound);
    } catch (const ApiError&) {
      refused = true;
    }
    EXPECT_EQ(refused, c.refused) << c.method << " " << c.path;
  }
  CompanyDataApi companies(client);
  std::map<std::string, std::string> statusByName;
  for (const auto& member : runUntilComplete(companies.listCompanyMembers("company-harbourline"), kBound)) {
    // A member without a user record is filed under empty text and is not looked at below.
    const std::string name = member->user ? member->user->firstName.value_or("") : "";
    statusByName[name] = std::string(member->role.value_or(Role::guest).toJson()) + " " +
                         (member->status == UserRoleStatus::pending ? "PENDING" : "other");
  }
  EXPECT_EQ(statusByName["Nadia"], "MANAGER other");
  EXPECT_EQ(statusByName["Sam"], "OWNER other");
  // The member was deleted, so the name must not occur. count() does not add an entry, which
  // indexing the map would.
  EXPECT_EQ(statusByName.count("Omar"), 0U);
  // Both were invited in the same way. The first joins at once, while the second, whose address is
  // at another domain, waits as pending.
  EXPECT_EQ(statusByName["Casey"], "USER other");
  EXPECT_EQ(statusByName["Alex"], "USER PENDING");
}

// Covers the writes on a project: the star, the location, the programme dates, creation and
// removal. The middle part shows how two people changing the dates are kept from overwriting each
// other.
TEST_F(DevBackendTest, HubProjectWritesStarLocateAndRebaseAndAStaleBaselineIsAConflict) {
  const cadix::CadixProjectApi api(signedInClient());
  const auto starred = runUntilComplete(api.setStarred("prj-3001", true), kBound);
  EXPECT_EQ(starred->starred, true);
  EXPECT_FALSE(starred->userRoles.empty()) << "a written project keeps its roles";
  // The star is taken off again and has to be reported as false, not left out.
  EXPECT_EQ(runUntilComplete(api.setStarred("prj-3001", false), kBound)->starred, false);
  (void)runUntilComplete(api.setLocation("prj-3001", "14 Kurrajong St, North Parramatta", -33.8, 151.0), kBound);

  // A harmless write, made to obtain the project's current updatedAt, which the next call has to
  // present.
  const auto before = runUntilComplete(api.update("prj-3002", Json{{"status", "ACTIVE"}}), kBound);
  ASSERT_TRUE(before->updatedAt);
  const auto rebased =
      runUntilComplete(api.updateProgrammeBaseline("prj-3002", DateTime::local(2025, 3, 1, 9, 0),
                                                   DateTime::local(2025, 6, 30, 17, 0), before->updatedAt),
                       kBound);
  ASSERT_TRUE(rebased->commencementDate);
  EXPECT_EQ(cadix::localDateOnly(*rebased->commencementDate), "2025-03-01");
  ASSERT_TRUE(rebased->updatedAt);
  // The write of the dates gives a later updatedAt, so the value held in `before` is out of date
  // from now on.
  EXPECT_GT(rebased->updatedAt->microsecondsSinceEpoch(), before->updatedAt->microsecondsSinceEpoch())
      << "a baseline write moves the version on";
  // Presents the old updatedAt again. The backend notices that the project has changed since and
  // answers 409 without applying the new dates.
  try {
    (void)runUntilComplete(api.updateProgrammeBaseline("prj-3002", DateTime::local(2025, 3, 2, 9, 0),
                                                       DateTime::local(2025, 7, 1, 17, 0), before->updatedAt),
                           kBound);
    ADD_FAILURE() << "a baseline from before the last write must be refused";
  } catch (const ApiError& error) {
    EXPECT_EQ(error.code(), "HTTP_409");
  }

  const auto created =
      runUntilComplete(api.create("Gutter replacement", std::nullopt, ProcessingStatus::inProgress), kBound);
  ASSERT_TRUE(created->id);
  // The new project has one role, that of its creator.
  EXPECT_EQ(created->userRoles.size(), 1u) << "the creator owns it";
  runUntilComplete(api.remove(*created->id), kBound);
  EXPECT_EQ(runUntilComplete(api.list(), kBound).size(), 6u);
}

// The overview's three programme datums: a slipping one the demo account manages, none where it is a user, and
// an inverted one; beside them a software project off the programme count, starred, and an archived job.
TEST_F(DevBackendTest, TheHubProjectsSeedASlippingAnUndatedAndAnInvertedProgrammeASoftwareAndAnArchivedProject) {
  // Looks at the projects one by one for the programme states that the overview tells apart. The
  // dates are compared with one another and not with fixed days.
  const auto projects = runUntilComplete(cadix::CadixProjectApi(signedInClient()).list(), kBound);
  const auto byId = [&projects](const std::string& id) {
    const auto found = std::ranges::find_if(projects, [&id](const auto& project) { return project->id == id; });
    // Throws and so ends the test with the id in the message, which is clearer than a null pointer
    // used later.
    if (found == projects.end()) throw std::runtime_error("no " + id);
    return *found;
  };
  // Gives the role of the demo account if it is active on the project, and an empty value if there
  // is none.
  const auto demoRole = [](const auto& project) {
    for (const auto& role : project->userRoles) {
      if (role->user && role->user->id == "user-demo" && role->status == UserRoleStatus::active) return role->role;
    }
    return std::optional<Role>();
  };
  const auto storm = byId("prj-3001");
  ASSERT_TRUE(storm->commencementDate && storm->contractCompletionDate && storm->forecastCompletionDate);
  EXPECT_LT(storm->commencementDate->microsecondsSinceEpoch(), storm->contractCompletionDate->microsecondsSinceEpoch());
  // The forecast lies after the contract's completion, which is what makes this the slipping
  // programme.
  EXPECT_GT(storm->forecastCompletionDate->microsecondsSinceEpoch(),
            storm->contractCompletionDate->microsecondsSinceEpoch())
      << "the forecast slips";
  EXPECT_EQ(demoRole(storm), Role::manager);

  const auto fitOut = byId("prj-3002");
  // Both dates are absent here, and the demo account has the role of a plain user.
  EXPECT_FALSE(fitOut->commencementDate);
  EXPECT_FALSE(fitOut->contractCompletionDate);
  EXPECT_EQ(demoRole(fitOut), Role::user);

  const auto bathroom = byId("prj-3004");
  EXPECT_EQ(bathroom->name, "Bathroom refit \u2014 3 Wattle Ave, Epping");
  ASSERT_TRUE(bathroom->commencementDate && bathroom->contractCompletionDate);
  // The completion is seeded before the commencement, so code that works out a duration meets a
  // negative one.
  EXPECT_LT(bathroom->contractCompletionDate->microsecondsSinceEpoch(),
            bathroom->commencementDate->microsecondsSinceEpoch())
      << "completion before commencement";

  const auto software = byId("prj-3005");
  EXPECT_EQ(software->operatingType, "SOFTWARE");
  EXPECT_FALSE(software->commencementDate) << "no contract programme";
  EXPECT_EQ(software->starred, true);
  EXPECT_EQ(demoRole(software), Role::owner);
  EXPECT_EQ(byId("prj-1002")->status, ProcessingStatus::archived);
  // The project is archived and owned by the demo account, so the right to bring it back can be
  // tried on it.
  EXPECT_EQ(demoRole(byId("prj-1002")), Role::owner) << "the demo account may unarchive it";
}

// Takes an issue, a custom field and a company through their writes and reads each back. The
// company part also follows the logo through a later update.
TEST_F(DevBackendTest, HubIssueDetailCustomFieldAndCompanyWritesRoundTrip) {
  const auto client = signedInClient();
  const cadix::IssueReply updated = runUntilComplete(
      cadix::updateIssueDetail(
          client, "task-3001-roof",
          cadix::issueUpdateBody(Json{{"status", "UNDER_REVIEW"}, {"priority", "HIGH"}}, Json{{"timeEnd", true}})),
      kBound);
  EXPECT_EQ(updated.issue->status, ProcessingStatus::underReview);
  EXPECT_EQ(updated.issue->priority, "HIGH");
  // The end time was in the part to remove, so the answer must not carry it any more.
  EXPECT_FALSE(updated.issue->timeEnd);
  EXPECT_EQ(runUntilComplete(cadix::fetchIssueDetail(client, "task-3001-roof"), kBound).issue->priority, "HIGH");

  const cadix::CadixCustomFieldApi fields(client, "prj-3001");
  const cadix::CustomFieldReply created =
      runUntilComplete(fields.create(Json{{"name", "Permit"}, {"fieldType", "TEXT"}, {"orderKey", 6}}), kBound);
  const std::string id = created.field->id.value_or("");
  EXPECT_EQ(runUntilComplete(fields.update(id, Json{{"name", "Permit number"}}), kBound).field->name, "Permit number");
  (void)runUntilComplete(fields.update(id, Json{{"deletedAt", "2025-03-05T00:00:00.000Z"}}), kBound);
  // The field that was added has been deleted again, and the list is back to its six seeded ones.
  EXPECT_EQ(runUntilComplete(fields.list(), kBound).size(), 6u);

  CompanyDataApi companies(client);
  // Creating a company answers with the creator's role as owner, and the new company is the role's
  // entity.
  const UserRole role =
      runUntilComplete(companies.createCompany(Json{
                           {"firstName", "Ridge Roofing"}, {"legalName", "Ridge Roofing"}, {"userType", "COMPANY"}}),
                       kBound);
  ASSERT_TRUE(role.entity);
  EXPECT_EQ(role.entity->firstName, "Ridge Roofing");
  EXPECT_EQ(role.role, Role::owner);
  const std::string companyId = role.entity->id.value_or("");
  EXPECT_EQ(runUntilComplete(companies.updateCompany(companyId, Json{{"industry", "Roofing"}}), kBound).firstName,
            "Ridge Roofing");
  // The logo as the upload sets it: the stored object by its id, answered whole.
  const User logo =
      runUntilComplete(companies.updateCompany(companyId, Json{{"avatar", {{"id", "s3-im1001-1"}}}}), kBound);
  ASSERT_TRUE(logo.avatar);
  EXPECT_FALSE(logo.avatar->key.empty());
  // This update says nothing about the logo, so the one set before has to stay.
  const User kept = runUntilComplete(companies.updateCompany(companyId, Json{{"website", "ridge.example"}}), kBound);
  ASSERT_TRUE(kept.avatar) << "a later update keeps the logo";
  EXPECT_EQ(kept.avatar->key, logo.avatar->key);
  runUntilComplete(companies.deleteCompany(companyId), kBound);
  const auto roles = runUntilComplete(companies.listCurrentUserCompanies(), kBound);
  // Counts the roles on companies. After the deletion just the original company is left, so the
  // role of the deleted one went with it.
  EXPECT_EQ(
      std::ranges::count_if(roles, [](const auto& r) { return r->entity && r->entity->userType == UserType::company; }),
      1);
}

// Checks that the seed holds the cases the details page has to sort out: locations that differ in
// spaces alone, a group with a picture, a dependency between siblings and an item that hangs on a
// file.
TEST_F(DevBackendTest, TheKitchenAssessmentSeedsWhatTheDetailsPageSorts) {
  const auto client = signedInClient();
  const AssessmentFilesData files =
      runUntilComplete(AssessmentFilesApi(client).listAssessmentFiles("asm-1003"), kBound);
  std::vector<std::string> locations;
  for (const auto& image : files.images) locations.push_back(image->location.value_or("?"));
  std::sort(locations.begin(), locations.end());
  // The value with spaces is returned as stored and sorts first, because a space comes before the
  // letters.
  EXPECT_EQ(locations, (std::vector<std::string>{" Kitchen ", "Kitchen", "Kitchen"}));

  const Json tree = treeOf(
      runUntilComplete(client->get(Config::goRestUrl() + "/go-api/assessments/asm-1003/line-items-tree"), kBound));
  // Both point into `tree`, which must stay unchanged and alive while they are used.
  const Json* joinery = nullptr;
  const Json* onFile = nullptr;
  for (const Json& root : tree["allItems"]) {
    if (root["name"] == "Kitchen joinery") joinery = &root;
    if (root.contains("assessmentFile")) onFile = &root;
  }
  ASSERT_NE(joinery, nullptr);
  EXPECT_EQ((*joinery)["assessmentImage"]["id"], "im1003-1");
  ASSERT_EQ((*joinery)["childLineItems"].size(), 3u);
  int dependencies = 0;
  for (const Json& child : (*joinery)["childLineItems"]) {
    // A child without the member adds nothing; over the three children there is one dependency.
    dependencies += child.contains("dependencyLineItems") ? static_cast<int>(child["dependencyLineItems"].size()) : 0;
    EXPECT_GT(child["costBeforeMargin"].get<double>(), 0) << child["name"];
  }
  EXPECT_EQ(dependencies, 1);
  ASSERT_NE(onFile, nullptr);
  // An item hangs on a file or on an image, and this one has no image beside its file.
  EXPECT_FALSE(onFile->contains("assessmentImage"));

  const AssessmentFilesData roof = runUntilComplete(AssessmentFilesApi(client).listAssessmentFiles("asm-1001"), kBound);
  // The location is present and empty here, which is not the same as an image without one.
  EXPECT_TRUE(std::ranges::any_of(roof.images, [](const auto& image) { return image->location == ""; }))
      << "one image has a blank location";
}

// An activity is stored as a record that can be found again by its id. The log route accepts a
// batch with no entries and answers 200.
TEST_F(DevBackendTest, ActivitiesAndTelemetryBatchesAreAccepted) {
  const auto client = signedInClient();
  const Activity activity = runUntilComplete(
      AccountDataApi(client).createActivity(Json{{"action", "USER_LOGGED_IN"}, {"description", "from the test"}}),
      kBound);
  ASSERT_TRUE(activity.id);
  EXPECT_NE(backend.store().find("activities", *activity.id), nullptr);
  const HttpResponse relayed = runUntilComplete(
      client->post(Config::goRestUrl() + "/go-api/logs/frontend", Json{{"logs", Json::array()}}), kBound);
  EXPECT_EQ(relayed.statusCode(), 200);
}

// Runs the application's own controller: restoring the session and signing out. Each of the two
// has to leave an activity in the backend's store.
TEST_F(DevBackendTest, TheSignInControllerRestoresTheDemoSessionAndRecordsItsSignOut) {
  AuthController& controller = signInThroughTheApplication();
  // Counts the stored activities with one action.
  const auto actions = [this](const char* action) {
    return backend.store().select("activities", {{"action", action}}).size();
  };
  // Counted beforehand, because the seed may already hold such activities; the test looks at the
  // difference.
  const std::size_t restoresBefore = actions("USER_LOGGED_IN");

  runUntilComplete(controller.initializeFromSession(), kBound);
  ASSERT_TRUE(controller.currentUser());
  EXPECT_EQ(controller.currentUser()->email, backend.demoEmail());
  EXPECT_EQ(actions("USER_LOGGED_IN"), restoresBefore + 1);

  runUntilComplete(controller.signOut(), kBound);
  // After signing out the controller has no user, and the activity was sent while the session
  // could still be used.
  EXPECT_FALSE(controller.currentUser());
  EXPECT_EQ(actions("USER_LOGGED_OUT"), 1u);
}

// The rewriting and the summary are reached through the application's container and its signed-in
// controller. A client with a made-up token is refused at the end.
TEST_F(DevBackendTest, TheAiRoutesRewriteTextsAndSummariseThroughTheClaimSummaryPrompt) {
  AuthController& controller = signInThroughTheApplication();
  runUntilComplete(controller.initializeFromSession(), kBound);
  ASSERT_TRUE(controller.currentUser());

  std::vector<std::string> progress;
  const RewriteService rewriting(appContainer);
  // The text has spaces at both ends, a double space, small first letters and no final stop. The
  // expected result has these four put right and the words unchanged.
  EXPECT_EQ(runUntilComplete(rewriting.rewriteText("  water  damage under the sink. cabinet base is swollen ",
                                                   [&progress](const std::string& step) { progress.push_back(step); }),
                             kBound),
            "Water damage under the sink. Cabinet base is swollen.");
  // The callback is called once for each step, twice in all.
  EXPECT_EQ(progress.size(), 2u);

  // The service is chosen by the name of a prompt, which the backend has to know.
  const std::shared_ptr<AIServiceInterface> summary =
      runUntilComplete(AIServiceFactory::createFromPromptName("claim_summary"), kBound);
  const AIResponse answer = runUntilComplete(summary->getChatResponse({}, "", "Summarise the claim"), kBound);
  EXPECT_FALSE(answer.content.empty());

  const TokenFunction forged = [] { return platform::Future<std::optional<std::string>>::ready("not-a-token"); };
  HttpClientWrapper stranger(forged, forged);
  EXPECT_THROW(
      (void)runUntilComplete(stranger.post(Config::goRestUrl() + "/go-api/ai/rewrite", Json{{"text", "x"}}), kBound),
      AuthenticationError);
}

// Reads what the workspace header offers: the prompts of the run menu, the report styles and
// templates, and finally a run, whose session accepts a command.
TEST_F(DevBackendTest, TheWorkspaceHeaderFindsPromptsForTheRunMenuStylesOfThreeSourcesAndARunRoute) {
  const auto client = signedInClient();
  const auto prompts = runUntilComplete(CustomPromptsApi(client).listCustomPrompts(), kBound);
  ASSERT_EQ(prompts.size(), 3u);
  EXPECT_FALSE(prompts[0]->content.empty());

  const auto styles = runUntilComplete(ReportsApi(client).listReportStyles(), kBound);
  std::vector<std::string> sources;
  bool scopeOfWorks = false;
  for (const auto& style : styles) {
    // Adds a source when it is met for the first time, so the list shows the order of the groups
    // as well as their names.
    if (std::find(sources.begin(), sources.end(), style->source) == sources.end()) sources.push_back(style->source);
    scopeOfWorks = scopeOfWorks || style->renderTemplate == "scope-of-works";
  }
  EXPECT_EQ(sources, (std::vector<std::string>{"system", "company", "user"}));
  EXPECT_TRUE(scopeOfWorks);
  EXPECT_GE(runUntilComplete(ReportTemplatesApi(client).listReportTemplates(), kBound).size(), 2u);

  const AssessmentRunDispatch run =
      runUntilComplete(AgentService(client).runAssessmentInChat("asm-1001", std::nullopt, std::nullopt,
                                                                ChatDeliveryImmediate{}, std::nullopt),
                       kBound);
  // A run takes place in a chat session, and its id is needed for the command that follows.
  EXPECT_FALSE(run.sessionId.empty());
  const Json cleared =
      runUntilComplete(client->post(Config::goRestUrl() + "/go-api/agent/sessions/" + run.sessionId + "/command",
                                    Json{{"command", "clear"}}),
                       kBound)
          .json()
          .value_or(Json());
  EXPECT_EQ(cleared["ok"], true);
}

// The client checks a payload before it hands it out, so receiving one at all means that the
// checks passed. The second report has a body that does not match its hash and has to be refused.
TEST_F(DevBackendTest, TheSeededReportsRenderPayloadPassesEveryCheckAndTheTamperedOneFailsItsHash) {
  const auto client = signedInClient();
  const ReportRenderPayload payload = runUntilComplete(ReportsApi(client).getHtmlRenderPayload("0x5eed0001"), kBound);
  EXPECT_EQ(payload.reportUid(), "0x5eed0001");
  EXPECT_GT(payload.json()["anchors"].size(), 20u);
  // A constraint exists for the anchor, which an edit limited to one block depends on.
  EXPECT_TRUE(payload.constraintForAnchor("block-1").has_value());
  EXPECT_EQ(payload.json()["theme"]["primary"], "#176b63");
  const std::string html = payload.json()["html"].get<std::string>();
  for (const char* shown : {"<img src=\"brand-logo:\" alt=\"Company logo\">", "<h2>7. Roof repairs</h2>",
                            "<td>Remove and rebed ridge capping</td><td>14 lm</td><td>$68.00</td><td>$1,190.00</td>",
                            "<th>$2,588.75</th>"}) {
    // The fragments show the figures as they are formatted: 14 lm at $68.00 is $952, and divided
    // by 0.8 this gives the $1,190.00 in the row.
    EXPECT_NE(html.find(shown), std::string::npos) << shown;
  }
  try {
    // The exception must come from this call. Its message is compared, so a payload refused for
    // another reason would not pass.
    runUntilComplete(ReportsApi(client).getHtmlRenderPayload("0x5eed0002"), kBound);
    ADD_FAILURE() << "the tampered payload was accepted";
  } catch (const FormatError& error) {
    EXPECT_STREQ(error.what(), "HTML render payload body hash is invalid");
  }
}

// Collects the addresses of the saved logos and opens them without signing in, as a page does that
// shows a picture.
TEST_F(DevBackendTest, TheSavedLogosAndTheStormDamageReportsLetterheadLoadWithoutCredentials) {
  const auto client = signedInClient();
  const HttpResponse listed = runUntilComplete(client->get(Config::goRestUrl() + "/go-api/user/brand-logos"), kBound);
  std::vector<std::string> urls;
  for (const Json& entry : listed.json().value_or(Json::array())) {
    const BrandLogo logo = BrandLogo::fromJson(entry);
    ASSERT_TRUE(logo.imageUrl.has_value()) << logo.id;
    urls.push_back(*logo.imageUrl);
  }
  ASSERT_EQ(urls.size(), 2u);
  const std::optional<Report> report = runUntilComplete(ReportsApi(client).getReport("0x5eed0001"), kBound);
  ASSERT_TRUE(report && report->brandLogo && report->assessment);
  EXPECT_EQ(report->assessment->name, "Storm damage — 14 Kurrajong St, North Parramatta") << "the card's subtitle";
  EXPECT_EQ(report->brandLogo->id, "logo-harbourline");
  // The report's logo has the same address as the first saved one, so both lead to one object.
  EXPECT_EQ(report->brandLogo->imageUrl, urls.front());
  for (const std::string& url : urls) {
    SCOPED_TRACE(url);
    // The request carries no token; what allows it is the signature in the address itself.
    const platform::HttpRawResponse image = runUntilComplete(HttpClientWrapper::sendUnsigned({.url = url}), kBound);
    EXPECT_EQ(image.statusCode, 200);
    EXPECT_TRUE(image.body.starts_with("\x89PNG")) << "the logo is no PNG";
  }
  // The signature covers the object: another key under the same query is refused.
  const std::string other = urls.front();
  // Puts the name of the other logo into the path and keeps the query with its signature. The
  // other object exists, so the 403 is due to the signature and not to an unknown key.
  const std::string forged =
      other.substr(0, other.find("harbourline.png")) + "harbourline-mono.png" + other.substr(other.find('?'));
  EXPECT_EQ(runUntilComplete(HttpClientWrapper::sendUnsigned({.url = forged}), kBound).statusCode, 403);
}

std::vector<std::string> reportIdsOf(const std::vector<std::shared_ptr<UserRole>>& roles) {
  std::vector<std::string> ids;
  // A role without a report, or a report without an id, gives empty text and keeps its place in
  // the list.
  for (const auto& role : roles) ids.push_back(role->report ? role->report->id.value_or("") : "");
  return ids;
}

// Converts a Markdown report and looks for pieces of the resulting HTML. The same report is then
// read as a render payload, which needs the new format.
TEST_F(DevBackendTest, TheMarkdownReportIsConvertedToHtmlWithASectionHeadingBeforeEachRenderedSection) {
  const auto client = signedInClient();
  ReportsApi reports(client);
  const Report converted = runUntilComplete(reports.convertToNewFormat("0x5eed0003"), kBound);
  EXPECT_EQ(converted.contentFormat, ContentFormat::html);
  const std::string html = converted.reportContent.value_or("");
  // The pieces contain a heading together with the text that follows it, so the order and the line
  // breaks between them are checked too.
  for (const char* shown : {"<h2>Summary</h2>\n<p>A failed shower", "<h2>Cause of damage</h2>",
                            "<h2>Scope of work</h2>\n<ul>\n<li>Remove the shower tiles and screed</li>"}) {
    EXPECT_NE(html.find(shown), std::string::npos) << shown << " in " << html;
  }
  const ReportRenderPayload payload = runUntilComplete(reports.getHtmlRenderPayload("0x5eed0003"), kBound);
  EXPECT_EQ(payload.json()["anchors"].size(), 6U) << "three headings and three section bodies";
}

// The PDF is made for the request. Its beginning and a minimum size show that it has content, and
// the file name is the report's name with the ending added.
TEST_F(DevBackendTest, TheReportPdfIsDrawnFromItsBlocksAndNamedAfterTheReport) {
  const ReportPdfDownload pdf = runUntilComplete(ReportsApi(signedInClient()).downloadReportPdf("0x5eed0001"), kBound);
  EXPECT_TRUE(pdf.bytes.starts_with("%PDF-"));
  EXPECT_GT(pdf.bytes.size(), 1000U);
  EXPECT_EQ(pdf.fileName, "Storm damage report.pdf");
}

// Lists the user's own and the team's reports, creates one report alone and one for an assessment,
// then archives and deletes the first.
TEST_F(DevBackendTest, TheReportsHubListsTheDemosAndTheTeamsReportsAndCreatesChangesAndDeletesThem) {
  const auto client = signedInClient();
  ReportsApi reports(client);
  const auto mine = runUntilComplete(reports.listCurrentUserReportRoles(), kBound);
  EXPECT_EQ(reportIdsOf(mine), (std::vector<std::string>{"0x5eed0001", "0x5eed0003", "0x5eed0004", "0x5eed0005",
                                                         "0x5eed0006", "0x5eed0007"}));
  // The two lists do not overlap; the team's holds reports that the user has no role of his own
  // on.
  EXPECT_EQ(reportIdsOf(runUntilComplete(reports.listTeamReportRoles(), kBound)),
            (std::vector<std::string>{"0x5eed0008", "0x5eed0009"}));

  const Report standalone = runUntilComplete(reports.createReport(Json{{"name", "Solo"}}), kBound);
  const Report linked = runUntilComplete(reports.createReport(Json{{"name", "Linked"}}, "asm-1002"), kBound);
  ASSERT_NE(linked.assessment, nullptr);
  EXPECT_EQ(linked.assessment->id, "asm-1002");
  for (const Report* created : {&standalone, &linked}) {
    const std::string id = created->id.value_or("");
    // Checks the form of the new id: 0x and then at least one digit, with nothing but lower-case
    // hexadecimal after it.
    EXPECT_TRUE(id.size() > 2 && id.starts_with("0x") &&
                id.find_first_not_of("0123456789abcdef", 2) == std::string::npos)
        << "a report uid like the seeded ones: " << id;
  }
  EXPECT_NE(standalone.id, linked.id);
  const auto afterCreating = reportIdsOf(runUntilComplete(reports.listCurrentUserReportRoles(), kBound));
  // Six seeded reports and two new ones, the later of them at the end.
  EXPECT_EQ(afterCreating.size(), 8u);
  EXPECT_EQ(afterCreating.back(), linked.id.value_or(""));
  EXPECT_EQ(runUntilComplete(reports.listAssessmentReports("asm-1002"), kBound).size(), 2u);

  const Report archived =
      runUntilComplete(reports.updateReport(standalone.id.value_or(""), Json{{"status", "ARCHIVED"}}), kBound);
  EXPECT_EQ(archived.status, ProcessingStatus::archived);
  runUntilComplete(reports.deleteReport(standalone.id.value_or("")), kBound);
  // Deleting a report twice is an error the second time and is not passed over.
  EXPECT_THROW((void)runUntilComplete(reports.deleteReport(standalone.id.value_or("")), kBound), ApiError);

  std::vector<std::string> systemStyles;
  for (const auto& style : runUntilComplete(reports.listReportStyles(), kBound)) {
    // Keeps the styles supplied by the system; those of a company or a user may vary.
    if (style->source == "system") systemStyles.push_back(style->name);
  }
  EXPECT_EQ(systemStyles, (std::vector<std::string>{"scope-of-works", "insurance-assessment"}));
}

}  // namespace
}  // namespace tessarel::devbackend::dev_backend_test

namespace tessarel::devbackend::dev_backend_test {
namespace {

// One photo starts with two measurement results, one drawn by hand and one from the agent. Each
// request for an analysis adds another, and a result made by hand on a second photo is created and
// deleted.
TEST_F(DevBackendTest, TheRidgeCappingPhotoHoldsADrawingAndAnAgentResultAndTheAgentAddsOneWhenAsked) {
  const auto client = signedInClient();
  ImageMeasurementResultsApi api(client);
  const auto results = runUntilComplete(api.listForAssessmentImage("im1001-1"), kBound);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0]->source, "drawing_tool");
  EXPECT_EQ(results[0]->annotations.size(), 2u);
  EXPECT_EQ(results[1]->source, "ai_agent");
  EXPECT_EQ(results[1]->annotations[0]->label, "Ridge line");

  // The call starts the analysis, and its result is found in the next listing. The text with it
  // gives the scale and the paper size.
  runUntilComplete(api.triggerMeasurementAnalysis("im1001-1", "1:100 A1"), kBound);
  const auto after = runUntilComplete(api.listForAssessmentImage("im1001-1"), kBound);
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(after[2]->source, "ai_agent");
  runUntilComplete(api.triggerMeasurementAnalysis("im1001-1", "1:100 A1"), kBound);
  const auto again = runUntilComplete(api.listForAssessmentImage("im1001-1"), kBound);
  ASSERT_EQ(again.size(), 4u);
  ASSERT_TRUE(again[2]->annotations[0]->id && again[3]->annotations[0]->id);
  EXPECT_TRUE(again[2]->annotations[0]->id->starts_with("0x"));
  // The two analyses were asked for in the same way. Their annotations still need ids of their
  // own, because an annotation is later renamed or deleted by its id alone.
  EXPECT_NE(again[2]->annotations[0]->id, again[3]->annotations[0]->id) << "each analysis names its own annotations";

  const ImageMeasurementResult created = runUntilComplete(api.create(Json{{"method", "manual_drawing"},
                                                                          {"source", "drawing_tool"},
                                                                          {"annotations", Json::array()},
                                                                          {"assessmentImage", {{"id", "im1001-2"}}}}),
                                                          kBound);
  ASSERT_TRUE(created.id);
  EXPECT_EQ(runUntilComplete(api.getById(*created.id), kBound).source, "drawing_tool");
  runUntilComplete(api.delete_(*created.id), kBound);
  // The second photo had no results before, so it is empty again after the deletion.
  EXPECT_TRUE(runUntilComplete(api.listForAssessmentImage("im1001-2"), kBound).empty());
}

// Works on a page of a PDF instead of a photo. It reads the seeded results and then creates,
// changes and deletes one, watching how ids are given to annotations.
TEST_F(DevBackendTest, TheRoofPlansSecondPageHoldsADrawingAnAgentAndACadResultAndItsRoutesGiveAndTakeAnnotationIds) {
  const auto client = signedInClient();
  PdfPagesApi pages(client);
  // A page without a record gives an empty optional; it is not an error.
  EXPECT_FALSE(runUntilComplete(pages.getByPageNumber("asm-1001", "file-1001-2", 1), kBound)) << "page 1 has no record";
  const std::optional<PdfPageSummary> summary =
      runUntilComplete(pages.getByPageNumber("asm-1001", "file-1001-2", 2), kBound);
  ASSERT_TRUE(summary);
  EXPECT_EQ(summary->scaleDenominator, 100);
  EXPECT_EQ(summary->paperFormat, "A3");
  EXPECT_TRUE(summary->hasMeasurements);
  // The summary has the page's uid, and with it the full page and its results can be read.
  const PDFPage page = runUntilComplete(pages.getById(summary->uid), kBound);
  ASSERT_EQ(page.imageMeasurementResults.size(), 3u);
  std::vector<std::pair<std::string, std::size_t>> results;
  for (const auto& result : page.imageMeasurementResults)
    results.emplace_back(result->source.value_or(""), result->annotations.size());
  // The pairs give the source of each result and the number of its annotations.
  EXPECT_EQ(results, (std::vector<std::pair<std::string, std::size_t>>{
                         {"drawing_tool", 3}, {"ai_agent", 2}, {"cad_import", 4}}));

  ImageMeasurementResultsApi api(client);
  // The drawing is sent without an id, so the one in the answer has to come from the backend.
  const Json drawn = Json::parse(R"({"type": "AnnotationType.line", "paint": {"color": 4294198070, "strokeWidth": 3},
                                     "startPoint": {"x": 0.1, "y": 0.1}, "endPoint": {"x": 0.5, "y": 0.1}})");
  const ImageMeasurementResult created = runUntilComplete(api.create(Json{{"method", "manual_drawing"},
                                                                          {"source", "drawing_tool"},
                                                                          {"annotations", Json::array({drawn})},
                                                                          {"pdfPage", {{"id", summary->uid}}}}),
                                                          kBound);
  ASSERT_TRUE(created.id);
  ASSERT_EQ(created.annotations.size(), 1u);
  EXPECT_TRUE(created.annotations[0]->id && created.annotations[0]->id->starts_with("0x")) << "the backend's id";
  // The change sends one annotation that has an id and one that has none. The first has to keep
  // its id, and the second has to get a new one.
  const ImageMeasurementResult patched = runUntilComplete(
      api.update(*created.id, Json{{"annotations", Json::array({created.annotations[0]->toJson(), drawn})}}), kBound);
  ASSERT_EQ(patched.annotations.size(), 2u);
  EXPECT_EQ(patched.annotations[0]->id, created.annotations[0]->id);
  EXPECT_TRUE(patched.annotations[1]->id && *patched.annotations[1]->id != *patched.annotations[0]->id);

  runUntilComplete(api.deleteAnnotation("0xan2101"), kBound);
  // An annotation is deleted by its own id, without naming the result that holds it. Two are left
  // on that result.
  EXPECT_EQ(runUntilComplete(api.getById("0xmr2001"), kBound).annotations.size(), 2u);
  runUntilComplete(api.delete_(*created.id), kBound);
  // findById gives an empty optional for a result that has gone.
  EXPECT_FALSE(runUntilComplete(api.findById(*created.id), kBound)) << "gone";
  EXPECT_EQ(runUntilComplete(pages.getById(summary->uid), kBound).imageMeasurementResults.size(), 3u);
}

// The events of an event-stream text: (type, data) in order.
std::vector<std::pair<std::string, Json>> eventsIn(const std::string& text);

// How many turns of an event-stream text went idle.
std::size_t turnsEndedIn(const std::string& text) {
  std::size_t ended = 0;
  // The comparison gives 0 or 1 and is added up. The status is read for snapshot events alone,
  // because the type is tested first.
  for (const auto& [type, data] : eventsIn(text)) ended += type == "runtime.snapshot" && data["status"] == "idle";
  return ended;
}

// The events of an event-stream text: (type, data) in order.
std::vector<std::pair<std::string, Json>> eventsIn(const std::string& text) {
  std::vector<std::pair<std::string, Json>> events;
  std::size_t start = 0;
  while (start < text.size()) {
    // An event ends with an empty line. The text grows while the stream runs, so the last event
    // may be incomplete.
    const std::size_t end = text.find("\n\n", start);
    if (end == std::string::npos) break;  // not all there yet
    const std::string block = text.substr(start, end - start);
    start = end + 2;
    const std::size_t type = block.find("event: ");
    const std::size_t data = block.find("\ndata: ");
    // A block without both an event line and a data line is skipped and does not end the reading.
    if (type == std::string::npos || data == std::string::npos) continue;
    // Both markers are 7 characters long. In "event: token\ndata: {}" the type starts at 0 and the
    // data marker at 12, so the name has 12 - 0 - 7 = 5 characters and the JSON starts at 19.
    events.emplace_back(block.substr(type + 7, data - type - 7), Json::parse(block.substr(data + 7)));
  }
  return events;
}

// Plays the first turn of the agent on a virtual clock and takes its event stream apart. A second
// turn follows after a message, and the messages are counted after both.
TEST_F(DevBackendTest, TheAgentResumesTheSeededSessionAndItsFirstStreamPlaysATurnThatAddsALineItem) {
  platform::VirtualClock clock(1767225600000);
  const platform::ScopedClock scoped(clock);
  const auto client = signedInClient();
  const std::string sessions = Config::goRestUrl() + "/go-api/agent/sessions";
  const Json created =
      runUntilComplete(client->post(sessions, Json{{"agent_type", "build"}, {"assessment_uid", "asm-1001"}}), kBound)
          .json()
          .value_or(Json());
  // The assessment has a session in the seed, so the POST answers with that one and its three
  // messages instead of making a new one.
  EXPECT_EQ(created["session_id"], "agent-session-1001");
  EXPECT_EQ(created["message_count"], 3);
  EXPECT_EQ(created["worker_connected"], true);
  const std::string session = sessions + "/agent-session-1001";
  const Json bootstrap = runUntilComplete(client->get(session + "/chat-sync/bootstrap?messages_limit=100"), kBound)
                             .json()
                             .value_or(Json());
  EXPECT_EQ(bootstrap["protocol_version"], 2);
  ASSERT_EQ(bootstrap["transcript"]["messages"].size(), 3u);
  // Counted before the stream is opened, as opening it starts the turn that adds a line item.
  const std::size_t items = backend.store().select("lineItems", {{"assessment.id", "asm-1001"}}).size();

  // The cursor from the bootstrap is sent as Last-Event-ID, so the stream goes on from the state
  // that was just read.
  const auto stream =
      runUntilComplete(client->openStreamingConnection(platform::HttpRequest{
                           .method = "GET",
                           .url = session + "/stream?sync_version=2",
                           .headers = {{"Accept", "text/event-stream"}, {"Last-Event-ID", bootstrap["event_cursor"]}}}),
                       kBound);
  ASSERT_EQ(stream->response().statusCode, 200);
  const platform::Clock::TimePoint opened = clock.now();
  std::string text;
  const auto reading = stream->body().listen([&text](const std::string& chunk) { text += chunk; });
  const auto turnsEnded = [&text] { return turnsEndedIn(text); };
  // Runs the main loop until the turn has gone idle; the wait has a limit of its own.
  ASSERT_TRUE(test::runLoopUntil([&] { return turnsEnded() == 1; }, std::chrono::seconds(60)));
  const auto events = eventsIn(text);
  std::vector<std::string> types;
  std::string reply;
  std::vector<std::string> tools;
  for (const auto& [type, data] : events) {
    // Repeated events of one type in a row are noted once, so the number of tokens does not matter
    // for the sequence below.
    if (types.empty() || types.back() != type) types.push_back(type);
    if (type == "token") {
      // Each piece says where it starts in the reply, counted in bytes. The first starts at 0, and
      // after 12 bytes the next has to say 12.
      EXPECT_EQ(data["stream_offset"], reply.size()) << "byte offsets";
      reply += data["content"].get<std::string>();
    }
    if (type == "part" && data["part"]["type"] == "tool" && data["part"]["status"] == "completed") {
      // A tool is noted when it is completed; its earlier events have another status.
      tools.push_back(data["part"]["tool"]["name"]);
      EXPECT_GT(data["part"]["metadata"]["duration_ms"].get<int>(), 0);
    }
  }
  EXPECT_EQ(types, (std::vector<std::string>{"connected", "board.snapshot", "mcp_ready", "mcp_connecting",
                                             "subagents.snapshot", "status_changed", "runtime.snapshot", "thinking",
                                             "part", "tool_result", "token", "complete", "transcript.snapshot",
                                             "chat.changed", "status_changed", "runtime.snapshot"}));
  EXPECT_EQ(tools, (std::vector<std::string>{"search_file_content", "do_rate_search", "create_line_items"}));
  EXPECT_NE(reply.find("(citation:?type=assessment_file&file=file-1001-1&page=1)"), std::string::npos);
  // The turn really wrote to the estimate, and exactly once.
  EXPECT_EQ(backend.store().select("lineItems", {{"assessment.id", "asm-1001"}}).size(), items + 1);
  // Measured on the virtual clock, so the turn's length is checked without waiting for it.
  EXPECT_GE(clock.now() - opened, std::chrono::seconds(9)) << "about ten seconds";
  const Json state = runUntilComplete(client->get(session + "/state"), kBound).json().value_or(Json());
  // Three seeded messages and the agent's reply, whose stored text has to equal the pieces put
  // together.
  ASSERT_EQ(state["messages"].size(), 4u);
  EXPECT_EQ(state["messages"][3]["content"], reply);

  const Json accepted =
      runUntilComplete(client->post(session + "/messages", Json{{"content", "Thanks"}, {"request_id", "r1"}}), kBound)
          .json()
          .value_or(Json());
  EXPECT_EQ(accepted["status"], "accepted");
  ASSERT_TRUE(test::runLoopUntil([&] { return turnsEnded() == 2; }, std::chrono::seconds(60)));
  // The message from the user and the answer to it make six.
  EXPECT_EQ(runUntilComplete(client->get(session + "/state"), kBound).json().value_or(Json())["messages"].size(), 6u);
  stream->close();
}

// Reads the stored conversation without opening the stream, so no new turn starts. The second
// message holds the earlier turn with its tools.
TEST_F(DevBackendTest, TheSeededSessionHoldsAnEarlierTurnAndAFollowUpTriggerThatCanBeCancelled) {
  const auto client = signedInClient();
  const std::string session = Config::goRestUrl() + "/go-api/agent/sessions/agent-session-1001";
  const Json state = runUntilComplete(client->get(session + "/state"), kBound).json().value_or(Json());
  ASSERT_EQ(state["messages"].size(), 3u);
  std::vector<std::string> tools;
  for (const Json& part : state["messages"][1]["parts"]) {
    if (part["type"] == "tool") tools.push_back(part["tool"]["name"]);
  }
  EXPECT_EQ(tools, (std::vector<std::string>{"search_file_content", "read", "get_line_items", "ask_user",
                                             "do_product_search"}));
  const Json listed = runUntilComplete(client->get(session + "/triggers"), kBound).json().value_or(Json());
  ASSERT_EQ(listed["triggers"].size(), 1u);
  const Json& trigger = listed["triggers"][0];
  EXPECT_EQ(trigger["type"], "delay");
  // The date is given in microseconds and the clock in milliseconds, hence the division.
  const auto runAt = DateTime::parse(trigger["run_at"].get<std::string>()).microsecondsSinceEpoch() / 1000;
  // The trigger lies more than 14 minutes ahead, which shows that its time is set from the moment
  // the backend started.
  EXPECT_GT(runAt - platform::Clock::current().wallMillis(), 14 * 60'000);

  const std::string path = session + "/triggers/" + trigger["id"].get<std::string>();
  (void)runUntilComplete(client->delete_(path), kBound);
  EXPECT_TRUE(runUntilComplete(client->get(session + "/triggers"), kBound).json().value_or(Json())["triggers"].empty());
  // The trigger has been removed, so deleting it again is an error.
  EXPECT_THROW((void)runUntilComplete(client->delete_(path), kBound), ApiError) << "gone";
}

// Creates a trigger, pauses it and changes its message. The second half reads the message history
// in pages and the session of a colleague.
TEST_F(DevBackendTest, TriggersAreCreatedPausedEditedAndTheHistoryComesInPages) {
  const auto client = signedInClient();
  const std::string session = Config::goRestUrl() + "/go-api/agent/sessions/agent-session-1001";
  const Json request = {{"request_id", "r1"},
                        {"type", "delay"},
                        {"delay", {{"value", 2}, {"unit", "hours"}}},
                        {"message", {{"content", "Chase the scaffold quote"}}}};
  const Json created = runUntilComplete(client->post(session + "/triggers", request), kBound).json().value_or(Json());
  EXPECT_EQ(created["state"], "ACTIVE");
  const auto runAt = DateTime::parse(created["run_at"].get<std::string>()).microsecondsSinceEpoch() / 1000;
  // Two hours are 120 minutes. The check asks for more than 119, which allows for the time the
  // test itself takes.
  EXPECT_GT(runAt - platform::Clock::current().wallMillis(), 119 * 60'000);
  const std::string path = session + "/triggers/" + created["id"].get<std::string>();
  // Pausing and changing go through the same address; the action in the body tells them apart.
  const Json paused = runUntilComplete(client->patch(path, Json{{"action", "pause"}}), kBound).json().value_or(Json());
  EXPECT_EQ(paused["state"], "PAUSED");
  const Json edited =
      runUntilComplete(client->patch(path, Json{{"action", "update"}, {"message", {{"content", "Chase it today"}}}}),
                       kBound)
          .json()
          .value_or(Json());
  EXPECT_EQ(edited["message"]["content"], "Chase it today");
  const Json listed = runUntilComplete(client->get(session + "/triggers"), kBound).json().value_or(Json());
  EXPECT_EQ(listed["triggers"].size(), 2u) << "the new one beside the seeded follow-up";

  const Json users = runUntilComplete(client->get(session + "/messages/history?page_size=20&role=user"), kBound)
                         .json()
                         .value_or(Json());
  // The filter leaves the two messages of the user out of the three in the session.
  EXPECT_EQ(users["total_count"], 2);
  EXPECT_EQ(users["total_pages"], 1);
  const Json page =
      runUntilComplete(client->get(session + "/messages/history?page=1&page_size=2"), kBound).json().value_or(Json());
  EXPECT_EQ(page["messages"].size(), 2u);
  // Three messages at two to a page need two pages.
  EXPECT_EQ(page["total_pages"], 2);

  const Json colleagues =
      runUntilComplete(client->get(Config::goRestUrl() + "/go-api/agent/sessions/by-assessment/asm-1001"), kBound)
          .json()
          .value_or(Json());
  ASSERT_EQ(colleagues["sessions"].size(), 1u);
  EXPECT_EQ(colleagues["sessions"][0]["first_name"], "Priya");
  // The session belongs to another user. It is read with the readonly query, by the id that the
  // listing gave.
  const std::string theirs =
      Config::goRestUrl() + "/go-api/agent/sessions/" + colleagues["sessions"][0]["session_id"].get<std::string>();
  EXPECT_EQ(
      runUntilComplete(client->get(theirs + "/state?readonly=true"), kBound).json().value_or(Json())["messages"].size(),
      4u);
}

// Both creating a session and reading the state of a known one are refused. The error is the one
// for a failed sign-in, not the one for an unknown session.
TEST_F(DevBackendTest, TheAgentRefusesARequestWithoutATokenTheIdentityServiceIssued) {
  const TokenFunction forged = [] { return platform::Future<std::optional<std::string>>::ready("not-a-token"); };
  HttpClientWrapper stranger(forged, forged);
  const std::string sessions = Config::goRestUrl() + "/go-api/agent/sessions";
  EXPECT_THROW((void)runUntilComplete(stranger.post(sessions, Json{{"assessment_uid", "asm-1001"}}), kBound),
               AuthenticationError);
  EXPECT_THROW((void)runUntilComplete(stranger.get(sessions + "/agent-session-1001/state"), kBound),
               AuthenticationError);
}

// The line item of the demo estimate with that id, searched through the whole tree.
Json lineItemIn(const Json& items, const std::string& id) {
  // Searches depth first and returns a copy of the first match, with its children. If nothing is
  // found the result is null, which also tells the levels above to go on searching.
  for (const Json& item : items) {
    if (item["id"] == id) return item;
    if (item.contains("childLineItems")) {
      if (Json found = lineItemIn(item["childLineItems"], id); !found.is_null()) return found;
    }
  }
  return nullptr;
}

// The request sends a simple yes or no, while the estimate stores who approved. The tree is read
// after both writes to see this.
TEST_F(DevBackendTest, ABatchEditApprovesAsTheDemoUserAndUnapprovesAgain) {
  const auto client = signedInClient();
  const std::string treeUrl = Config::goRestUrl() + "/go-api/assessments/asm-1001/line-items-tree";
  LineItemEditService edits(client);
  (void)runUntilComplete(edits.batchEditLineItems({Json{{"uid", "li-1001-02"}, {"approved", true}}}), kBound);
  const Json approved = lineItemIn(treeOf(runUntilComplete(client->get(treeUrl), kBound))["allItems"], "li-1001-02");
  ASSERT_EQ(approved["approvedBy"].size(), 1u);
  EXPECT_EQ(approved["approvedBy"][0]["user"]["firstName"], "Sam");
  // The flag belongs to the request and must not be stored beside the list of approvals.
  EXPECT_FALSE(approved.contains("approved"));
  (void)runUntilComplete(edits.batchEditLineItems({Json{{"uid", "li-1001-02"}, {"approved", false}}}), kBound);
  const Json cleared = lineItemIn(treeOf(runUntilComplete(client->get(treeUrl), kBound))["allItems"], "li-1001-02");
  // Taking the approval back empties the list; the member itself stays.
  EXPECT_TRUE(cleared["approvedBy"].empty());
}

// The first two keys are neighbouring whole numbers, and the third item has none. These are the
// cases in which a moved item cannot simply be given a number in between.
TEST_F(DevBackendTest, TheRoofPreliminariesHoldSiblingsWithoutRoomBetweenThemAndOneWithoutAKey) {
  const auto client = signedInClient();
  const Json tree = treeOf(
      runUntilComplete(client->get(Config::goRestUrl() + "/go-api/assessments/asm-1001/line-items-tree"), kBound));
  const Json all = tree["allItems"];
  EXPECT_EQ(lineItemIn(all, "li-1001-02")["orderKey"], 1000);
  EXPECT_EQ(lineItemIn(all, "li-1001-03")["orderKey"], 1001);
  EXPECT_FALSE(lineItemIn(all, "li-1001-04").contains("orderKey"));
}

// A link is kept on the line item, while the label belongs to the measurement result. The test
// links, unlinks and renames, and looks at the place where each is stored.
TEST_F(DevBackendTest, LinksToAnnotationsAreKeptOnTheLineItemAndARenameOnTheResult) {
  const auto client = signedInClient();
  LineItemsApi lineItems(client);
  ImageMeasurementResultsApi results(client);
  const std::string treeUrl = Config::goRestUrl() + "/go-api/assessments/asm-1001/line-items-tree";
  // An item without links may lack the member, which is read as an empty list.
  const auto refsOf = [&] {
    const Json item = lineItemIn(treeOf(runUntilComplete(client->get(treeUrl), kBound))["allItems"], "li-1001-02");
    return item.value("measurementRefs", Json::array());
  };

  EXPECT_TRUE(runUntilComplete(lineItems.linkAnnotation("li-1001-02", "0xan1003"), kBound));
  // The same link a second time; the list below has to show it once.
  EXPECT_TRUE(runUntilComplete(lineItems.linkAnnotation("li-1001-02", "0xan1003"), kBound));
  // The link was made with the annotation's id alone. The backend adds the result, the label, the
  // source and the image that belong to it.
  EXPECT_EQ(refsOf(), Json::array({{{"annotationId", "0xan1003"},
                                    {"resultId", "0xmr1002"},
                                    {"label", "Ridge line"},
                                    {"source", "ai_agent"},
                                    {"imageId", "im1001-1"}}}));
  // The answer tells whether the link exists afterwards: true for linking and false for unlinking.
  EXPECT_FALSE(runUntilComplete(lineItems.unlinkAnnotation("li-1001-02", "0xan1003"), kBound));
  EXPECT_EQ(refsOf(), Json::array());
  EXPECT_THROW(runUntilComplete(lineItems.linkAnnotation("li-1001-02", "0xnone"), kBound), ApiError);

  runUntilComplete(results.updateAnnotation("0xan1003", Json{{"label", "Ridge cap"}}), kBound);
  const auto listed = runUntilComplete(results.listForAssessmentImage("im1001-1"), kBound);
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[1]->annotations[0]->label, "Ridge cap");
  // The new label does not give the annotation a new id, so links to it stay valid.
  EXPECT_EQ(listed[1]->annotations[0]->id, "0xan1003");
}

// The application stores the shape of an annotation as JSON text in the metadata member. A new
// label has to reach the annotation as the client reads it from there, and not just the outer
// record.
TEST_F(DevBackendTest, ARenameReachesTheMetadataOfAnAnnotationTheApplicationStored) {
  const auto client = signedInClient();
  ImageMeasurementResultsApi api(client);
  // The label is null, and the metadata is a text made by dump() and not a nested object.
  const Json drawn = {{"type", "AnnotationType.line"},
                      {"label", nullptr},
                      {"metadata", Json{{"type", "AnnotationType.line"},
                                        {"paint", {{"color", 4278190080LL}, {"strokeWidth", 3}}},
                                        {"startPoint", {{"x", 0.1}, {"y", 0.5}}},
                                        {"endPoint", {{"x", 0.4}, {"y", 0.5}}}}
                                       .dump()}};
  const ImageMeasurementResult created = runUntilComplete(api.create(Json{{"method", "manual_drawing"},
                                                                          {"source", "drawing_tool"},
                                                                          {"annotations", Json::array({drawn})},
                                                                          {"assessmentImage", {{"id", "im1001-2"}}}}),
                                                          kBound);
  ASSERT_EQ(created.annotations.size(), 1u);
  const std::optional<std::string> id = created.annotations[0]->id;
  ASSERT_TRUE(id);
  runUntilComplete(api.updateAnnotation(*id, Json{{"label", "Gutter"}}), kBound);
  const ImageMeasurementResult renamed = runUntilComplete(api.getById(*created.id), kBound);
  ASSERT_EQ(renamed.annotations.size(), 1u);
  // The model reads the new label and still has the same id, so the stored shape was changed and
  // not replaced.
  EXPECT_EQ(renamed.annotations[0]->label, "Gutter");
  EXPECT_EQ(renamed.annotations[0]->id, id);
  EXPECT_THROW(runUntilComplete(api.updateAnnotation("0xnone", Json{{"label", "x"}}), kBound), ApiError);
}

// Goes through what the message box asks the agent for: the list of commands, two commands, a
// completion, suggestions, the goal and a question to the user.
TEST_F(DevBackendTest, TheAgentServesTheComposersCommandsCompletionsSuggestionsGoalAndQuestions) {
  const auto client = signedInClient();
  const std::string agent = Config::goRestUrl() + "/go-api/agent";
  const std::string session = agent + "/sessions/agent-session-1001";
  const Json catalogue = runUntilComplete(client->get(agent + "/slash-commands"), kBound).json().value_or(Json());
  std::vector<std::string> names;
  for (const Json& command : catalogue["commands"]) names.push_back(command["name"]);
  // The commands are listed in alphabetical order.
  EXPECT_EQ(names, (std::vector<std::string>{"btw", "clear", "compact", "context", "goal", "loop", "status"}));

  const Json context = runUntilComplete(client->post(session + "/slash-command", Json{{"input", "/context"}}), kBound)
                           .json()
                           .value_or(Json());
  EXPECT_EQ(context["data"]["context_limit"], 200000);
  const Json side =
      runUntilComplete(client->post(session + "/slash-command", Json{{"input", "/btw what is sarking?"}}), kBound)
          .json()
          .value_or(Json());
  // The text after the command's name is taken as the question.
  EXPECT_EQ(side["data"]["question"], "what is sarking?");
  const Json completion =
      runUntilComplete(client->post(session + "/completion", Json{{"prefix", "Please price "}, {"suffix", ""}}), kBound)
          .json()
          .value_or(Json());
  // The answer is the continuation alone, without the beginning that was sent as the prefix.
  EXPECT_EQ(completion["completion"], "the roof sarking replacement");
  const Json suggestions = runUntilComplete(client->get(session + "/suggestions"), kBound).json().value_or(Json());
  EXPECT_EQ(suggestions["suggestions"].size(), 1u);

  Json state = runUntilComplete(client->get(session + "/state"), kBound).json().value_or(Json());
  EXPECT_EQ(state["goal"]["total"], 5);
  // Written without division: the tokens in use have to exceed half of the threshold at which the
  // conversation is compacted.
  EXPECT_GT(state["llm_input_tokens"].get<int>() * 2, state["compaction_threshold_tokens"].get<int>());
  EXPECT_FALSE(state.contains("pending_question"));
  (void)runUntilComplete(client->post(session + "/messages", Json{{"content", "Ask me which roof"}}), kBound);
  state = runUntilComplete(client->get(session + "/state"), kBound).json().value_or(Json());
  // The message makes the agent ask a question, which the state holds with its options until it is
  // answered.
  EXPECT_EQ(state["pending_question"]["options"].size(), 3u);
  (void)runUntilComplete(client->post(session + "/answer", Json{{"answer", "Kitchen"}}), kBound);
  state = runUntilComplete(client->get(session + "/state"), kBound).json().value_or(Json());
  // Once answered, the member is gone and not merely set to null.
  EXPECT_FALSE(state.contains("pending_question"));
}

}  // namespace
}  // namespace tessarel::devbackend::dev_backend_test

namespace tessarel::devbackend::dev_backend_test {
namespace {

std::vector<std::string> fileNamesOf(const Report& report) {
  std::vector<std::string> names;
  // A null entry gives empty text, so the positions still match those of the report.
  for (const auto& file : report.files) names.push_back(file ? file->name.value_or("") : "");
  return names;
}

// Files reach a report in two ways: as new uploads, given by the ids of stored objects, and as
// files that an assessment already has. The test tries both and removes them again.
TEST_F(DevBackendTest, AReportsFilesAreUploadedAttachedFromItsAssessmentAndRemoved) {
  const auto client = signedInClient();
  ReportsApi reports(client);
  const std::string objects = Config::goRestUrl() + "/go-api/s3-objects";
  // Registers an object by its key and returns the id. No bytes are uploaded, since the report
  // needs just the record.
  const auto stored = [&](const std::string& key) {
    return runUntilComplete(client->post(objects, Json{{"key", key}, {"contentType", "application/pdf"}}), kBound)
        .json()
        .value_or(Json())
        .value("id", "");
  };
  const std::string document = stored("uploads/site-notes.pdf");
  const std::string photo = stored("uploads/gutter.jpg");

  const Report uploaded = runUntilComplete(reports.attachUploadedFiles("0x5eed0004", {document}, {photo}), kBound);
  // The name is the last part of the key: "uploads/site-notes.pdf" becomes "site-notes.pdf".
  // Documents and photos end up in separate lists.
  EXPECT_EQ(fileNamesOf(uploaded), (std::vector<std::string>{"site-notes.pdf"}));
  ASSERT_EQ(uploaded.images.size(), 1u);
  EXPECT_EQ(uploaded.images.front()->name, "gutter.jpg");
  ASSERT_TRUE(uploaded.files.front()->file);
  EXPECT_EQ(uploaded.files.front()->file->id, document);
  // An unknown upload is an error, whereas an unknown existing file in the next call is skipped.
  EXPECT_THROW((void)runUntilComplete(reports.attachUploadedFiles("0x5eed0004", {"no-such-object"}, {}), kBound),
               ApiError);

  // One id is given twice and one does not exist; a single file is added.
  runUntilComplete(reports.attachExistingFiles("0x5eed0004", {"file-1001-1", "file-1001-1", "no-such-file"}), kBound);
  const std::optional<Report> attached = runUntilComplete(reports.getReport("0x5eed0004"), kBound);
  ASSERT_TRUE(attached);
  EXPECT_EQ(fileNamesOf(*attached),
            (std::vector<std::string>{"site-notes.pdf", "Insurer instructions — claim HB-204871.pdf"}))
      << "each file once, unknown ones skipped";

  const Report detached = runUntilComplete(reports.detachFile("0x5eed0004", "file-1001-1"), kBound);
  EXPECT_EQ(fileNamesOf(detached), (std::vector<std::string>{"site-notes.pdf"}));
  // The file is taken off the report and stays in the store, because the assessment still uses it.
  EXPECT_NE(backend.store().find("files", "file-1001-1"), nullptr) << "the assessment keeps its file";
  // The same call takes an image off the report, by the image's own id.
  EXPECT_TRUE(runUntilComplete(reports.detachFile("0x5eed0004", uploaded.images.front()->id.value_or("")), kBound)
                  .images.empty());
  // The file is no longer on the report, so removing it again fails, as it does for an unknown
  // report.
  EXPECT_THROW((void)runUntilComplete(reports.detachFile("0x5eed0004", "file-1001-1"), kBound), ApiError);
  EXPECT_THROW((void)runUntilComplete(reports.detachFile("no-such-report", document), kBound), ApiError);
}

// Covers the ways of giving others access to a report: the public link, the link for people with a
// role, the e-mail and the roles themselves.
TEST_F(DevBackendTest, AReportsPublicLinkIsMadeKeptAndRevokedAndItsEmailsAndAccessAreStored) {
  const auto client = signedInClient();
  ReportsApi reports(client);
  EXPECT_FALSE(runUntilComplete(reports.getPublicShareLink("0x5eed0001"), kBound).active);
  const std::string link = runUntilComplete(reports.createPublicShareLink("0x5eed0001"), kBound).link;
  EXPECT_TRUE(link.starts_with("https://")) << link;
  // Asking again returns the link that exists, so one that was already passed on keeps working.
  EXPECT_EQ(runUntilComplete(reports.createPublicShareLink("0x5eed0001"), kBound).link, link) << "one public link";
  const PublicShareLinkState active = runUntilComplete(reports.getPublicShareLink("0x5eed0001"), kBound);
  EXPECT_TRUE(active.active);
  EXPECT_EQ(active.link, link);
  EXPECT_FALSE(runUntilComplete(reports.createShareLink("0x5eed0001"), kBound).link.empty());
  runUntilComplete(reports.revokePublicShareLink("0x5eed0001"), kBound);
  // Revoking ends the public link; asking for its state is still answered, now as not active.
  EXPECT_FALSE(runUntilComplete(reports.getPublicShareLink("0x5eed0001"), kBound).active);
  EXPECT_THROW((void)runUntilComplete(reports.getPublicShareLink("no-such-report"), kBound), ApiError);

  runUntilComplete(reports.shareByEmail("0x5eed0001", "client@example.com", "Here it is", ShareLinkMode::public_),
                   kBound);
  const auto sent = backend.store().select("reportShareEmails", {{"report.id", "0x5eed0001"}});
  // The e-mail is recorded in the store, where its address, the kind of link and the role can be
  // read.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ((*sent.front())["toEmail"], "client@example.com");
  EXPECT_EQ((*sent.front())["mode"], "PUBLIC");
  // The call names no role, so this is the one the backend fills in.
  EXPECT_EQ((*sent.front())["role"], "VIEWER");

  // Gives each member as a name and a role, read anew at each call, so the list can be compared
  // after every change.
  const auto names = [&] {
    std::vector<std::string> shown;
    for (const auto& role : runUntilComplete(reports.listReportUserRoles("0x5eed0001"), kBound)) {
      shown.push_back(role->user ? role->user->firstName.value_or("") + " " + role->role->toString() : "");
    }
    return shown;
  };
  EXPECT_EQ(names(), (std::vector<std::string>{"Sam Role.owner"}));
  EXPECT_TRUE(
      runUntilComplete(client->get(Config::goRestUrl() + "/go-api/share-invites?entityType=REPORT&entityId=0x5eed0001"),
                       kBound)
          .json()
          .value_or(Json())["invites"] == Json::array())
      << "no invitation waits";
  const UserRole added =
      runUntilComplete(reports.addReportUserRole("0x5eed0001", "user-colleague", Role::viewer), kBound);
  EXPECT_EQ(names(), (std::vector<std::string>{"Sam Role.owner", "Priya Role.viewer"}));
  // The role is changed and removed by the id of the link that the first call returned.
  runUntilComplete(reports.updateReportUserRole("0x5eed0001", added.id.value_or(""), Role::editor), kBound);
  EXPECT_EQ(names(), (std::vector<std::string>{"Sam Role.owner", "Priya Role.editor"}));
  runUntilComplete(reports.deleteReportUserRole("0x5eed0001", added.id.value_or("")), kBound);
  EXPECT_EQ(names(), (std::vector<std::string>{"Sam Role.owner"}));
}

// Sends an edit that is limited to one block of a report and compares the whole content
// afterwards. A second edit for a block that does not exist has to end in an error and change
// nothing.
TEST_F(DevBackendTest, AnAnchoredEditOfAReportPlaysAnEditReportTurnThatRewritesOnlyThatBlock) {
  platform::VirtualClock clock(1767225600000);
  const platform::ScopedClock scoped(clock);
  const auto client = signedInClient();
  const std::string sessions = Config::goRestUrl() + "/go-api/agent/sessions";
  StreamedSession session;
  openAgentSession(client, sessions, session);
  ASSERT_FALSE(session.id.empty());
  // The references shorten the names for the lines below; they refer to the struct that the stream
  // writes to.
  const std::string& id = session.id;
  const std::string& text = session.text;
  const auto& stream = session.stream;
  const auto turnsEnded = [&text] { return turnsEndedIn(text); };
  const auto edit = [&](const std::string& block) {
    // The block is given twice: in the metadata, as a limit for the tool, and in the prompt, as
    // the user's instruction.
    const Json metadata = {{"report_id", "0x5eed0001"},
                           {"message_subtype", "report_anchored_edit"},
                           {"tool_constraints", {{"report_edit", {{"reportUid", "0x5eed0001"}, {"blockId", block}}}}}};
    const std::string prompt =
        "Anchored edit on report \"Storm damage report\" (0x5eed0001). The user pointed at the "
        "pinned block \"" +
        block +
        "\" \u2014 read that anchor first, then apply this "
        "instruction inside it and nowhere else: Make it shorter";
    // The block's name also serves as the request id, which makes the two requests different.
    runUntilComplete(client->post(sessions + "/" + id + "/messages",
                                  Json{{"content", prompt}, {"metadata", metadata}, {"request_id", block}}),
                     kBound);
  };
  const auto blocks = [&] {
    return runUntilComplete(ReportsApi(client).getHtmlRenderPayload("0x5eed0001"), kBound).json()["anchors"];
  };
  // Copied before the edit, as the expected result is worked out from the old content.
  const std::string before = backend.store().find("reports", "0x5eed0001")->value("reportContent", "");

  edit("block-4");
  ASSERT_TRUE(test::runLoopUntil([&] { return turnsEnded() == 1; }, std::chrono::seconds(60)));
  std::vector<std::string> tools;
  for (const auto& [type, data] : eventsIn(text)) {
    // Each tool also reports when it starts; leaving out "running" keeps one entry for each use,
    // with its outcome.
    if (type == "part" && data["part"]["type"] == "tool" && data["part"]["status"] != "running") {
      tools.push_back(data["part"]["tool"]["name"].get<std::string>() + " " +
                      data["part"]["status"].get<std::string>());
    }
  }
  EXPECT_EQ(tools, (std::vector<std::string>{"edit_report completed"}));
  const std::string after = backend.store().find("reports", "0x5eed0001")->value("reportContent", "");
  // The expected content comes from the same function applied to the old text, so a change outside
  // the block would show.
  EXPECT_EQ(after, rewrittenReportBlock(before, "block-4", "Make it shorter"));
  EXPECT_EQ(blocks().size(), topLevelBlocks(before).size()) << "the other blocks stay";

  edit("block-999");
  ASSERT_TRUE(test::runLoopUntil([&] { return turnsEnded() == 2; }, std::chrono::seconds(60)));
  // The turn ends in the normal way, and the failure is seen in the status of its tool.
  EXPECT_NE(text.find("\"status\":\"error\""), std::string::npos);
  EXPECT_EQ(backend.store().find("reports", "0x5eed0001")->value("reportContent", ""), after);
  stream->close();
}

// Reads the questions of a tender and answers two of them, one with text and one by choosing
// options. Afterwards it tries answers that have to be refused.
TEST_F(DevBackendTest, TheDemoTendersQuestionsAreAnsweredOnceEach) {
  const auto client = signedInClient();
  ClarificationsApi api(client);
  const std::vector<Clarification> listed = runUntilComplete(api.list("tender-2003"), kBound);
  ASSERT_EQ(listed.size(), 7u);
  std::set<std::string> kinds, severities;
  for (const Clarification& each : listed) {
    kinds.insert(each.kind);
    severities.insert(each.severity);
  }
  EXPECT_EQ(kinds, (std::set<std::string>{"info_request", "provisional_scope", "risk_flag", "deal_breaker"}));
  EXPECT_EQ(severities, (std::set<std::string>{"blocking", "important", "info", "critical"}));
  // One of the seven questions is answered in the seed, which gives the page both kinds to show.
  EXPECT_EQ(std::count_if(listed.begin(), listed.end(), [](const Clarification& each) { return each.isAnswered(); }),
            1);

  const Clarification single = runUntilComplete(api.answer("tender-2003", "q-2003-1", "Exposed slab, painted"), kBound);
  EXPECT_TRUE(single.isAnswered());
  EXPECT_EQ(single.answer, "Exposed slab, painted");
  const Clarification multi =
      runUntilComplete(api.answerMulti("tender-2003", "q-2003-2", {"Install", "Supply"}), kBound);
  // The chosen options are joined in the order they were picked, not in the order they are
  // offered.
  EXPECT_EQ(multi.answer, "Install, Supply") << "in pick order";
  EXPECT_TRUE(runUntilComplete(api.list("tender-2003"), kBound)[0].isAnswered()) << "stored";

  // Refused: a second answer, an empty body, an unknown question.
  EXPECT_THROW((void)runUntilComplete(api.answer("tender-2003", "q-2003-1", "again"), kBound), ApiError);
  EXPECT_THROW((void)runUntilComplete(api.answerMulti("tender-2003", "q-2003-3", {}), kBound), ApiError);
  EXPECT_THROW((void)runUntilComplete(api.answer("tender-2003", "q-nope", "x"), kBound), ApiError);
  // The refused second answer did not replace the first.
  EXPECT_EQ(runUntilComplete(api.list("tender-2003"), kBound)[0].answer, "Exposed slab, painted");
}

}  // namespace
}  // namespace tessarel::devbackend::dev_backend_test

namespace tessarel::devbackend::dev_backend_test {
namespace {

// Fills an empty draft from a template and then from a style, and moves the report from one
// assessment to another before taking it off again.
TEST_F(DevBackendTest, AStartingPointWritesTheSectionHeadingsAndTheAssessmentLinkIsReplacedAndCleared) {
  const auto client = signedInClient();
  ReportsApi reports(client);
  const Report fromTemplate =
      runUntilComplete(reports.applyStartingPoint("0x5eed0004", std::nullopt, "tpl-system-insurance"), kBound);
  const std::string html = fromTemplate.reportContent.value_or("");
  // The content begins with the report's own name as its title.
  EXPECT_TRUE(html.starts_with("<h1>Untitled draft</h1>")) << html;
  EXPECT_NE(html.find("<h2>"), std::string::npos) << html;
  const Report fromStyle =
      runUntilComplete(reports.applyStartingPoint("0x5eed0004", "insurance-assessment", std::nullopt), kBound);
  // The call takes a style or a template, and the other argument stays empty. A style is also
  // remembered on the report.
  EXPECT_EQ(fromStyle.reportStyle, "insurance-assessment");
  EXPECT_NE(fromStyle.reportContent.value_or("").find("<h2>Cause of damage</h2>"), std::string::npos);
  EXPECT_THROW((void)runUntilComplete(reports.applyStartingPoint("0x5eed0004", std::nullopt, "no-such"), kBound),
               ApiError);

  const Report attached = runUntilComplete(reports.attachReportAssessment("0x5eed0004", "asm-1002"), kBound);
  ASSERT_TRUE(attached.assessment);
  EXPECT_EQ(attached.assessment->id, "asm-1002");
  EXPECT_TRUE(attached.assessment->name.has_value()) << "the link is the assessment's record";
  // A report belongs to one assessment, so a second one takes the place of the first.
  EXPECT_EQ(runUntilComplete(reports.attachReportAssessment("0x5eed0004", "asm-1001"), kBound).assessment->id,
            "asm-1001");
  EXPECT_EQ(runUntilComplete(reports.detachReportAssessment("0x5eed0004"), kBound).assessment, nullptr);
}

// Three turns change the same report: the logo is removed, put back and a first draft is written.
// The store is read after each.
TEST_F(DevBackendTest, TheAgentRemovesAndAddsTheLogoOnAnAppearanceTurnAndDraftsFromAStartDescription) {
  platform::VirtualClock clock(1767225600000);
  const platform::ScopedClock scoped(clock);
  const auto client = signedInClient();
  const std::string sessions = Config::goRestUrl() + "/go-api/agent/sessions";
  StreamedSession session;
  openAgentSession(client, sessions, session);
  ASSERT_FALSE(session.id.empty());
  const std::string& id = session.id;
  const std::string& text = session.text;
  const auto& stream = session.stream;
  // Sends a message and waits until as many turns have ended as the caller expects. The number has
  // to go up by one with each call, since the text of the stream keeps the earlier turns.
  const auto say = [&](const std::string& content, Json metadata, int turn) {
    runUntilComplete(
        client->post(sessions + "/" + id + "/messages", Json{{"content", content}, {"metadata", metadata}}), kBound);
    ASSERT_TRUE(test::runLoopUntil([&] { return turnsEndedIn(text) == static_cast<std::size_t>(turn); },
                                   std::chrono::seconds(60)));
  };
  const auto body = [this] { return backend.store().find("reports", "0x5eed0001")->value("reportContent", ""); };
  const Json hidden = {{"report_id", "0x5eed0001"}, {"message_subtype", "hidden_continue"}};
  // The logo must be there at first, or the check after the removal would mean nothing.
  ASSERT_NE(body().find("brand-logo:"), std::string::npos);
  // These two messages carry the subtype that hides them from the conversation; the third is an
  // ordinary one.
  say("Delete the `brand-logo:` image element and any wrapper it leaves empty.", hidden, 1);
  EXPECT_EQ(body().find("brand-logo:"), std::string::npos);
  say("Place the report's selected brand logo in the letterhead position.", hidden, 2);
  EXPECT_NE(body().find(R"(<img src="brand-logo:")"), std::string::npos);
  say("A roof report <with> photos", {{"report_id", "0x5eed0001"}}, 3);
  EXPECT_NE(body().find("<h2>First draft</h2>"), std::string::npos);
  // The description contains angle brackets, which must be escaped when they are written into the
  // report's HTML.
  EXPECT_NE(body().find("&lt;with&gt;"), std::string::npos);
  std::vector<std::string> tools;
  for (const auto& [type, data] : eventsIn(text)) {
    if (type == "part" && data["part"]["type"] == "tool" && data["part"]["status"] != "running")
      tools.push_back(data["part"]["tool"]["name"].get<std::string>());
  }
  // Changing the logo and writing a draft use different tools.
  EXPECT_EQ(tools, (std::vector<std::string>{"update_report", "update_report", "edit_report"}));
  stream->close();
}

// Makes both kinds of link for a recording. The restricted one is the recording's own page, and
// the public one holds a token that the viewer's route accepts.
TEST_F(DevBackendTest, ARecordingsShareLinksAreLocationsOfTheApplicationAndThePublicOneIsAnsweredUntilRevoked) {
  const auto client = signedInClient();
  const std::string records = Config::goRestUrl() + "/go-api/records/rec-3002";
  const std::string app = Config::webAppUrl();
  const Json restricted =
      runUntilComplete(client->post(records + "/share-link", Json::object()), kBound).json().value();
  EXPECT_EQ(restricted.value("link", ""), app + "/records/rec-3002");
  const Json made =
      runUntilComplete(client->post(records + "/public-share-link", Json::object()), kBound).json().value();
  const std::string link = made.value("link", "");
  ASSERT_TRUE(link.starts_with(app + "/s/recordpub_")) << link;
  // What follows the fixed part of the link is the token, and the viewer's address is built from
  // it.
  const std::string token = link.substr((app + "/s/").size());
  const std::string viewer = Config::goRestUrl() + "/go-api/public/records/" + token;
  const HttpResponse opened = runUntilComplete(client->get(viewer), kBound);
  EXPECT_EQ(opened.statusCode(), 200);
  EXPECT_EQ(opened.json().value_or(Json()).value("id", ""), "rec-3002");
  const Json again = runUntilComplete(client->get(records + "/public-share-link"), kBound).json().value();
  // Reading the link again gives the same one, so it was kept and not made anew.
  EXPECT_EQ(again.value("link", ""), link);
  (void)runUntilComplete(client->delete_(records + "/public-share-link"), kBound);
  EXPECT_ANY_THROW((void)runUntilComplete(client->get(viewer), kBound)) << "a revoked link opens nothing";

  // The roster of its share dialog names its owner.
  const Json listed =
      runUntilComplete(client->get(Config::goRestUrl() + "/go-api/user/records"), kBound).json().value_or(Json());
  bool named = false;
  for (const Json& record : listed.value("records", Json::array())) {
    // The other recordings are passed over; on this one the role of the owner has to carry a name.
    if (record.value("id", "") != "rec-3002") continue;
    for (const Json& role : record.value("userRoles", Json::array())) {
      if (role.value("role", "") == "OWNER") named = role["user"].value("firstName", "") == "Sam";
    }
  }
  EXPECT_TRUE(named) << "the owner has a name";
}

// Opens a session for a recording and asks for a summary by the name of the tool. A second message
// without such a request must not change the summary.
TEST_F(DevBackendTest, ARecordingsSessionWritesANewSummaryWhenAskedForTheSummaryTool) {
  platform::VirtualClock clock(1767225600000);
  const platform::ScopedClock scoped(clock);
  const auto client = signedInClient();
  const std::string sessions = Config::goRestUrl() + "/go-api/agent/sessions";
  StreamedSession session;
  openAgentSession(client, sessions, session,
                   {{"agent_type", "build"}, {"assessment_category", "record"}, {"record_file_uid", "rec-3002"}});
  ASSERT_FALSE(session.id.empty());
  // The recording starts without a summary, so the one found later was written by the turn.
  ASSERT_FALSE(backend.store().find("userRecords", "rec-3002")->contains("summary"));
  const Json metadata = {{"assessment_file_id", "rec-3002"}, {"file_name", "Call with strata manager"}};
  runUntilComplete(client->post(sessions + "/" + session.id + "/messages",
                                Json{{"content",
                                      "Generate a new summary for this recording using the `generate_record_summary` "
                                      "tool with prompt_name `record_summarization`."},
                                     {"metadata", metadata}}),
                   kBound);
  // The turn has to be over before the store is read, because the summary is written during it.
  ASSERT_TRUE(test::runLoopUntil([&] { return turnsEndedIn(session.text) == 1; }, std::chrono::seconds(60)));
  std::vector<std::string> tools;
  for (const auto& [type, data] : eventsIn(session.text)) {
    if (type == "part" && data["part"]["type"] == "tool" && data["part"]["status"] != "running") {
      tools.push_back(data["part"]["tool"]["name"].get<std::string>() + " " +
                      data["part"]["status"].get<std::string>());
    }
    // The result is a separate event after the tool has completed, so the list shows the order of
    // the two.
    if (type == "tool_result") tools.push_back("result " + data["tool_result"]["name"].get<std::string>());
  }
  EXPECT_EQ(tools, (std::vector<std::string>{"generate_record_summary completed", "result generate_record_summary"}));
  const std::string summary = backend.store().find("userRecords", "rec-3002")->value("summary", "");
  // The name of the prompt appears in the heading, which shows that the request was passed on to
  // the tool.
  EXPECT_TRUE(summary.starts_with("## Summary (record_summarization)\n\n- ")) << summary;

  // A chat message that does not ask for the tool plays the ordinary turn and leaves the summary alone.
  runUntilComplete(
      client->post(sessions + "/" + session.id + "/messages", Json{{"content", "Who called?"}, {"metadata", metadata}}),
      kBound);
  ASSERT_TRUE(test::runLoopUntil([&] { return turnsEndedIn(session.text) == 2; }, std::chrono::seconds(60)));
  // Compared with the text from the first turn, so a second summary would be noticed even if it
  // looked alike.
  EXPECT_EQ(backend.store().find("userRecords", "rec-3002")->value("summary", ""), summary);
  session.stream->close();
}

// Registers an upload in the user's library, finds it in the list and deletes it. The library
// starts with 65 files.
TEST_F(DevBackendTest, AnUploadedFileIsRegisteredInTheLibraryListedAndDeleted) {
  const UserFilesApi files(signedInClient());
  const auto namesOf = [](const AssessmentFileList& list) {
    std::vector<std::string> names;
    for (const auto& file : list) names.push_back(file->name.value_or(""));
    return names;
  };
  const std::optional<std::string> uid =
      runUntilComplete(files.registerUserFile({.name = "Gutter survey template.docx",
                                               .bucket = "tessarel-uploads",
                                               .key = "user-files/gutter-survey.docx",
                                               .contentType = "application/msword",
                                               .size = 18320,
                                               .folder = "report-templates"}),
                       kBound);
  ASSERT_TRUE(uid);
  // The record is looked up under the uid from the answer; its folder and key have to be the ones
  // that were sent.
  const Json* stored = backend.store().find("userFiles", *uid);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->value("folder", ""), "report-templates");
  EXPECT_EQ(stored->value("s3_key", ""), "user-files/gutter-survey.docx");
  const std::vector<std::string> seeded = namesOf(runUntilComplete(files.list(), kBound));
  ASSERT_EQ(seeded.size(), 66u);
  EXPECT_EQ(seeded.front(), "Harbourline roof report - 12 Quay St.pdf");
  // The new file is listed last, so the order of the seeded ones does not change.
  EXPECT_EQ(seeded.back(), "Gutter survey template.docx");

  // The delete is one attempt on the application's signed-in client.
  AuthController& controller = signInThroughTheApplication();
  // delete_ is a static function and works through the application's own client, so the controller
  // has to be signed in first. The client made above is not used for it.
  runUntilComplete(controller.initializeFromSession(), kBound);
  runUntilComplete(UserFilesApi::delete_(*uid), kBound);
  EXPECT_EQ(namesOf(runUntilComplete(files.list(), kBound)).size(), 65u);
  EXPECT_THROW(runUntilComplete(UserFilesApi::delete_(*uid), kBound), std::runtime_error) << "a deleted file is gone";
}

// What the files page shows: the library's folders by path, the files of two assessments, every kind and status.
TEST_F(DevBackendTest, TheLibraryHoldsFoldersAssessmentFilesEachKindAndAThumbnailAttachedToALibraryPdf) {
  // Goes through the library once and sorts what it finds by folder, assessment, status and type.
  // Then it checks a drawing with its preview and gives a file a thumbnail.
  std::shared_ptr<HttpClientWrapper> client = signedInClient();
  const AssessmentFileList library = runUntilComplete(UserFilesApi(client).list(), kBound);
  ASSERT_EQ(library.size(), 65u);
  std::map<std::string, int> byPath;
  std::set<std::string> assessments;
  std::set<std::string> statuses;
  std::set<std::string> types;
  int owned = 0;
  for (const auto& file : library) {
    // A file without a path lies in no folder and is not counted here.
    if (file->path) ++byPath[*file->path];
    if (file->assessmentId) {
      // One project has no name, which the module's files name by its id.
      EXPECT_EQ(file->assessmentName && !file->assessmentName->empty(), *file->assessmentId != "asm-1003")
          << *file->assessmentId;
      assessments.insert(*file->assessmentId);
    }
    if (file->status) statuses.insert(std::string(file->status->toJson()));
    if (file->file) types.insert(file->file->contentType.value_or(""));
    if (userCanManageFile(*file, std::string("user-demo"))) ++owned;
  }
  // The path with a slash at the end counts as a folder of its own, as the texts are compared
  // exactly.
  EXPECT_EQ(byPath,
            (std::map<std::string, int>{
                {"Invoices", 12}, {"Plans/2024", 6}, {"Plans/2024/", 2}, {"Preview samples", 11}, {"rate-book", 3}}));
  EXPECT_EQ(assessments, (std::set<std::string>{"asm-1001", "asm-1002", "asm-1003"}));
  EXPECT_TRUE(statuses.count("INDEXING") && statuses.count("ERRORED")) << testing::PrintToString(statuses);
  for (const char* type : {"image/png", "application/pdf", "image/vnd.dxf", "audio/wav"}) {
    EXPECT_TRUE(types.count(type)) << type;
  }
  // Counts the files that the demo account may manage; the others are shared with it.
  EXPECT_GT(owned, 40);
  const auto drawing = std::find_if(library.begin(), library.end(),
                                    [](const auto& file) { return file->name == "Ground floor plan.dxf"; });
  ASSERT_NE(drawing, library.end());
  // The drawing has a second file for the preview, a PDF, beside the drawing itself.
  ASSERT_TRUE((*drawing)->previewFile);
  EXPECT_EQ((*drawing)->previewFile->contentType, "application/pdf");

  // A library file takes its rendered thumbnail through the assessment files' route too.
  const std::string fileId = library[1]->id.value_or("");
  // There is no thumbnail before the call, so the one seen in the last line comes from it.
  ASSERT_FALSE(library[1]->thumbnail);
  const AssessmentFile attached =
      runUntilComplete(AssessmentFilesApi(client).updateThumbnail(fileId, "s3-im1001-1"), kBound);
  ASSERT_TRUE(attached.thumbnail);
  EXPECT_EQ(attached.thumbnail->id, "s3-im1001-1");
  EXPECT_TRUE(runUntilComplete(UserFilesApi(client).list(), kBound)[1]->thumbnail);
}

// Lists the files of the assessments and the recordings that a picker offers, and attaches one of
// each to a tender.
TEST_F(DevBackendTest, ThePickersFindFilesUnderTheirAssessmentsNamesAndRecordingsAndAttachCopiesOfThem) {
  std::shared_ptr<HttpClientWrapper> client = signedInClient();
  const UserFilesApi files(client);
  const AssessmentFileList visible = runUntilComplete(files.listAssessmentFiles(), kBound);
  ASSERT_EQ(visible.size(), 21u);
  EXPECT_EQ(visible[0]->id, "file-1001-1");
  EXPECT_EQ(visible[0]->assessmentId, "asm-1001");
  EXPECT_EQ(visible[0]->assessmentName, "Storm damage — 14 Kurrajong St, North Parramatta");

  const AssessmentFileList records = runUntilComplete(files.listRecords(), kBound);
  ASSERT_EQ(records.size(), 25u);
  const auto transcribed = std::count_if(records.begin(), records.end(),
                                         [](const auto& record) { return record->transcriptJson.has_value(); });
  // 25 recordings less one that is being transcribed and one that failed leave 23 with a
  // transcript.
  EXPECT_EQ(transcribed, 23) << "one recording is still being transcribed and one failed";

  // The last id does not exist and is skipped. The tender had five files, so it has seven
  // afterwards.
  runUntilComplete(AssessmentFilesApi(client).attachExistingFiles("tender-2001", {"file-1002-1", "rec-3001", "none"}),
                   kBound);
  const AssessmentFilesData attached =
      runUntilComplete(AssessmentFilesApi(client).listAssessmentFiles("tender-2001"), kBound);
  std::vector<std::string> names;
  for (const auto& file : attached.files) names.push_back(file->name.value_or(""));
  ASSERT_EQ(names.size(), 7u);
  EXPECT_EQ(names[5], "Strata leak report — SP 41127.pdf");
  EXPECT_EQ(names[6], "Site walk — 14 Kurrajong St roof");
  // Attaching makes a copy with an id of its own, so a later change on the tender does not reach
  // the original.
  EXPECT_NE(attached.files[5]->id, "file-1002-1") << "a copy of its own";
  EXPECT_EQ(runUntilComplete(AssessmentFilesApi(client).listAssessmentFiles("asm-1002"), kBound).files.size(), 1u)
      << "the original stays where it was";
}

TEST_F(DevBackendTest, AFilesPeopleAreInvitedChangedAndRemovedAndOneLibraryFileIsOnlyViewed) {
  // "<role>:<user id>" for each role the store holds on the file.
  const auto held = [this](const std::string& collection, const std::string& id) {
    std::vector<std::string> shown;
    for (const Json& role : backend.store().find(collection, id)->value("userRoles", Json::array())) {
      shown.push_back(role.value("role", "") + ":" + role.at("user").value("id", ""));
    }
    return shown;
  };
  // The demo account is a viewer on this file and a colleague is its owner.
  EXPECT_EQ(held("userFiles", "ufile-014"), (std::vector<std::string>{"OWNER:user-colleague", "VIEWER:user-demo"}));

  AssessmentFileUserRoleApi roles(signedInClient());
  // The same calls serve files of the library and files of an assessment, so the sequence is run
  // on both.
  for (const char* collection : {"userFiles", "files"}) {
    SCOPED_TRACE(collection);
    const std::string id = std::string(collection) == "files" ? "file-1001-1" : "ufile-001";
    // Remembered to compare at the end; after inviting and removing, the list has to be as it was.
    const std::vector<std::string> before = held(collection, id);
    auto file = std::make_shared<AssessmentFile>(nullptr, id, "shared");
    auto tom = std::make_shared<User>(std::optional<std::string>("user-tom"),
                                      std::optional<std::string>("tom.baxter@harbourline.example.com"));
    const auto added = runUntilComplete(roles.addAssessmentFileUser(file, Role::viewer, tom), kBound);
    ASSERT_TRUE(added->user);
    // The invited address belongs to a known user, and the role is linked to that user.
    EXPECT_EQ(added->user->id, "user-tom") << "the known person of that address";
    EXPECT_EQ(held(collection, id).back(), "VIEWER:user-tom");
    runUntilComplete(roles.updateAssessmentFileUserRole(added, Role::editor), kBound);
    EXPECT_EQ(held(collection, id).back(), "EDITOR:user-tom");
    runUntilComplete(roles.removeAssessmentFileUser(file, added), kBound);
    EXPECT_EQ(held(collection, id), before);
  }
  // A role that does not exist is an error.
  EXPECT_THROW(runUntilComplete(roles.removeAssessmentFileUser(
                                    std::make_shared<AssessmentFile>(nullptr, "x", "x"),
                                    std::make_shared<UserRole>(std::optional<std::string>("no-such-role"))),
                                kBound),
               ApiError);
}

// A path with a slash at the end and one without it are different folders, with 2 and 6 files. An
// unknown folder is empty and no error.
TEST_F(DevBackendTest, ALibraryFolderIsListedByItsExactPathAndTheWholeListWithout) {
  const UserFilesApi files(signedInClient());
  const AssessmentFileList all = runUntilComplete(files.list(), kBound);
  struct Case {
    std::string path;
    std::size_t count;
  };
  for (const Case& c : std::vector<Case>{{"Plans/2024", 6}, {"Plans/2024/", 2}, {"No such folder", 0}}) {
    const AssessmentFileList listed = runUntilComplete(files.listFolder(c.path), kBound);
    EXPECT_EQ(listed.size(), c.count) << c.path;
    // The returned files carry the very path that was asked for.
    for (const auto& file : listed) EXPECT_EQ(file->path, c.path);
  }
  EXPECT_GT(all.size(), 8u) << "without a path every file";
}

// Deletes a photo on which other records depend. The first attempt is refused and tells what would
// be lost, and the second asks for all of it to go.
TEST_F(DevBackendTest, APhotoThatItemsHangOnIsRefusedWithWhatACascadeRemovesUntilTheCascadeAndAnotherGoesAtOnce) {
  AssessmentImagesApi images(signedInClient());
  std::optional<ImageDeleteConflict> refused;
  try {
    runUntilComplete(images.delete_("im1001-2"), kBound);
  } catch (const ImageDeleteConflictException& conflict) {
    // The details are taken out of the exception, so they can be checked after the handler.
    refused = conflict.conflict();
  }
  ASSERT_TRUE(refused) << "the seeded photo with damage items and line items";
  EXPECT_TRUE(refused->requiresConfirmation);
  // The numbers are what a dialog would show before asking: 2 damage items and 5 line items with
  // their cost.
  EXPECT_EQ(refused->damageItemCount, 2);
  EXPECT_EQ(refused->lineItemCount, 5);
  EXPECT_DOUBLE_EQ(refused->totalCost, 1234.5);
  EXPECT_NE(backend.store().find("images", "im1001-2"), nullptr) << "refused: still there";

  // The second argument confirms that the dependent records are to be removed as well.
  runUntilComplete(images.delete_("im1001-2", true), kBound);
  EXPECT_EQ(backend.store().find("images", "im1001-2"), nullptr);
  ASSERT_NE(backend.store().find("images", "im1001-3"), nullptr);
  // This photo has nothing depending on it, so it needs no confirmation.
  runUntilComplete(images.delete_("im1001-3"), kBound);
  EXPECT_EQ(backend.store().find("images", "im1001-3"), nullptr) << "nothing hangs on it";
}

// Collects the claims of three properties and checks their variety. One storm claim is then
// followed to its details, its photos and its conversation with the agent.
TEST_F(DevBackendTest, ClaimsComePerPropertyWithEveryKindTheStormClaimsPhotosAndItsConversation) {
  const auto client = signedInClient();
  PropertiesApi properties(client);
  std::vector<std::shared_ptr<Event>> claims;
  for (const char* property : {"prop-kurrajong", "prop-wharf", "prop-george"}) {
    const auto listed = runUntilComplete(properties.listEvents(property), kBound);
    for (const auto& event : listed) {
      ASSERT_TRUE(event->property) << *event->id;
      // The event is listed under the property it names.
      EXPECT_EQ(event->property->id, property);
    }
    claims.insert(claims.end(), listed.begin(), listed.end());
  }
  EXPECT_EQ(claims.size(), 25u);
  std::set<std::string> kinds;
  bool inProgress = false;
  bool withoutStatus = false;
  for (const auto& event : claims) {
    if (event->eventType) kinds.insert(std::string(event->eventType->toJson()));
    inProgress = inProgress || (event->status && *event->status == ProcessingStatus::inProgress);
    withoutStatus = withoutStatus || !event->status;
  }
  // The number of kinds found equals the number there are, so a new kind needs a claim in the seed
  // too.
  EXPECT_EQ(kinds.size(), EventType::values().size());
  EXPECT_TRUE(inProgress);
  EXPECT_TRUE(withoutStatus);

  const auto storm =
      std::find_if(claims.begin(), claims.end(), [](const auto& event) { return event->claimNumber == "HB-204871"; });
  ASSERT_NE(storm, claims.end());
  EXPECT_EQ((*storm)->property->address, "14 Kurrajong St, North Parramatta NSW 2151");
  EXPECT_EQ((*storm)->dateOfLoss->toIso8601Utc().substr(0, 10), "2025-02-18");
  EXPECT_TRUE((*storm)->extractedDetailsMap().contains("hailSize")) << "a key the detail page files under OTHER";
  ASSERT_EQ((*storm)->images.size(), 6u);
  for (const auto& photo : (*storm)->images) {
    ASSERT_TRUE(photo->s3Object);
    // The photos are drawn when the backend starts, so a size above zero shows that this has
    // happened.
    EXPECT_GT(photo->s3Object->size.value_or(0), 0) << "drawn at start-up: " << photo->s3Object->key;
  }

  const std::string sessions = Config::goRestUrl() + "/go-api/agent/sessions";
  const auto sessionOf = [&](const std::string& eventId) {
    return runUntilComplete(client->post(sessions, Json{{"agent_type", "build"}, {"event_uid", eventId}}), kBound)
        .json()
        .value_or(Json());
  };
  const Json stormSession = sessionOf(*(*storm)->id);
  // Asking for a session of this claim finds its conversation with three messages.
  EXPECT_EQ(stormSession.value("message_count", 0), 3);
  const Json messages =
      runUntilComplete(client->get(sessions + "/" + stormSession.value("session_id", "") + "/messages?readonly=true"),
                       kBound)
          .json()
          .value_or(Json());
  EXPECT_EQ(messages["messages"].size(), 3u);
  // The default is -1, so a reply without the count does not pass for an empty conversation.
  EXPECT_EQ(sessionOf("event-001").value("message_count", -1), 0) << "another claim has no conversation";
}

// Reads the notices and the personal deliveries as the application does and builds one state from
// both. Then it marks one as read and dismisses the rest.
TEST_F(DevBackendTest, TheDemoHasItsNoticesAndDeliveriesAndReadAndDismissAllChangeThem) {
  const auto client = signedInClient();
  const std::string base = Config::goRestUrl() + "/go-api/notifications";
  // Fetches both lists anew at each call, so the state shows what the last write left.
  const auto state = [&] {
    const ActiveSystemNotificationResponse active = ActiveSystemNotificationResponse::fromJson(
        parseJson(runUntilComplete(client->get(base + "/active"), kBound).body()));
    std::vector<NotificationDelivery> deliveries;
    const Json mine = parseJson(runUntilComplete(client->get(base + "/me"), kBound).body());
    for (const Json& item : mine.at("notifications")) deliveries.push_back(NotificationDelivery::fromJson(item));
    return SystemNotificationState::fromActiveResponse(active, deliveries);
  };
  const SystemNotificationState first = state();
  EXPECT_EQ(first.appStatus, SystemNotificationAppStatus::maintenanceNotice);
  EXPECT_EQ(first.globalNotifications.size(), 3U) << "the timed one and the draft wait";
  EXPECT_EQ(first.userDeliveries.size(), 4U) << "the e-mail stays out";
  // Two general notices and two personal ones are unread. No notice is given as read or dismissed
  // on this device, hence the empty sets.
  EXPECT_EQ(unreadSystemNotificationIds(first, {}, {}),
            (std::set<std::string>{"notice-welcome", "notice-maintenance", "pn-ticket", "pn-question"}));
  runUntilComplete(client->post(base + "/dl-question/read"), kBound);
  // The call names the delivery, dl-question, while the unread list names the notice, pn-question.
  EXPECT_FALSE(unreadSystemNotificationIds(state(), {}, {}).contains("pn-question"));
  runUntilComplete(client->post(base + "/me/dismiss-all"), kBound);
  EXPECT_TRUE(state().userDeliveries.empty());
}

// Opens the two notification streams against a bare backend with an empty store. The clock is
// moved by hand to see when the heartbeat and the timed notice arrive and on which stream.
TEST(SystemNotificationStreamsTest, BothStreamsSayConnectedBeatEvery25SecondsAndTellOfWritesAndTheTimedNotice) {
  platform::VirtualClock clock(1767225600000);
  const platform::ScopedClock scoped(clock);
  // Time stands still unless advance() is called, so an event that comes early can be told from
  // one that is on time.
  clock.setAutoAdvance(false);
  test::FakeBackend rest;
  SeedStore store;
  serveSystemNotifications(rest, store, [](const test::FakeRequest&) { return true; });
  Config::overrideRestBaseUrl(rest.baseUrl());
  const TokenFunction tokens = [] { return platform::Future<std::optional<std::string>>::ready("dev-token"); };
  const auto client = std::make_shared<HttpClientWrapper>(tokens, tokens);
  struct Read {
    std::shared_ptr<HttpStreamingConnection> stream;
    std::string text;
    platform::Subscription reading;
    // Counts how often a text occurs in what has been received, so the number of events can be
    // compared and not just their presence.
    [[nodiscard]] std::size_t count(const std::string& event) const {
      std::size_t found = 0;
      for (auto at = text.find(event); at != std::string::npos; at = text.find(event, at + 1)) ++found;
      return found;
    }
  };
  Read system;
  Read user;
  // Each stream gets a Read of its own. The listener keeps a pointer to it, which is why both are
  // declared outside the loop.
  for (auto [read, path] :
       {std::pair{&system, "/go-api/notifications/stream"}, std::pair{&user, "/go-api/notifications/me/stream"}}) {
    read->stream = runUntilComplete(
        client->openStreamingConnection(platform::HttpRequest{
            .method = "GET", .url = rest.baseUrl() + path, .headers = {{"Accept", "text/event-stream"}}}),
        kBound);
    ASSERT_EQ(read->stream->statusCode(), 200) << path;
    read->reading = read->stream->body().listen([read](const std::string& chunk) { read->text += chunk; });
  }
  // Both streams have to be open before the time is moved.
  ASSERT_TRUE(
      test::runLoopUntil([&] { return system.count("event: connected\n") && user.count("event: connected\n"); }));

  // One second before the interval is over. Events that are already waiting are delivered first,
  // so the zero is meaningful.
  clock.advance(std::chrono::seconds(24));
  test::runPendingEvents();
  EXPECT_EQ(user.count("event: heartbeat"), 0U);
  clock.advance(std::chrono::seconds(1));
  EXPECT_TRUE(
      test::runLoopUntil([&] { return system.count("event: heartbeat") == 1 && user.count("event: heartbeat") == 1; }));

  // Reading and dismissing are personal, so they are told on the user's stream.
  runUntilComplete(client->post(rest.baseUrl() + "/go-api/notifications/dl-ticket/read"), kBound);
  EXPECT_TRUE(test::runLoopUntil([&] { return user.count("event: user_notifications_changed") == 1; }));
  runUntilComplete(client->post(rest.baseUrl() + "/go-api/notifications/me/dismiss-all"), kBound);
  EXPECT_TRUE(test::runLoopUntil([&] { return user.count("event: user_notifications_changed") == 2; }));

  EXPECT_EQ(system.count("event: system_notifications_changed"), 0U);
  // 24 + 1 + 95 = 120 seconds since the streams were opened, the moment at which the notice
  // starts.
  clock.advance(std::chrono::seconds(95));
  EXPECT_TRUE(test::runLoopUntil([&] { return system.count("event: system_notifications_changed") == 1; }))
      << "the timed notice starts two minutes in";
  // The general notice goes to the system stream and not to the personal one.
  EXPECT_EQ(user.count("event: system_notifications_changed"), 0U);
  for (Read* read : {&system, &user}) {
    // The listeners are stopped before the streams are closed, as they write to the local Read
    // objects.
    read->reading.cancel();
    read->stream->close();
  }
  Config::overrideRestBaseUrl(std::nullopt);
}

// The comment is sent with a free choice of sender. The backend keeps that name and adds the
// author it knows from the token, so both can be compared.
TEST_F(DevBackendTest, ATicketCommentKeepsTheTokensUserBesideTheSenderItWasSentAndShowsOnTheTicket) {
  const auto client = signedInClient();
  const std::string base = Config::goRestUrl() + "/go-api/";
  runUntilComplete(client->post(base + "pm/issues/tk-1003/comments", Json{{"content", "Bump"}, {"sender", "Anyone"}}),
                   kBound);
  const Json listed = runUntilComplete(client->get(base + "tickets"), kBound).json().value_or(Json());
  ASSERT_TRUE(listed.is_object()) << listed.dump();
  const Json tickets = listed.value("tickets", Json::array());
  const Json* ticket = nullptr;
  for (const Json& each : tickets) {
    // The pointer leads into `tickets`, which is a copy and outlives its use.
    if (each.value("id", "") == "tk-1003") ticket = &each;
  }
  ASSERT_NE(ticket, nullptr);
  const Json messages = ticket->value("messages", Json::array());
  ASSERT_EQ(messages.size(), 1U);
  EXPECT_EQ(messages[0].value("sender", ""), "Anyone");
  const Json* author = findValue(messages[0], "author");
  ASSERT_TRUE(author && author->is_object()) << messages[0].dump();
  // The author is the signed-in account, whatever the sender says.
  EXPECT_EQ(author->value("id", ""), "user-demo");
  // Adding a comment does not give the ticket an update date.
  EXPECT_FALSE(ticket->contains("updatedAt")) << "a seeded ticket without an update date";
}

// The HTTP status `call` failed with, 0 when it succeeded.
int failureStatus(platform::Future<Json> call) {
  try {
    (void)runUntilComplete(std::move(call), kBound);
    return 0;
  } catch (const ServerError& error) {
    return error.statusCode();
  } catch (const ValidationError&) {
    return 400;
  } catch (const ApiError& error) {
    const std::string code = error.code().value_or("");
    // "HTTP_409" gives 409 from its sixth character on. Another code gives -1, which differs from
    // success and from the expected statuses.
    return code.starts_with("HTTP_") ? std::stoi(code.substr(5)) : -1;
  }
}

// Reads the queue of invoices to be matched and applies the client's own judgement to them. Then
// it tries changes that are refused or accepted, files an invoice to a project and counts the
// payments of three projects.
TEST_F(DevBackendTest, TheMatchQueueReadsWithItsVerdictsFilingMovesTheMailboxInvoiceAndPaymentsSpanThreeProjects) {
  const auto client = signedInClient();
  const cadix::CadixFinanceApi api(client);
  const auto queue = [&] {
    const HttpResponse reply = runUntilComplete(client->get(Config::goRestUrl() + "/go-api/pm/ap-inbox"), kBound);
    const Json body = replyObject(reply, "inbox");
    return cadix::apInboxMatchesOf(findValue(body, "items"));
  };
  const auto find = [](const std::vector<cadix::ApInboxMatch>& invoices, const std::string& id) {
    const auto found = std::ranges::find_if(invoices, [&](const auto& invoice) { return invoice.id == id; });
    // Gives an empty match for an unknown id, so a comparison fails without the test breaking off.
    return found == invoices.end() ? cadix::ApInboxMatch{} : *found;
  };
  const std::vector<cadix::ApInboxMatch> before = queue();
  EXPECT_FALSE(find(before, "inv-mail-1").isAssigned());
  // The last number is the difference from the order in cents: positive when the invoice is higher
  // and negative when it is lower. It is absent when there is nothing to compare.
  const struct {
    const char* id;
    cadix::MatchAssessment verdict;
  } cases[] = {
      {"inv-3002-s2", {cadix::ApMatchVerdict::matched, "2 lines", 0}},
      {"inv-3002-s3", {cadix::ApMatchVerdict::variance, "PO PO-3002-007", 32000}},
      {"inv-3002-s4", {cadix::ApMatchVerdict::variance, "PO po-3002-8", -30000}},
      {"inv-3003-s1", {cadix::ApMatchVerdict::noData, "no match data", std::nullopt}},
  };
  for (const auto& c : cases) EXPECT_EQ(cadix::assessApMatch(find(before, c.id)), c.verdict) << c.id;
  EXPECT_EQ(find(before, "inv-3003-s2").currency, "USD");

  EXPECT_EQ(failureStatus(api.recaptureInvoiceOcr("inv-mail-1")), 404) << "not filed yet";
  EXPECT_EQ(failureStatus(api.recaptureInvoiceOcr("inv-3003-s3")), 400) << "no PDF";
  // Posting is refused while the approval is under way, but the same invoice may be rejected, as
  // the next line shows.
  EXPECT_EQ(failureStatus(api.updateInvoice("inv-3002-s3", Json{{"status", "POSTED"}})), 409) << "route pending";
  EXPECT_EQ(failureStatus(api.updateInvoice("inv-3002-s3", Json{{"status", "REJECTED"}})), 0);
  EXPECT_EQ(failureStatus(api.recaptureInvoiceOcr("inv-3002-s2")), 0);
  runUntilComplete(api.assignInvoiceProject("inv-mail-1", "prj-3002"), kBound);
  // The queue is read again after the filing, and the invoice now belongs to the project.
  EXPECT_EQ(find(queue(), "inv-mail-1").projectId, "prj-3002");

  std::size_t payments = 0;
  for (const char* id : {"prj-3001", "prj-3002", "prj-3003"}) {
    const HttpResponse reply =
        runUntilComplete(client->get(Config::goRestUrl() + "/go-api/pm/projects/" + id + "/payments"), kBound);
    for (const Json& payment : replyArray(reply, "payments")) {
      const Json* invoice = findValue(payment, "invoice");
      ASSERT_TRUE(invoice && invoice->is_object()) << "a payment is shown with the invoice it settles";
      // The invoice inside the payment and the id beside it have to be the same.
      EXPECT_EQ(readString(*invoice, "id"), readString(payment, "invoiceId"));
    }
    payments += replyArray(reply, "payments").size();
  }
  EXPECT_EQ(payments, 15u);
}

// The demo project's board and flow: a card in every column, one lapsed status of no column, a dated sub-task,
// dependencies, and top-level work dated from yesterday to three days ahead.
TEST_F(DevBackendTest, TheDemoProjectFillsEveryBoardColumnAndTheFlowsComingDays) {
  // Goes over the project's issues once and notes what the board and the flow need: statuses, a
  // dated sub-task, a dependency and the days on which work is planned.
  const auto client = signedInClient();
  const HttpResponse response =
      runUntilComplete(client->get(Config::goRestUrl() + "/go-api/pm/projects/prj-3001/issues"), kBound);
  const Json issues = response.json().value_or(Json::array());
  std::set<std::string> statuses;
  int expired = 0;
  bool datedSubTask = false;
  bool dependency = false;
  std::set<int> days;
  const CivilDate today = localDate(DateTime::fromMicrosecondsSinceEpoch(g_get_real_time(), false));
  for (const Json& issue : issues) {
    const std::string status = readString(issue, "status").value_or("");
    statuses.insert(status);
    expired += status == "EXPIRED" ? 1 : 0;
    // One of the two dates is enough for an issue to appear on a day.
    const bool dated = issue.contains("timeStart") || issue.contains("timeEnd");
    const bool child = issue.contains("parentLineItem") && !issue["parentLineItem"].is_null();
    datedSubTask = datedSubTask || (dated && child);
    dependency = dependency || (issue.contains("dependencyLineItems") && !issue["dependencyLineItems"].empty());
    if (dated && !child) {
      // The day is that of the start, or of the end if there is no start.
      const std::string anchor = readString(issue, "timeStart").value_or(readString(issue, "timeEnd").value_or(""));
      days.insert(daysBetween(today, localDate(DateTime::parse(anchor))));
    }
  }
  for (const char* status : {"BACKLOG", "TODAY_ACTIVE", "IN_PROGRESS", "UNDER_REVIEW", "SUCCEEDED", "CANCELLED"}) {
    EXPECT_TRUE(statuses.contains(status)) << status;
  }
  // The status has no column on the board, so one card shows how that is handled.
  EXPECT_EQ(expired, 1);
  EXPECT_TRUE(datedSubTask);
  EXPECT_TRUE(dependency);
  // There has to be work on each day from yesterday to three days ahead; further days may occur as
  // well.
  for (int day = -1; day <= 3; ++day) EXPECT_TRUE(days.contains(day)) << day;
}

// Two writes are followed by a new read: the method of the forecast and the deletion of a payment.
TEST_F(DevBackendTest, AForecastMethodWriteAndAPaymentDeletionChangeWhatIsReadNext) {
  const auto client = signedInClient();
  const cadix::CadixFinanceApi api(client);
  EXPECT_FALSE(runUntilComplete(api.forecast("prj-3003"), kBound).hasCpi);
  EXPECT_EQ(runUntilComplete(api.forecast("prj-3003"), kBound).method, cadix::CadixFinanceForecastMethod::costSchedule);
  (void)runUntilComplete(api.setForecastMethod("prj-3003", cadix::CadixFinanceForecastMethod::manual, 9900000), kBound);
  // The forecast is fetched again, so the method was stored and not just returned.
  EXPECT_EQ(runUntilComplete(api.forecast("prj-3003"), kBound).method, cadix::CadixFinanceForecastMethod::manual);

  const auto paymentIds = [&] {
    std::vector<std::string> ids;
    const HttpResponse reply =
        runUntilComplete(client->get(Config::goRestUrl() + "/go-api/pm/projects/prj-3003/payments"), kBound);
    for (const Json& payment : replyArray(reply, "payments")) ids.push_back(readString(payment, "id").value_or(""));
    return ids;
  };
  const std::vector<std::string> before = paymentIds();
  // The payment has to be there once before it is deleted, or the count of zero afterwards would
  // say nothing.
  ASSERT_EQ(std::count(before.begin(), before.end(), "pay-3003-12"), 1);
  runUntilComplete(api.deletePayment("pay-3003-12"), kBound);
  const std::vector<std::string> after = paymentIds();
  EXPECT_EQ(std::count(after.begin(), after.end(), "pay-3003-12"), 0);
  EXPECT_EQ(after.size(), before.size() - 1);
}

// The issue page's chain, containers and links, read and written on the project-independent path.
TEST_F(DevBackendTest, TheIssueDetailPathNestsParentsChildrenAndDependenciesAndAnswersItsPut) {
  // Reads issues by their id alone, without a project. A chain of parents, the children and the
  // links have to come nested in the answer, and an update has to answer in the same form.
  const auto client = signedInClient();
  const auto fetch = [&client](const std::string& id) {
    return runUntilComplete(cadix::fetchIssueDetail(client, id), kBound).issue;
  };
  const auto sub = fetch("sub-3001-drain-2a");
  // The chain is three levels deep, and each pointer is tested before the next is followed.
  ASSERT_TRUE(sub && sub->parentLineItem && sub->parentLineItem->parentLineItem &&
              sub->parentLineItem->parentLineItem->parentLineItem);
  EXPECT_EQ(sub->parentLineItem->lineItemType, "TASK");
  EXPECT_EQ(sub->parentLineItem->parentLineItem->lineItemType, "STORY");
  EXPECT_EQ(sub->parentLineItem->parentLineItem->parentLineItem->lineItemType, "EPIC");

  EXPECT_TRUE(fetch("sprint-3001-2")->childLineItems.empty()) << "a sprint without children";
  const auto bug = fetch("bug-3001-downpipe-noise");
  ASSERT_EQ(bug->childLineItems.size(), 2u);
  EXPECT_EQ(bug->childLineItems[0]->status, ProcessingStatus::approved);
  // The severity of a bug is kept as JSON text in its description.
  EXPECT_NE(bug->description.value_or("").find("\"severity\":\"MAJOR\""), std::string::npos);
  const auto timed = fetch("task-3001-downpipe-flush");
  EXPECT_EQ(timed->timeEstimated, 5400);
  ASSERT_EQ(timed->dependencyLineItems.size(), 2u);
  EXPECT_EQ(timed->dependencyLineItems[0]->name, "Fit new downpipes");

  const Json added =
      cadix::issueUpdateBody(Json{{"dependencyLineItems", {{{"id", "task-3001-drain-1"}}}}}, std::nullopt);
  const auto linked =
      runUntilComplete(cadix::updateIssueDetail(client, "task-3001-downpipe-flush", added), kBound).issue;
  // The new link is added to the two that exist; setting a link does not replace the list.
  ASSERT_EQ(linked->dependencyLineItems.size(), 3u);
  EXPECT_EQ(linked->dependencyLineItems[2]->name, "Measure downpipe runs");
  // The first part is empty, and the second takes a link by its id and the whole description with
  // true.
  const Json removed = cadix::issueUpdateBody(
      Json::object(), Json{{"dependencyLineItems", {{{"id", "task-3001-drain-3"}}}}, {"description", true}});
  const auto unlinked =
      runUntilComplete(cadix::updateIssueDetail(client, "task-3001-downpipe-flush", removed), kBound).issue;
  EXPECT_EQ(unlinked->dependencyLineItems.size(), 2u);
  EXPECT_FALSE(unlinked->description);
}

// The files the scoped page of the storm sprint shows: its own plan, a quote on a task below it and the project's
// elevation image, each a stored object.
TEST_F(DevBackendTest, TheStormProjectsFilesHoldTheSprintsOwnPlanAChildTasksQuoteAndAnImage) {
  // Notes for each file whom it belongs to and under which heading it is shown. The image is
  // downloaded as well, since it has to be a real object.
  const auto client = signedInClient();
  auto rows = runUntilComplete(cadix::CadixProjectFilesApi(client, "prj-3001").list(), kBound);
  std::map<std::string, std::string> owners;
  // A file without an owner id would show empty text before the bar.
  for (const auto& row : rows) owners[row.name()] = row.ownerId.value_or("") + " | " + row.groupLabel;
  EXPECT_EQ(owners["Sprint plan.pdf"], "sprint-3001-1 | Task: Storm repairs sprint 1");
  EXPECT_EQ(owners["Ridge capping quote.pdf"], "task-3001-2 | Task: Replace ridge capping");
  EXPECT_EQ(owners["Front elevation.png"], "prj-3001 | Project");
  for (const auto& row : rows) {
    const auto* image = std::get_if<std::shared_ptr<AssessmentImage>>(&row.file);
    // Looks for the one image by its name; documents give a null pointer and are passed over.
    if (!image || row.name() != "Front elevation.png") continue;
    const platform::Bytes bytes =
        runUntilComplete(storage->s3().getObject((*image)->image->bucket, (*image)->image->key), kBound);
    EXPECT_GT(bytes.size(), 8u);
  }
}

}  // namespace
}  // namespace tessarel::devbackend::dev_backend_test
