/*
 * Checks the controller that runs address searches and keeps their outcome as state, and the
 * provider that lists a company's members. Both depend on something that loads first, the API
 * service for one and the user's company for the other, so the tests go through the stages before
 * and after it is there. Request counts tell an empty answer given without asking from one that
 * came out of a refused request.
 */
#include "app/services/providers/go_api_controller.h"

#include <gtest/gtest.h>

#include "app/services/providers/company_members_provider.h"
#include "app/services/providers/company_provider.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/address.h"
#include "shared/src/models/user_role.h"
#include "tests/app/services/providers/providers_test_fixture.h"

namespace tessarel::go_api_controller_test {
namespace {

constexpr const char* kSearchPath = "/go-api/addresses/search";

class GoApiControllerTest : public test::ProvidersTest {};

TEST_F(GoApiControllerTest, ASearchBeforeTheServiceArrivedSendsNothingAndALaterOneClearsTheError) {
  // The reply is ready from the start, so the zero request count below is due to the controller
  // and not to the backend.
  backend_.respond("GET", kSearchPath, 200, R"({"addresses":[{"id":"ad1"}]})");
  GoApiController& controller = container_.notifier(goApiControllerProvider);
  auto watching = watch(goApiControllerProvider);
  // Without the service the search gives an empty list and does not throw; the reason is found
  // only in the state.
  EXPECT_TRUE(test::runUntilComplete(controller.searchAddresses("1 Main")).empty());
  EXPECT_EQ(container_.read(goApiControllerProvider).error, "Go API service not available");
  EXPECT_EQ(backend_.requestCount("GET", kSearchPath), 0U);

  (void)test::runUntilComplete(container_.future(goApiServiceProvider));
  ASSERT_TRUE(test::runLoopUntil([&] { return !container_.read(goApiControllerProvider).error; }))
      << "rebuilt from the empty state";
  // The notifier is looked up again because the provider has been rebuilt since the first lookup.
  const auto found = test::runUntilComplete(container_.notifier(goApiControllerProvider).searchAddresses("1 Main"));
  ASSERT_EQ(found.size(), 1U);
  // The space in the search text is sent as a plus sign.
  EXPECT_EQ(backend_.requests().back().query, "q=1+Main");

  backend_.respond("GET", kSearchPath, 400, R"({"error":"bad query"})");
  // A refused search both throws to the caller and records its error in the state, where the one
  // address found earlier remains.
  EXPECT_ANY_THROW(test::runUntilComplete(container_.notifier(goApiControllerProvider).searchAddresses("?")));
  const GoApiOperationState& failed = container_.read(goApiControllerProvider);
  EXPECT_EQ(failed.addresses.size(), 1U) << "the last suggestions stay";
  EXPECT_EQ(failed.error, "ValidationError: bad query (code: VALIDATION_ERROR)");
}

TEST_F(GoApiControllerTest, CompanyMembersAreEmptyWithoutACompanyOrAccessAndOtherwiseListed) {
  backend_.respond("GET", "/go-api/companies", 200, R"({"userRoles":[]})");
  auto watching = watch(companyMembersProvider);
  // With no roles there is no company id to ask about, so the members request is never sent.
  EXPECT_TRUE(test::runUntilComplete(container_.future(companyMembersProvider)).empty());
  EXPECT_EQ(backend_.requestCount("GET", "/go-api/companies/c1/members"), 0U);

  // The company is the second role, so it must be picked by its user type and not by its position.
  backend_.respond("GET", "/go-api/companies", 200,
                   R"({"userRoles":[{"id":"r0","entity":{"id":"u9","userType":"CONTRACTOR"}},
                                    {"id":"r1","entity":{"id":"c1","userType":"COMPANY"}}]})");
  backend_.respond("GET", "/go-api/companies/c1/members", 403, R"({"error":"no"})");
  // The earlier result without a company has to be dropped first, or refreshing the members would
  // build on it again.
  container_.invalidate(companyProvider);
  EXPECT_TRUE(test::runUntilComplete(container_.refresh(companyMembersProvider)).empty());
  // One request this time: the empty list now stands for refused access, not for a missing
  // company.
  EXPECT_EQ(backend_.requestCount("GET", "/go-api/companies/c1/members"), 1U);

  backend_.respond("GET", "/go-api/companies/c1/members", 200, R"({"userRoles":[{"id":"m1"},{"id":"m2"}]})");
  EXPECT_EQ(test::runUntilComplete(container_.refresh(companyMembersProvider)).size(), 2U);
}

}  // namespace
}  // namespace tessarel::go_api_controller_test
