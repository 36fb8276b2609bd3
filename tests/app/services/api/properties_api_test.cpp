/*
 * Checks PropertiesApi against a fake backend with one table of cases. A row gives the request
 * that should arrive, the canned reply, the call to make and the text its outcome should yield.
 * The text functions flatten a decoded model into one line and are handed to described together
 * with the pending call, so a decoded value and an error such as JsonTypeError are compared as
 * text in the same column. Calls whose reply content does not matter go through done instead.
 */
#include "app/services/api/properties_api.h"

#include <gtest/gtest.h>

#include "shared/src/models/property.h"
#include "shared/src/models/user_role.h"
#include "shared/src/utils/number_text.h"
#include "tests/app/services/api/api_client_test_fixture.h"

namespace tessarel::properties_api_test {
namespace {

using namespace test::api_test_names;

// A missing id or name shows as a dash, while an empty one would leave a gap, so the two stay
// distinguishable. A property decoded from {"id":"p1"} reads "property p1 -".
std::string propertyText(const Property& property) {
  return "property " + property.id.value_or("-") + " " + property.name.value_or("-");
}

// The nested property is optional and is tested before it is dereferenced; a role decoded from
// {"id":"u2"} reads "role u2 no property".
std::string roleText(const UserRole& role) {
  return "role " + role.id.value_or("-") + " " + (role.property ? propertyText(*role.property) : "no property");
}

// Dereferences the entries without a null check, so the decoder has to leave skipped entries out
// of the list rather than store null pointers for them. An empty list becomes the word "empty",
// which sets it apart from an error text.
std::string rolesText(const std::vector<std::shared_ptr<UserRole>>& roles) {
  std::string text;
  for (const auto& role : roles) text += (text.empty() ? "" : ", ") + roleText(*role);
  return text.empty() ? "empty" : text;
}

class PropertiesApiTest : public test::ApiClientTest {};

TEST_F(PropertiesApiTest, EveryOperationSendsItsRequestAndDecodesItsReplyForm) {
  const auto mine = [](ClientPtr c) { return described(PropertiesApi(c).listCurrentUserPropertyRoles(), rolesText); };
  const auto cost = [](ClientPtr c) {
    // Two fixed decimals give whole and fractional costs one form: a JSON 1250 becomes "1250.00"
    // and 12.5 becomes "12.50".
    return described(PropertiesApi(c).getCost("p1"), [](double value) { return formatFixed(value, 2); });
  };
  const auto create = [](ClientPtr c) {
    return described(PropertiesApi(c).create(Json{{"address", "1 Main St"}, {"propertyType", "RESIDENTIAL"}}),
                     roleText);
  };
  // Mixes a plain text, a role with a property and a role without one. Two of the three entries
  // are expected back, so the text must be dropped without failing the whole list.
  const std::string rolesReply = R"({"userRoles":["text",{"id":"u1","property":{"id":"p1"}},{"id":"u2"}]})";
  // The columns after the method are path, query and body, then the reply, the call and the
  // expected text. Paths are written decoded: the id "p/1?x%2F" stands in the path column as it
  // was passed in, with an empty query column. Sent without encoding, its question mark would
  // start a query and its %2F would arrive as a slash. The reply "{oops" is not valid JSON, so
  // that row succeeds only if the reply is left unparsed.
  runCases({
      {"the current user's memberships without paging send no query; non-objects are skipped", "GET",
       "/go-api/properties", "", "", reply(200, rolesReply), mine, "role u1 property p1 -, role u2 no property"},
      {"paging sends first before offset", "GET", "/go-api/properties", "first=21&offset=40", "", reply(200, "{}"),
       [](ClientPtr c) { return described(PropertiesApi(c).listCurrentUserPropertyRoles(21, 40), rolesText); },
       "empty"},
      {"an offset alone is sent alone", "GET", "/go-api/properties", "offset=20", "", reply(200, "{}"),
       [](ClientPtr c) {
         // With no page size the first key has to be missing from the query, not sent empty or
         // with a default; only offset=20 may arrive.
         return described(PropertiesApi(c).listCurrentUserPropertyRoles(std::nullopt, 20), rolesText);
       },
       "empty"},
      {"memberships that are no list are a decoding error", "GET", "/go-api/properties", "", "",
       reply(200, R"({"userRoles":"x"})"), mine, "JsonTypeError userRoles"},
      {"the team list always asks for the first 100", "GET", "/go-api/properties/team", "first=100&offset=0", "",
       reply(200, rolesReply),
       [](ClientPtr c) { return described(PropertiesApi(c).listTeamPropertyRoles(), rolesText); },
       "role u1 property p1 -, role u2 no property"},
      {"get decodes the property; its id is one segment", "GET", "/go-api/properties/p/1?x%2F", "", "",
       reply(200, R"({"id":"p/1?x%2F","name":"Home"})"),
       [](ClientPtr c) { return described(PropertiesApi(c).get("p/1?x%2F"), propertyText); }, "property p/1?x%2F Home"},
      {"get answered with an empty body is a decoding error", "GET", "/go-api/properties/p1", "", "", reply(200),
       [](ClientPtr c) { return described(PropertiesApi(c).get("p1"), propertyText); }, "JsonTypeError reply"},
      {"create posts the caller's object and answers the new membership", "POST", "/go-api/properties", "",
       R"({"address":"1 Main St","propertyType":"RESIDENTIAL"})",
       reply(201, R"({"id":"u3","property":{"id":"p3","name":"New"}})"), create, "role u3 property p3 New"},
      {"create answered with a membership without property gives a role without property", "POST", "/go-api/properties",
       "", R"({"address":"1 Main St","propertyType":"RESIDENTIAL"})", reply(200, R"({"id":"u4"})"), create,
       "role u4 no property"},
      {"update patches the caller's object and answers the property", "PATCH", "/go-api/properties/p1", "",
       R"({"name":"Renamed"})", reply(200, R"({"id":"p1","name":"Renamed"})"),
       [](ClientPtr c) {
         // An update is answered with the bare property, whereas create is answered with a
         // membership that wraps one; hence propertyText here and roleText there.
         return described(PropertiesApi(c).update("p1", Json{{"name", "Renamed"}}), propertyText);
       },
       "property p1 Renamed"},
      {"a conflicting update passes the error on", "PATCH", "/go-api/properties/p1", "", "{}", reply(409),
       [](ClientPtr c) { return described(PropertiesApi(c).update("p1", Json::object()), propertyText); },
       "ApiError HTTP_409"},
      {"addDocument attaches the file by id and does not read the reply", "POST", "/go-api/properties/p1/documents", "",
       R"({"document":{"id":"f1"}})", reply(200, "{oops"),
       [](ClientPtr c) { return done(PropertiesApi(c).addDocument("p1", "f1")); }, "done"},
      {"remove deletes the property under its encoded id", "DELETE", "/go-api/properties/p/1%2F", "", "", reply(204),
       [](ClientPtr c) { return done(PropertiesApi(c).remove("p/1%2F")); }, "done"},
      {"deleteDocument", "DELETE", "/go-api/properties/p1/documents/d/1%2F", "", "", reply(204),
       [](ClientPtr c) { return done(PropertiesApi(c).deleteDocument("p1", "d/1%2F")); }, "done"},
      {"deleteImage", "DELETE", "/go-api/properties/p1/images/i1", "", "", reply(200),
       [](ClientPtr c) { return done(PropertiesApi(c).deleteImage("p1", "i1")); }, "done"},
      {"an integer cost is the same real number", "GET", "/go-api/properties/p1/cost", "", "",
       reply(200, R"({"cost":1250})"), cost, "1250.00"},
      {"a real cost", "GET", "/go-api/properties/p1/cost", "", "", reply(200, R"({"cost":12.5})"), cost, "12.50"},
      {"an empty object costs zero", "GET", "/go-api/properties/p1/cost", "", "", reply(200, "{}"), cost, "0.00"},
      {"a cost given as text is a decoding error", "GET", "/go-api/properties/p1/cost", "", "",
       reply(200, R"({"cost":"12"})"), cost, "JsonTypeError cost"},
  });
}

}  // namespace
}  // namespace tessarel::properties_api_test
