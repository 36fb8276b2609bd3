/*
 * Follows the signed-in user's company through the providers: picked from the listed memberships,
 * then created, updated, deleted, refreshed and given a logo, with the invites that can lead to a
 * new membership. The fixtures answer from fields that are read at request time, so a test changes
 * a field and then triggers a reload. Comparing the held state with what the listing would still
 * answer tells whether a change came from the reply or from a reload. The image cache outlives a
 * test, so the logo test empties it when done.
 */
#include "app/services/providers/company_provider.h"

#include "app/services/providers/company_invites.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "shared/src/config/config.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"
#include "shared/src/storage/company_logo_upload_service.h"
#include "shared/src/widgets/files/shared_s3_image_cache.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/shared/src/models/record_rest_test_support.h"
#include "tests/shared/src/storage/upload_test_support.h"

namespace tessarel::company_provider_test {
namespace {

using test::FakeRequest;
using test::FakeResponse;
using test::runUntilComplete;

// One membership as the listing returns it. The entity decides whether it counts as a company; the
// user is fixed.
Json roleOn(const std::string& id, const Json& entity) {
  return {{"id", id}, {"role", "OWNER"}, {"status", "ACTIVE"}, {"user", {{"id", "user-a"}}}, {"entity", entity}};
}

Json companyNamed(const std::string& id) {
  return {{"id", id}, {"firstName", "Entity " + id}, {"userType", "COMPANY"}};
}

// The listing handler reads listStatus and roles when a request arrives, so changing them has no
// effect until something loads again.
class CompanyProviderTest : public test::SignedInBackendTest {
 protected:
  CompanyProviderTest() {
    test::useTelemetryInThisTest();
    backend_.on("GET", "/go-api/companies", [this](const FakeRequest&) {
      return FakeResponse{.status = listStatus, .body = Json{{"userRoles", roles}}.dump()};
    });
  }

  // The listener does nothing; the subscription is there to keep the provider watched while its
  // future runs and afterwards.
  CompanyNotifier::Company company() {
    watching_ = container_.listen(companyProvider, [](const Value*, const Value&) {});
    return runUntilComplete(container_.future(companyProvider));
  }
  CompanyNotifier& notifier() { return container_.notifier(companyProvider); }
  // The role once it settles; every role offered meanwhile is kept in `offeredRoles`.
  std::shared_ptr<UserRole> role() {
    // Two checks are needed because a state may hold no value yet, or hold a value that is a null
    // role. Values carried along while loading are recorded too, which is how a stale role would
    // be noticed.
    roleWatching_ = container_.listen(companyRoleProvider, [this](const RoleValue*, const RoleValue& next) {
      if (next.value() && *next.value()) offeredRoles.push_back((*next.value())->id.value_or(""));
    });
    test::runLoopUntil([this] { return !container_.read(companyRoleProvider).isLoading(); });
    const auto* held = container_.read(companyRoleProvider).value();
    // Null comes back both for "no role" and for a failed load, so a test that must tell them
    // apart also asks hasError().
    return held ? *held : nullptr;
  }
  void signOut() {
    container_.notifier(test::fakeAuthControllerProvider).signOut();
    test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
  }
  // Returns the bodies in the order they were sent, so an index matches the order of the calls in
  // a test.
  std::vector<Json> bodiesTo(const std::string& method, const std::string& path) const {
    std::vector<Json> bodies;
    for (const auto& request : backend_.requests()) {
      if (request.method == method && request.path == path) bodies.push_back(Json::parse(request.body));
    }
    return bodies;
  }

  using Value = platform::AsyncValue<CompanyNotifier::Company>;
  using RoleValue = platform::AsyncValue<std::shared_ptr<UserRole>>;
  // Status of the next listings; 400 makes them fail.
  unsigned listStatus = 200;
  std::vector<std::string> offeredRoles;
  // An entity of another kind, a role without one, then two companies: the first company wins.
  Json roles =
      Json::array({roleOn("r1", {{"id", "c1"}, {"userType", "CONTRACTOR"}}), Json{{"id", "r0"}, {"role", "OWNER"}},
                   roleOn("r2", companyNamed("c2")), roleOn("r3", companyNamed("c3"))});
  platform::ProviderSubscription watching_;
  platform::ProviderSubscription roleWatching_;
};

TEST_F(CompanyProviderTest, SignedOutThereIsNoCompanyNoRoleAndNoRequest) {
  signOut();
  EXPECT_EQ(company(), nullptr);
  EXPECT_EQ(role(), nullptr);
  EXPECT_TRUE(backend_.requests().empty());
}

// Company and role must come from the same membership. The contractor r1 and r0, which has no
// entity, are passed over, and r2 beats r3 by its place in the reply.
TEST_F(CompanyProviderTest, TheFirstMembershipOnACompanyInReplyOrderGivesTheCompanyAndTheRole) {
  EXPECT_EQ(company()->id, "c2");
  EXPECT_EQ(role()->id, "r2");
}

// After a change of user the previous role must not show through, not even as a leftover value
// while the new listing loads, because it would grant the new user the old one's rights.
TEST_F(CompanyProviderTest, AFailedListingAfterAChangeOfUserOffersNoRoleNeitherWhileLoadingNorAfter) {
  EXPECT_EQ(role()->id, "r2");
  listStatus = 400;
  // The first load has already put "r2" here, so it is cleared to record just what is offered to
  // the second user.
  offeredRoles.clear();
  container_.notifier(test::fakeAuthControllerProvider).signIn("user-b");
  EXPECT_EQ(role(), nullptr);
  EXPECT_TRUE(container_.read(companyRoleProvider).hasError());
  // The message is evaluated only when the expectation fails, and then the vector has a first
  // element.
  EXPECT_TRUE(offeredRoles.empty()) << offeredRoles.front();

  listStatus = 200;
  container_.notifier(test::fakeAuthControllerProvider).signIn("user-a");
  EXPECT_EQ(role()->id, "r2") << "the user's own listing, made afresh";
}

// The future of refresh() completes even when the listing is refused; the outcome has to be read
// from the provider's state. A caller that only awaits it sees no failure.
TEST_F(CompanyProviderTest, RefreshNeverFailsAndEndsInDataOrError) {
  (void)company();
  listStatus = 400;
  runUntilComplete(notifier().refresh());
  EXPECT_TRUE(container_.read(companyProvider).hasError());
  const auto* failure = container_.read(companyProvider).error();
  ASSERT_NE(failure, nullptr);
  // The state holds the error as an exception pointer, so it is rethrown to check its type.
  // Another type would escape the catch and fail the test.
  try {
    std::rethrow_exception(failure->exception);
  } catch (const ApiError& error) {
    EXPECT_EQ(error.code(), "COMPANY_LOAD_ERROR");
    EXPECT_TRUE(error.message().starts_with("Failed to load company: ")) << error.message();
  }
  listStatus = 200;
  roles = Json::array();
  runUntilComplete(notifier().refresh());
  EXPECT_TRUE(container_.read(companyProvider).hasValue());
  // An empty listing is data holding a null company, which differs from the error state above.
  EXPECT_EQ(*container_.read(companyProvider).value(), nullptr);
}

// The reply to a creation is a membership, and its entity becomes the held company. The listing
// would still give c2, so reading c9 shows that the state was taken from the reply.
TEST_F(CompanyProviderTest, CreatingSendsTheNameAsLegalNameUnlessGivenThenOnlyGivenValues) {
  (void)company();
  backend_.respond("POST", "/go-api/companies", 200, roleOn("r9", companyNamed("c9")).dump());
  EXPECT_EQ(runUntilComplete(notifier().createCompany("Harbourline", {.website = "https://h.example"}))->id, "c9");
  EXPECT_EQ(company()->id, "c9");
  (void)runUntilComplete(notifier().createCompany("Ridge", {.legalName = "Ridge Ltd", .telephone = "+6421"}));
  const std::vector<Json> bodies = bodiesTo("POST", "/go-api/companies");
  ASSERT_EQ(bodies.size(), 2U);
  // Comparing the dumped text checks the order of the keys as well, and that values not given are
  // absent instead of sent as null.
  EXPECT_EQ(
      bodies[0].dump(),
      R"({"firstName":"Harbourline","legalName":"Harbourline","userType":"COMPANY","website":"https://h.example"})");
  EXPECT_EQ(bodies[1].dump(),
            R"({"firstName":"Ridge","legalName":"Ridge Ltd","userType":"COMPANY","telephone":"+6421"})");
}

// Whether a value is sent depends on its being given, not on its being non-zero: a rate of 0.0 is
// a real choice and must reach the backend.
TEST_F(CompanyProviderTest, AnUpdateSendsOnlyGivenValuesAndAZeroTaxRate) {
  const auto held = company();
  backend_.respond("PATCH", "/go-api/companies/c2", 200,
                   R"({"id": "c2", "firstName": "Renamed", "userType": "COMPANY"})");
  const struct {
    CompanyUpdate update;
    const char* body;
  } cases[] = {
      {{.name = "Renamed"}, R"({"firstName":"Renamed"})"},
      {{.taxRate = 0.0}, R"({"taxRate":0.0})"},
      {{.name = "N", .fields = {.legalName = "L", .description = "D"}, .taxName = "GST", .taxRate = 0.125},
       R"({"firstName":"N","legalName":"L","description":"D","taxName":"GST","taxRate":0.125})"},
  };
  // The same held company is passed each time; it supplies the id in the path, and the update
  // alone supplies the body.
  for (const auto& c : cases) (void)runUntilComplete(notifier().updateCompany(held, c.update));
  const std::vector<Json> bodies = bodiesTo("PATCH", "/go-api/companies/c2");
  ASSERT_EQ(bodies.size(), std::size(cases));
  for (std::size_t i = 0; i < bodies.size(); ++i) EXPECT_EQ(bodies[i].dump(), cases[i].body);
  // The listing still answers "Entity c2", so the new name comes from the PATCH reply.
  EXPECT_EQ(company()->firstName, "Renamed");
}

// Without a company there is no id to address, so the call fails before a request is made, with
// the cause wrapped in the message and a code of its own.
TEST_F(CompanyProviderTest, DeletingWithoutACompanyFailsAndSendsNothingThenADeleteLeavesNone) {
  roles = Json::array();
  EXPECT_EQ(company(), nullptr);
  // Counted after the company has loaded, so the later comparison covers the delete alone.
  const std::size_t before = backend_.requests().size();
  const auto failure = test::failureOf<ApiError>(notifier().deleteCompany());
  EXPECT_EQ(failure.toString(),
            "ApiError: Failed to delete company: No company to delete (code: COMPANY_DELETE_ERROR)");
  EXPECT_EQ(backend_.requests().size(), before);

  roles = Json::array({roleOn("r2", companyNamed("c2"))});
  runUntilComplete(notifier().refresh());
  backend_.respond("DELETE", "/go-api/companies/c2", 204, "");
  runUntilComplete(notifier().deleteCompany());
  // The listing still contains c2, so a null company here means that the delete itself cleared the
  // state.
  EXPECT_TRUE(container_.read(companyProvider).hasValue());
  EXPECT_EQ(*container_.read(companyProvider).value(), nullptr);
}

// Adds the invites endpoint to the company backend, so that one test can watch the effect of an
// answer on both lists.
class PendingInvitesTest : public CompanyProviderTest {
 protected:
  PendingInvitesTest() {
    backend_.on("GET", "/go-api/user-roles/pending-invites",
                [this](const FakeRequest&) { return FakeResponse{.status = 200, .body = invitesReply}; });
  }
  // Gives "id:ROLE" for each invite. GUEST for an invite without a role is filled in by this
  // helper, so "i2:GUEST" says that the role was missing, not that the reply named it.
  std::vector<std::string> inviteIds() {
    invitesWatching_ = container_.listen(pendingInvitesProvider, [](const InvitesValue*, const InvitesValue&) {});
    std::vector<std::string> ids;
    for (const auto& invite : runUntilComplete(container_.future(pendingInvitesProvider))) {
      ids.push_back(invite->id.value_or("") + ":" + std::string(invite->role.value_or(Role::guest).toJson()));
    }
    return ids;
  }
  std::size_t requestsTo(const std::string& method, const std::string& path) const {
    return static_cast<std::size_t>(std::ranges::count_if(
        backend_.requests(), [&](const auto& request) { return request.method == method && request.path == path; }));
  }

  using InvitesValue = platform::AsyncValue<std::vector<std::shared_ptr<UserRole>>>;
  // The bare 3 is no object and must be skipped without failing the list; the second invite has
  // neither role nor entity and is still kept.
  std::string invitesReply =
      R"({"invites": [{"id": "i1", "role": "MANAGER", "entity": {"id": "c7"}}, 3, {"id": "i2"}]})";
  platform::ProviderSubscription invitesWatching_;
};

TEST_F(PendingInvitesTest, TheListSkipsWhatIsNoObjectAndReadsAMissingKeyAsEmpty) {
  EXPECT_EQ(inviteIds(), (std::vector<std::string>{"i1:MANAGER", "i2:GUEST"}));
  invitesReply = "{}";
  container_.invalidate(pendingInvitesProvider);
  EXPECT_TRUE(inviteIds().empty());
}

TEST_F(PendingInvitesTest, SignedOutTheListIsEmptyWithoutARequest) {
  signOut();
  EXPECT_TRUE(inviteIds().empty());
  EXPECT_EQ(requestsTo("GET", "/go-api/user-roles/pending-invites"), 0U);
}

// Declining changes no membership, so it leaves the company alone; accepting may bring the user a
// first company and therefore causes one more listing. Both reload the invites.
TEST_F(PendingInvitesTest, AnAnswerReloadsTheListAndOnlyAnAcceptRefreshesTheCompany) {
  (void)company();
  (void)inviteIds();
  backend_.respond("POST", "/go-api/user-roles/i%2F1/accept", 200, "{}");
  backend_.respond("POST", "/go-api/user-roles/i2/decline", 200, "{}");
  // The id with a slash must be percent-encoded in the path, "i/1" becoming i%2F1, or it would be
  // split into two segments.
  const struct {
    const char* id;
    bool accept;
    std::size_t companyLoads;
  } cases[] = {{"i2", false, 0}, {"i/1", true, 1}};
  for (const auto& c : cases) {
    // Counts are taken before the answer and compared as differences, since earlier rounds have
    // already loaded both lists.
    const std::size_t lists = requestsTo("GET", "/go-api/user-roles/pending-invites");
    const std::size_t loads = requestsTo("GET", "/go-api/companies");
    int answered = 0;
    runUntilComplete(respondToInvite(container_, c.id, c.accept, [&answered] { ++answered; }));
    EXPECT_EQ(answered, 1) << c.id;
    (void)inviteIds();
    EXPECT_EQ(requestsTo("GET", "/go-api/user-roles/pending-invites"), lists + 1) << c.id;
    EXPECT_EQ(requestsTo("GET", "/go-api/companies"), loads + c.companyLoads) << c.id;
  }
  // On a refused answer the future fails and the held list stays valid, so reading it again sends
  // no request.
  backend_.respond("POST", "/go-api/user-roles/i1/decline", 500, R"({"message": "down"})");
  const std::size_t lists = requestsTo("GET", "/go-api/user-roles/pending-invites");
  (void)test::failureOf<ApiError>(respondToInvite(container_, "i1", false));
  (void)inviteIds();
  EXPECT_EQ(requestsTo("GET", "/go-api/user-roles/pending-invites"), lists) << "a failure reloads nothing";
}

// Serves one company with an avatar on top of the upload fixture. The handler reads listed at
// request time, so editing it changes the next listing only.
class CompanyLogoTest : public test::UploadTest {
 protected:
  CompanyLogoTest() {
    backend_.on("GET", "/go-api/companies", [this](const FakeRequest&) {
      return FakeResponse{.status = 200, .body = Json{{"userRoles", Json::array({roleOn("r1", listed)})}}.dump()};
    });
    watching_ = container_.listen(companyProvider, [](const Value*, const Value&) {});
  }
  using Value = platform::AsyncValue<CompanyNotifier::Company>;
  CompanyNotifier::Company company() { return runUntilComplete(container_.future(companyProvider)); }
  CompanyNotifier& notifier() { return container_.notifier(companyProvider); }

  Json listed = {{"id", "c1"},
                 {"firstName", "Roofers"},
                 {"userType", "COMPANY"},
                 {"avatar", {{"id", "av-1"}, {"bucket", Config::bucket()}, {"key", "companies/c1/logo/old.png"}}}};
  platform::ProviderSubscription watching_;
};

// The file is one byte over the limit. The size is checked before the first request, so nothing is
// left half uploaded.
TEST_F(CompanyLogoTest, AFileOverTwoMebibytesFailsBeforeAnythingIsSent) {
  const auto held = company();
  const std::size_t before = backend_.requests().size();
  const auto failure = test::failureOf<ApiError>(notifier().uploadCompanyLogo(
      held, fileWith("big.png", std::string(CompanyLogoUploadService::kMaxLogoBytes + 1, 'x'))));
  EXPECT_EQ(failure.message(), "Failed to upload company logo: Exception: File size exceeds 2MB limit");
  EXPECT_EQ(failure.code(), "COMPANY_LOGO_UPLOAD_ERROR");
  EXPECT_EQ(backend_.requests().size(), before);
}

// The cached image of the old logo has to go, or it could still be shown after the change. The
// entry for another company's logo must survive, so the cache is not simply emptied.
TEST_F(CompanyLogoTest, AGoodLogoDropsTheCachedImagesPatchesTheAvatarAndThenRefreshes) {
  const auto held = company();
  const S3Object old(std::string("av-1"), Config::bucket(), "companies/c1/logo/old.png");
  const S3Object other(std::string("x"), Config::bucket(), "companies/c9/logo/a.png");
  SharedS3ImageCache::put(SharedS3ImageCache::keyOf(old), std::make_shared<SharedS3ImageCache::Bytes>(3, 1));
  SharedS3ImageCache::put(SharedS3ImageCache::keyOf(other), std::make_shared<SharedS3ImageCache::Bytes>(3, 1));
  records_.plant(listed["avatar"]);
  backend_.respond("PATCH", "/go-api/companies/c1", 200,
                   R"({"id":"c1","firstName":"From upload","userType":"COMPANY"})");
  // Set after the first load, so this name can reach the provider through a new listing alone; the
  // returned company carries the name from the PATCH reply instead.
  listed["firstName"] = "Reloaded";

  const auto uploaded = runUntilComplete(notifier().uploadCompanyLogo(held, fileWith("new.png", "png bytes")));

  EXPECT_EQ(uploaded->firstName, "From upload");
  EXPECT_EQ(SharedS3ImageCache::keys(), std::vector<std::string>{SharedS3ImageCache::keyOf(other)});
  // The company is patched with just the id of the avatar record, not with its bucket or key.
  EXPECT_EQ(requestsTo("PATCH", "/go-api/companies/c1").at(0).body, R"({"avatar":{"id":"av-1"}})");
  const auto lines = requestLines();
  // The search for the listing starts at the patch, so the load made at the beginning does not
  // count. If no patch was sent, the remaining range is empty and the expectation fails too.
  const auto patch = std::find(lines.begin(), lines.end(), "PATCH /go-api/companies/c1");
  EXPECT_NE(std::find(patch, lines.end(), "GET /go-api/companies"), lines.end()) << "a reload follows the patch";
  EXPECT_EQ(company()->firstName, "Reloaded");
  // The cache is static, so entries left here would reach later tests in the same process.
  SharedS3ImageCache::clear();
}

}  // namespace
}  // namespace tessarel::company_provider_test
