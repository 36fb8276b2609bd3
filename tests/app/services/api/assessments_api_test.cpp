/*
 * Checks the assessments client, covering assessments, snapshots, share links and user roles as
 * well as the values derived from an assessment. One table test gives each operation its expected
 * request, a canned reply and the expected text, including how empty, malformed and wrongly shaped
 * replies end. A second test builds its rows in a loop, because four read calls must treat every
 * listed success status alike. Lambdas shared by several rows pair a call with a function that
 * turns its result into text, so rows for one operation differ mainly in the reply.
 */
#include "app/services/api/assessments_api.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/models/assessment.h"
#include "shared/src/models/user_role.h"
#include "tests/app/services/api/api_client_test_fixture.h"

namespace tessarel::assessments_api_test {
namespace {

using namespace test::api_test_names;

// A missing id or name shows as a dash, so a reply with only the id a1 reads "assessment a1 -".
std::string assessmentText(const Assessment& assessment) {
  return "assessment " + assessment.id.value_or("-") + " " + assessment.name.value_or("-");
}

// Both the role and the nested assessment may be absent and are checked before use. Creating an
// assessment answers with both, as in "role r1 OWNER a2"; the rows that add or change a role get
// no assessment back and end in a dash.
std::string roleText(const UserRole& role) {
  return "role " + role.id.value_or("-") + " " + std::string(role.role ? role.role->toJson() : "-") + " " +
         (role.assessment ? role.assessment->id.value_or("-") : "-");
}

// Dereferences each pointer, so the list must hold no null entries. Items keep their list order,
// which makes the order of the reply part of the comparison.
std::string idsText(const std::vector<std::shared_ptr<Assessment>>& assessments) {
  std::string text;
  for (const auto& assessment : assessments) text += (text.empty() ? "" : ",") + assessment->id.value_or("-");
  return text;
}

class AssessmentsApiTest : public test::ApiClientTest {};

TEST_F(AssessmentsApiTest, EveryOperationSendsItsRequestAndDecodesItsReplyForm) {
  // The result is optional, and "none" stands for a 200 with an empty body. That keeps it distinct
  // from the 404, which must fail with an error instead of giving an empty result.
  const auto getA1 = [](ClientPtr c) {
    return described(AssessmentsApi(c).getAssessment("a1"), [](const std::optional<Assessment>& found) {
      return found ? assessmentText(*found) : std::string("none");
    });
  };
  const auto team = [](ClientPtr c) { return described(AssessmentsApi(c).getTeamAssessments(), idsText); };
  // The argument 20 is the offset; first=10 appears in the expected query without being passed
  // here. The text shows the decoded ids next to totalCount because the two can differ: without
  // that key the count is the number of snapshots decoded, 2 for a list of two objects and a
  // number, and a real 12.7 is cut to 12.
  const auto snapshots = [](ClientPtr c) {
    return described(AssessmentsApi(c).listSnapshots("a1", 20), [](const AssessmentSnapshotPage& page) {
      return idsText(page.snapshots) + " of " + std::to_string(page.totalCount);
    });
  };
  // The quotes make an empty link visible, since a reply without the key must give '' and not an
  // error.
  const auto shareLink = [](ClientPtr c) {
    return described(AssessmentsApi(c).createShareLink("a1"),
                     [](const AssessmentShareLink& link) { return "link '" + link.link + "'"; });
  };
  // The call takes no paging arguments, so each team row expects this same body, whatever the
  // reply is.
  const std::string teamBody = R"({"first":200,"offset":0,"excludeProjectManagement":true})";
  // A row may end with an expected attempt count. The 500 row ends in 3 because the error comes
  // out only after three attempts, whereas the malformed JSON row has no count because a format
  // error is not retried.
  runCases({
      {"getAssessment decodes the object", "GET", "/go-api/assessments/a1", "", "", reply(200, R"({"id":"a1"})"), getA1,
       "assessment a1 -"},
      {"getAssessment answered 200 with an empty body gives none", "GET", "/go-api/assessments/a1", "", "", reply(200),
       getA1, "none"},
      {"getAssessment answered 404 fails with HTTP_404", "GET", "/go-api/assessments/a1", "", "", reply(404), getA1,
       "ApiError HTTP_404"},
      {"getAssessment answered with a list is a decoding error", "GET", "/go-api/assessments/a1", "", "",
       reply(200, "[]"), getA1, "JsonTypeError reply"},
      {"getAssessment answered with no JSON is a format error, not retried", "GET", "/go-api/assessments/a1", "", "",
       reply(200, "{oops"), getA1, "FormatError"},
      {"getAssessment answered 500 fails after the HTTP client's three attempts", "GET", "/go-api/assessments/a1", "",
       "", reply(500), getA1, "ServerError SERVER_ERROR", 3},
      // The backend sees the path decoded: the "?" stayed in the path (no query), and the id's own "%2F" arrives
      // as text, not as a slash, so the id was encoded whole.
      {"an id holding a slash, a question mark and a percent sign travels as one segment", "GET",
       "/go-api/assessments/a/1?x%2F", "", "", reply(200, R"({"id":"a/1?x%2F"})"),
       [](ClientPtr c) {
         // Dereferences the optional without a check, which relies on this row's reply holding an
         // object.
         return described(AssessmentsApi(c).getAssessment("a/1?x%2F"),
                          [](const std::optional<Assessment>& found) { return assessmentText(*found); });
       },
       "assessment a/1?x%2F -"},
      {"create posts the caller's object unchanged and answers the creator's role", "POST",
       "/go-api/assessments/create", "", R"({"name":"n","category":"X"})",
       reply(200, R"({"id":"r1","role":"OWNER","assessment":{"id":"a2"}})"),
       [](ClientPtr c) {
         // The reply is a role record with the new assessment nested inside, so the text has to
         // come from roleText and not from assessmentText.
         return described(AssessmentsApi(c).create(Json{{"name", "n"}, {"category", "X"}}), roleText);
       },
       "role r1 OWNER a2"},
      {"create answered with an empty body is a decoding error", "POST", "/go-api/assessments/create", "", "{}",
       reply(200), [](ClientPtr c) { return described(AssessmentsApi(c).create(Json::object()), roleText); },
       "JsonTypeError reply"},
      {"update patches the changed fields and answers the stored assessment", "PATCH", "/go-api/assessments/a1", "",
       R"({"name":"x"})", reply(200, R"({"id":"a1","name":"x"})"),
       [](ClientPtr c) {
         return described(AssessmentsApi(c).update("a1", Json{{"name", "x"}}), assessmentText);
       },
       "assessment a1 x"},
      {"delete sends no body and reads no reply", "DELETE", "/go-api/assessments/a1", "", "", reply(200, "{oops"),
       [](ClientPtr c) { return done(AssessmentsApi(c).delete_("a1")); }, "done"},
      {"getTeamAssessments always posts the same first page", "POST", "/go-api/assessments/team", "", teamBody,
       reply(200, R"([{"id":"t1"},{"id":"t2"}])"), team, "t1,t2"},
      {"getTeamAssessments answered with a list holding a number fails", "POST", "/go-api/assessments/team", "",
       teamBody, reply(200, R"([{"id":"t1"},3])"), team, "JsonTypeError reply"},
      {"getTeamAssessments answered with an object fails", "POST", "/go-api/assessments/team", "", teamBody,
       reply(200, "{}"), team, "JsonTypeError reply"},
      {"listSnapshots skips a number and counts the page without totalCount", "GET", "/go-api/assessments/a1/snapshots",
       "first=10&offset=20", "", reply(200, R"({"snapshots":[{"id":"s1"},7,{"id":"s2"}]})"), snapshots, "s1,s2 of 2"},
      {"listSnapshots truncates a real totalCount", "GET", "/go-api/assessments/a1/snapshots", "first=10&offset=20", "",
       reply(200, R"({"snapshots":[{"id":"s1"}],"totalCount":12.7})"), snapshots, "s1 of 12"},
      {"listSnapshots answered with a list fails", "GET", "/go-api/assessments/a1/snapshots", "first=10&offset=20", "",
       reply(200, "[]"), snapshots, "JsonTypeError reply"},
      {"deleteSnapshot encodes both ids", "DELETE", "/go-api/assessments/a1/snapshots/s/1", "", "", reply(204),
       [](ClientPtr c) { return done(AssessmentsApi(c).deleteSnapshot("a1", "s/1")); }, "done"},
      {"createShareLink posts no body and keeps the link", "POST", "/go-api/assessments/a1/share-link", "", "",
       reply(200, R"({"link":"https://share/x","shareRef":"r","type":"RESTRICTED"})"), shareLink,
       "link 'https://share/x'"},
      {"createShareLink without a link gives the empty link", "POST", "/go-api/assessments/a1/share-link", "", "",
       reply(200, R"({"shareRef":"r"})"), shareLink, "link ''"},
      {"addUserRole names the user by id and the role by its wire value", "POST", "/go-api/assessments/a1/user-roles",
       "", R"({"user":{"id":"u1"},"role":"EDITOR"})", reply(200, R"({"id":"r1","role":"EDITOR"})"),
       [](ClientPtr c) { return described(AssessmentsApi(c).addUserRole("a1", Role::editor, "u1"), roleText); },
       "role r1 EDITOR -"},
      {"updateUserRole addresses the role record", "PATCH", "/go-api/assessments/a1/user-roles/r1", "",
       R"({"role":"VIEWER"})", reply(200, R"({"id":"r1","role":"VIEWER"})"),
       [](ClientPtr c) { return described(AssessmentsApi(c).updateUserRole("a1", Role::viewer, "r1"), roleText); },
       "role r1 VIEWER -"},
      {"deleteUserRole addresses the role record", "DELETE", "/go-api/assessments/a1/user-roles/r1", "", "", reply(200),
       [](ClientPtr c) { return done(AssessmentsApi(c).deleteUserRole("a1", "r1")); }, "done"},
      {"a 401 refreshes and repeats, then passes the error", "DELETE", "/go-api/assessments/a1/user-roles/r1", "", "",
       reply(401), [](ClientPtr c) { return done(AssessmentsApi(c).deleteUserRole("a1", "r1")); },
       "AuthenticationError TOKEN_EXPIRED", 3},
  });
}

// A 2xx is never a failure; one without content reads as an empty reply.
TEST_F(AssessmentsApiTest, TheDerivedReadsTakeEverySuccessStatusAndReadOneWithoutContentAsEmpty) {
  // The tree is handed on as raw JSON, so its dump is compared directly. A reply without content
  // must read as an empty object, "{}", and not as null.
  const auto tree = [](ClientPtr c) {
    return described(AssessmentsApi(c).getLineItemsTree("a1"), [](const Json& reply) { return reply.dump(); });
  };
  // The cost is cast to int to keep the expected text short: 12 instead of the 12.000000 that
  // std::to_string would print for a floating-point value. With no content both numbers are zero.
  const auto fingerprint = [](ClientPtr c) {
    return described(AssessmentsApi(c).getLineItemsFingerprint("a1"), [](const LineItemsFingerprint& found) {
      return std::to_string(found.count) + " " + std::to_string(static_cast<int>(found.totalCost));
    });
  };
  // No content gives an empty optional here, unlike the fingerprint, which falls back to zeros.
  const auto summary = [](ClientPtr c) {
    return described(AssessmentsApi(c).getSummary("a1"), [](const std::optional<AssessmentSummary>& found) {
      return found ? found->summary : std::string("none");
    });
  };
  // A std::map iterates in key order, so the text does not depend on the order of the reply. The
  // null summary for f2 is left out of the map, which is why only f1=Plan is expected; no content
  // leaves just the word "files".
  const auto fileSummaries = [](ClientPtr c) {
    return described(AssessmentsApi(c).getFileSummaries("a1"), [](const std::map<std::string, std::string>& found) {
      std::string text = "files";
      for (const auto& [id, summary] : found) text += " " + id + "=" + summary;
      return text;
    });
  };
  // One entry per read, with the expected text for a reply with a body and for one without. Two of
  // the paths use the singular "assessment" and two the plural, so they cannot be built from a
  // common prefix.
  const struct {
    const char* name;
    const char* path;
    const char* body;
    // Each lambda has its own type, so std::function is needed to hold them all in one array.
    std::function<platform::Future<std::string>(ClientPtr)> call;
    const char* withBody;
    const char* withoutContent;
  } reads[] = {
      {"getLineItemsTree", "/go-api/assessments/a1/line-items-tree", R"({"totalCount":2})", tree, R"({"totalCount":2})",
       "{}"},
      {"getLineItemsFingerprint", "/go-api/assessments/a1/line-items-fingerprint", R"({"count":3,"totalCost":12})",
       fingerprint, "3 12", "0 0"},
      {"getSummary", "/go-api/assessment/a1/summary", R"({"summary":"Roof"})", summary, "Roof", "none"},
      {"getFileSummaries", "/go-api/assessment/a1/file-summaries", R"({"summaries":{"f1":"Plan","f2":null}})",
       fileSummaries, "files f1=Plan", "files"},
  };
  std::vector<test::WireCase> cases;
  for (const auto& read : reads) {
    for (const unsigned status : {200U, 201U, 202U}) {
      // The same body is sent with 200, 201 and 202, and the expected text does not change, so a
      // client that accepted only 200 would fail here.
      cases.push_back({std::string(read.name) + " answered " + std::to_string(status), "GET", read.path, "", "",
                       reply(status, read.body), read.call, read.withBody});
    }
    // A 204 gets no body and its own expected text. Together with the three statuses above, each
    // read adds four cases, sixteen in all.
    cases.push_back({std::string(read.name) + " answered 204", "GET", read.path, "", "", reply(204), read.call,
                     read.withoutContent});
  }
  runCases(cases);
}

}  // namespace
}  // namespace tessarel::assessments_api_test
