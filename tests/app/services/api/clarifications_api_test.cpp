/*
 * Checks how clarifications are listed, answered and decoded. Table rows drive ClarificationsApi
 * through the fake backend, while the plain tests feed JSON or set fields directly on a
 * Clarification and need no client. Both routes turn a record into text with clarificationText, so
 * a default such as severity info looks the same in either. Errors are compared as text too,
 * naming the exception and, for field errors, the key.
 */
#include "app/services/api/clarifications_api.h"

#include <gtest/gtest.h>

#include "tests/app/services/api/api_client_test_fixture.h"

namespace tessarel::clarifications_api_test {
namespace {

using namespace test::api_test_names;

// Carries no severity, so the word info in the expected texts comes from the decoder's default. It
// is one bare object, which lets the list cases splice it into an array by string concatenation.
const std::string kOpen =
    R"({"id":"c1","kind":"info_request","status":"open","title":"Roof age?","createdAt":"2024-05-01T10:00:00Z",)"
    R"("updatedAt":"2024-05-01T10:00:00Z"})";

// Optional parts are printed only when present. A present but empty options list would still print
// the word options, which keeps it apart from having none.
std::string clarificationText(const Clarification& c) {
  std::string text = c.id + " " + c.kind + " " + c.severity + " " + c.status + " '" + c.title + "'";
  if (c.options) {
    text += " options:";
    for (const auto& option : *c.options) text += " " + option;
  }
  if (c.multiSelect) text += " multi";
  if (c.answer) text += " answer '" + *c.answer + "'";
  return text;
}

std::string listText(const std::vector<Clarification>& list) {
  std::string text = "list:";
  for (const auto& c : list) text += " [" + clarificationText(c) + "]";
  return text;
}

class ClarificationsApiTest : public test::ApiClientTest {};

// Both answer calls post to the same form of path and differ only in the body: answer holds one
// text, answers holds an array. The reply wraps the record under clarification.
TEST_F(ClarificationsApiTest, EveryOperationSendsItsRequestAndDecodesItsReplyForm) {
  const auto list = [](ClientPtr c) { return described(ClarificationsApi(c).list("a1"), listText); };
  const auto answer = [](ClientPtr c) {
    return described(ClarificationsApi(c).answer("a1", "c1", "About 10 years"), clarificationText);
  };
  const std::string listPath = "/go-api/assessment/a1/clarifications";
  const std::string answerPath = "/go-api/assessment/a1/clarifications/c1/answer";
  // The answeredAt value is no date, yet the expected outcome is a decoded record: this field is
  // checked for being text but not parsed, unlike createdAt and updatedAt.
  const std::string answered =
      R"({"clarification":{"id":"c1","kind":"info_request","status":"answered","title":"Roof age?",)"
      R"("answer":"About 10 years","createdAt":"2024-05-01T10:00:00Z","updatedAt":"2024-05-02T10:00:00Z",)"
      R"("answeredAt":"yesterday"}})";
  // An empty object and an empty body differ: {} gives an empty list, while no body at all is a
  // FormatError. The list is all or nothing, so a stray 2 or one bad createdAt fails it even when
  // the first entry is good.
  runCases({
      {"list reads every clarification in reply order", "GET", listPath, "", "",
       reply(200, R"({"clarifications":[)" + kOpen + "]}"), list, "list: [c1 info_request info open 'Roof age?']"},
      {"list without clarifications is empty", "GET", listPath, "", "", reply(200, "{}"), list, "list:"},
      {"list answered with an empty body is a format error", "GET", listPath, "", "", reply(200), list, "FormatError"},
      {"list holding a number fails", "GET", listPath, "", "", reply(200, R"({"clarifications":[)" + kOpen + ",2]}"),
       list, "JsonTypeError clarifications"},
      {"one entry with an invalid createdAt fails the whole list", "GET", listPath, "", "",
       reply(200, R"({"clarifications":[)" + kOpen +
                      R"(,{"id":"c2","kind":"k","status":"open","title":"t","createdAt":"soon",)"
                      R"("updatedAt":"2024-05-01T10:00:00Z"}]})"),
       list, "DateFormatError createdAt"},
      {"the singular assessment path encodes the ids", "GET", "/go-api/assessment/a/1/clarifications", "", "",
       reply(200, "{}"), [](ClientPtr c) { return described(ClarificationsApi(c).list("a/1"), listText); }, "list:"},
      {"answer posts the one answer", "POST", answerPath, "", R"({"answer":"About 10 years"})", reply(200, answered),
       answer, "c1 info_request info answered 'Roof age?' answer 'About 10 years'"},
      {"answerMulti posts the chosen answers in order", "POST", "/go-api/assessment/a1/clarifications/c?1/answer", "",
       R"({"answers":["B","A"]})", reply(200, answered),
       [](ClientPtr c) {
         // B comes before A on purpose: the body must keep the caller's order, and a sorted list
         // would fail the row.
         return described(ClarificationsApi(c).answerMulti("a1", "c?1", {"B", "A"}), clarificationText);
       },
       "c1 info_request info answered 'Roof age?' answer 'About 10 years'"},
      {"an answer reply without a clarification fails", "POST", answerPath, "", R"({"answer":"About 10 years"})",
       reply(200, "{}"), answer, "JsonTypeError clarification"},
      {"an empty answer reply is a format error", "POST", answerPath, "", R"({"answer":"About 10 years"})", reply(200),
       answer, "FormatError"},
  });
}

// The outcome is either the record's text or the failure's text, so good and bad input share one
// table.
struct RecordCase {
  std::string label;
  std::string json;
  std::string outcome;
};

TEST(ClarificationTest, TheWireFormIsReadStrictlyWithItsDefaults) {
  // The two dates use different forms, a full UTC time and a bare day, and both must be accepted.
  const std::string dates = R"("createdAt":"2024-05-01T10:00:00Z","updatedAt":"2024-05-01")";
  // Left without braces so that a case can append keys before closing the object. Cases about a
  // missing or mistyped required key spell out their own object instead.
  const std::string base = R"("id":"c1","kind":"provisional_scope","status":"open","title":"t",)" + dates;
  const std::vector<RecordCase> cases = {
      {"defaults", "{" + base + "}", "c1 provisional_scope info open 't'"},
      {"options keep their texts", "{" + base + R"(,"options":["Yes","No",2],"multiSelect":true})",
       "c1 provisional_scope info open 't' options: Yes No multi"},
      {"options that are one text are none", "{" + base + R"(,"options":"Yes","severity":"blocking"})",
       "c1 provisional_scope blocking open 't'"},
      {"null severity and multiSelect take their defaults", "{" + base + R"(,"severity":null,"multiSelect":null})",
       "c1 provisional_scope info open 't'"},
      {"accepted keys are type-checked", "{" + base + R"(,"linkedSheet":3})", "JsonTypeError linkedSheet"},
      {"answeredAt must be text", "{" + base + R"(,"answeredAt":5})", "JsonTypeError answeredAt"},
      {"a missing title fails", R"({"id":"c1","kind":"k","status":"open",)" + dates + "}", "JsonTypeError title"},
      {"a numeric id fails", R"({"id":1,"kind":"k","status":"open","title":"t",)" + dates + "}", "JsonTypeError id"},
      {"a missing updatedAt fails", R"({"id":"c1","kind":"k","status":"open","title":"t","createdAt":"2024-05-01"})",
       "JsonTypeError updatedAt"},
  };
  for (const RecordCase& row : cases) {
    std::string outcome;
    // Catching everything turns a throw into this row's outcome, so one failing record does not
    // end the loop and the remaining rows still run.
    try {
      outcome = clarificationText(Clarification::fromJson(Json::parse(row.json)));
    } catch (...) {
      // The exception has to be fetched inside the handler; after it ends, std::current_exception
      // would give null.
      outcome = test::failureText(std::current_exception());
    }
    EXPECT_EQ(outcome, row.outcome) << row.label;
  }
}

TEST(ClarificationTest, OnlyInfoRequestsAndProvisionalScopesAreAnswerable) {
  Clarification c;
  // The status is answered throughout the loop, so the true results show that isAnswerable goes by
  // kind and not by whether an answer exists. The comparison is case-sensitive: INFO_REQUEST is
  // refused.
  c.status = "answered";
  for (const auto& [kind, answerable] : std::vector<std::pair<std::string, bool>>{
           {"info_request", true}, {"provisional_scope", true}, {"note", false}, {"INFO_REQUEST", false}}) {
    c.kind = kind;
    EXPECT_EQ(c.isAnswerable(), answerable) << kind;
  }
  EXPECT_TRUE(c.isAnswered());
  EXPECT_FALSE(c.isOpen());
}

}  // namespace
}  // namespace tessarel::clarifications_api_test
