/*
 * Exercises three clients, CompanyDataApi, DashboardApi and AccountDataApi, through the same
 * request table. Each row names the request the fake backend must see, the reply it gives and the
 * text expected from the decoded result. Small text helpers reduce models to the few fields that
 * matter, so a row fails on a wrong request, a wrong decoding or a different error.
 */
#include "shared/src/api/records/company_data_api.h"

#include <gtest/gtest.h>

#include "app/services/api/account_data_api.h"
#include "app/services/api/dashboard_api.h"
#include "shared/src/models/activity.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"
#include "shared/src/utils/number_text.h"
#include "tests/app/services/api/api_client_test_fixture.h"

namespace tessarel::company_data_api_test {
namespace {

using namespace test::api_test_names;

// The count comes first so that an empty list still prints something definite, 0 roles, and a
// skipped entry shows as a lower number.
std::string rolesText(const std::vector<std::shared_ptr<UserRole>>& roles) {
  return test::idsAfter(std::to_string(roles.size()) + " roles", roles);
}

// The entity is tested before use because a role may come without one; a dash then stands in, as
// it does for a missing id.
std::string roleText(const UserRole& role) {
  return "role " + role.id.value_or("-") + " of " + (role.entity ? role.entity->id.value_or("-") : "-");
}

// Shares are printed with one decimal, so a whole 3 reads 3.0. The word empty keeps an empty
// distribution apart from a blank result.
std::string distributionText(const DamageTypeDistribution& distribution) {
  std::string text;
  // Entries are printed in the order the container yields them, which lets the test see that WATER
  // stays ahead of FIRE as in the reply.
  for (const auto& [damageType, share] : distribution) {
    text += (text.empty() ? "" : ",") + damageType + "=" + formatFixed(share, 1);
  }
  return text.empty() ? "empty" : text;
}

class CompanyDataApiTest : public test::ApiClientTest {};

TEST_F(CompanyDataApiTest, CompanyCallsSendTheirRequestsAndDecodeTheirReplies) {
  const auto companies = [](ClientPtr c) { return described(CompanyDataApi(c).listCurrentUserCompanies(), rolesText); };
  // The id holds a slash and a question mark, which would split the path or start a query if sent
  // raw. The expected paths show it decoded.
  const auto members = [](ClientPtr c) { return described(CompanyDataApi(c).listCompanyMembers("c/1?"), rolesText); };
  // List replies are lenient about entries but strict about the container: the 1 in
  // [1,{"id":"r2"}] is skipped and a missing userRoles gives no roles, whereas an object in place
  // of the array fails. Creating answers a role and updating answers the company itself, so their
  // replies are decoded differently. Deleting gets a 204 and has nothing to decode.
  runCases({
      {"the user's companies are the roles under userRoles", "GET", "/go-api/companies", "", "",
       reply(200, R"({"userRoles":[{"id":"r1","entity":{"id":"c1","userType":"COMPANY"}}]})"), companies, "1 roles r1"},
      {"a company id travels as one segment; non-objects among the members are skipped", "GET",
       "/go-api/companies/c/1?/members", "", "", reply(200, R"({"userRoles":[1,{"id":"r2"}]})"), members, "1 roles r2"},
      {"a member list without userRoles is empty", "GET", "/go-api/companies/c/1?/members", "", "", reply(200, "{}"),
       members, "0 roles"},
      {"userRoles holding an object is a decoding error", "GET", "/go-api/companies", "", "",
       reply(200, R"({"userRoles":{}})"), companies, "JsonTypeError userRoles"},
      {"createCompany posts the caller's object and answers the creator's role", "POST", "/go-api/companies", "",
       R"({"firstName":"Acme","legalName":"Acme Ltd","userType":"COMPANY"})",
       reply(201, R"({"id":"r3","role":"OWNER","entity":{"id":"c9"}})"),
       [](ClientPtr c) {
         // The object goes out exactly as passed, and the result describes the caller's new role,
         // with the company reached through its entity.
         return described(CompanyDataApi(c).createCompany(
                              Json{{"firstName", "Acme"}, {"legalName", "Acme Ltd"}, {"userType", "COMPANY"}}),
                          roleText);
       },
       "role r3 of c9"},
      {"createCompany answered with an empty body is a decoding error", "POST", "/go-api/companies", "", "{}",
       reply(200), [](ClientPtr c) { return described(CompanyDataApi(c).createCompany(Json::object()), roleText); },
       "JsonTypeError reply"},
      {"an HTTP failure passes unchanged", "GET", "/go-api/companies", "", "", reply(403, R"({"error":"no"})"),
       companies, "AuthorizationError FORBIDDEN"},
      {"updateCompany patches the given fields and answers the company", "PATCH", "/go-api/companies/c/1?", "",
       R"({"industry":"Roofing"})", reply(200, R"({"id":"c/1?","firstName":"Acme","userType":"COMPANY"})"),
       [](ClientPtr c) {
         return described(CompanyDataApi(c).updateCompany("c/1?", Json{{"industry", "Roofing"}}),
                          [](const User& user) { return user.firstName.value_or("-"); });
       },
       "Acme"},
      {"deleteCompany sends a delete and reads no reply", "DELETE", "/go-api/companies/c/1?", "", "", reply(204),
       [](ClientPtr c) { return done(CompanyDataApi(c).deleteCompany("c/1?")); }, "done"},
  });
}

// Analytics come back as raw Json, while the distribution is decoded into shares.
TEST_F(CompanyDataApiTest, DashboardCallsSendTheirRequestsAndDecodeTheirReplies) {
  const auto distribution = [](ClientPtr c) {
    return described(DashboardApi(c).getDamageTypeDistribution(), distributionText);
  };
  // The expected dump has total before byMonth, so key order must survive parsing. A null share
  // counts as zero, FIRE=0.0, but the text "3" is not converted and fails under its own key,
  // WATER.
  runCases({
      {"analytics are the reply object, undecoded", "GET", "/go-api/dashboard/analytics", "", "",
       reply(200, R"({"total":4,"byMonth":[1,2]})"),
       [](ClientPtr c) { return described(DashboardApi(c).getAnalytics(), [](const Json& j) { return j.dump(); }); },
       R"({"total":4,"byMonth":[1,2]})"},
      {"the distribution keeps reply order and reads null as zero", "GET", "/go-api/dashboard/damage-type-distribution",
       "", "", reply(200, R"({"distribution":{"WATER":3,"FIRE":null}})"), distribution, "WATER=3.0,FIRE=0.0"},
      {"a reply without a distribution gives an empty one", "GET", "/go-api/dashboard/damage-type-distribution", "", "",
       reply(200, "{}"), distribution, "empty"},
      {"a text share is a decoding error", "GET", "/go-api/dashboard/damage-type-distribution", "", "",
       reply(200, R"({"distribution":{"WATER":"3"}})"), distribution, "JsonTypeError WATER"},
  });
}

TEST_F(CompanyDataApiTest, AccountCallsSendTheirRequestsAndDecodeTheirReplies) {
  runCases({
      {"createActivity posts the activity and decodes the stored one", "POST", "/go-api/account/activities", "",
       R"({"action":"USER_LOGGED_IN","description":"Signed in"})",
       reply(201, R"({"id":"act1","action":"USER_LOGGED_IN"})"),
       [](ClientPtr c) {
         // The description posted is absent from the reply, and the id act1 exists only there, so
         // the printed text proves the result was read from the reply and not echoed from the
         // argument.
         return described(
             AccountDataApi(c).createActivity(Json{{"action", "USER_LOGGED_IN"}, {"description", "Signed in"}}),
             [](const Activity& activity) { return "activity " + activity.id.value_or("-"); });
       },
       "activity act1"},
  });
}

}  // namespace
}  // namespace tessarel::company_data_api_test
