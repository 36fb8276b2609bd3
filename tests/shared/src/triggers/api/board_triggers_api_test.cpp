/*
 * Checks BoardTriggersApi as one table of exchanges. A row names the method, path, query and body
 * the client has to send, the canned reply, the call to make and the text its outcome must turn
 * into. Successes become text through pageText, triggerText or done, and failures become an error
 * type followed by a code or detail, so one string comparison covers both. The calls are lambdas
 * that take the client, so nothing is sent while the table is being built.
 */
#include "shared/src/triggers/api/board_triggers_api.h"

#include <gtest/gtest.h>

#include "tests/app/services/api/api_client_test_fixture.h"

namespace tessarel::board_triggers_api_test {
namespace {

using namespace test::api_test_names;

// The smallest trigger that reads: status, kind and delivery mode are required, and the id has to
// come from uid or id.
constexpr const char* kTrigger = R"({"uid":"t1","status":"ACTIVE","kind":"CRON","delivery_mode":"TURN"})";

// Puts ids, cursor and flag into one string so a single comparison covers the page. "next=" is
// written even for an empty cursor: an empty page gives "page next=", while t1 with cursor c2 and
// the flag set gives "page t1 next=c2 truncated".
std::string pageText(const BoardTriggerPage& page) {
  std::string text = "page";
  for (const BoardTrigger& trigger : page.triggers) text += " " + trigger.id;
  return text + " next=" + page.nextCursor + (page.truncated ? " truncated" : "");
}

std::string triggerText(const BoardTrigger& trigger) { return "trigger " + trigger.id; }

class BoardTriggersApiTest : public test::ApiClientTest {};

TEST_F(BoardTriggersApiTest, EveryOperationSendsItsRequestAndReadsItsReply) {
  const std::string one = std::string(R"({"trigger":)") + kTrigger + "}";
  const std::string page = std::string(R"({"triggers":[)") + kTrigger + R"(],"next_cursor":"c2","truncated":true})";
  // The inner lambda copies scope and after, because it runs after this call has returned and its
  // parameters are gone.
  const auto list = [](TriggerScope scope, std::string after) {
    return [scope, after](ClientPtr c) { return described(BoardTriggersApi(c).listTriggers(scope, after), pageText); };
  };
  // The update row expects this time as 2026-01-02T08:30:00.000Z, with milliseconds and a Z.
  const DateTime runAt = DateTime::utc(2026, 1, 2, 8, 30);
  runCases({
      {"the owner list sends only its scope", "GET", "/go-api/triggers", "scope=owner", "", reply(200, page),
       list(TriggerScope::owner(), ""), "page t1 next=c2 truncated"},
      {"the owner list pages with after", "GET", "/go-api/triggers", "scope=owner&after=c2", "",
       reply(200, R"({"triggers":null})"), list(TriggerScope::owner(), "c2"), "page next="},
      {"a board list sends its uid untrimmed, no empty category", "GET", "/go-api/triggers",
       "scope=board&assessment_uid=+asm-1", "", reply(200, "{}"), list(TriggerScope::board(" asm-1"), ""),
       "page next="},
      {"a board list with a category", "GET", "/go-api/triggers",
       "scope=board&assessment_uid=p1&category=PROJECTMANAGEMENT", "", reply(200, "{}"),
       list(TriggerScope::board("p1", "PROJECTMANAGEMENT"), ""), "page next="},
      {"a list answered with no body fails", "GET", "/go-api/triggers", "scope=owner", "", reply(200),
       list(TriggerScope::owner(), ""), "JsonTypeError listBoardTriggers"},
      {"a list answered with a list fails", "GET", "/go-api/triggers", "scope=owner", "", reply(200, "[]"),
       list(TriggerScope::owner(), ""), "JsonTypeError listBoardTriggers"},
      {"create writes its keys in order and an empty prompt as it is", "POST", "/go-api/triggers", "",
       R"({"scope":"board","assessment_uid":"asm-1","category":"C","cadence":"daily","prompt":"","delivery_mode":"TURN"})",
       reply(200, one),
       [](ClientPtr c) {
         // Category comes before prompt and both are strings, so swapped arguments would still
         // compile. "C" with an empty prompt makes a swap show in the expected body.
         return described(BoardTriggersApi(c).createTrigger("asm-1", TriggerCadence::daily, "C", ""), triggerText);
       },
       "trigger t1"},
      {"create leaves out an empty category", "POST", "/go-api/triggers", "",
       R"({"scope":"board","assessment_uid":"asm-1","cadence":"every_4_hours","prompt":" Hi ","delivery_mode":"TURN"})",
       reply(200, one),
       [](ClientPtr c) {
         // The two empty texts are treated differently: an empty category drops its key, while a
         // prompt is sent as given, here with its blanks kept.
         return described(BoardTriggersApi(c).createTrigger("asm-1", TriggerCadence::everyFourHours, "", " Hi "),
                          triggerText);
       },
       "trigger t1"},
      {"a create reply without a trigger fails", "POST", "/go-api/triggers", "",
       R"({"scope":"board","assessment_uid":"a","cadence":"once","prompt":"","delivery_mode":"TURN"})",
       reply(200, R"({"trigger":[]})"),
       [](ClientPtr c) {
         // The reply holds a list under "trigger" where an object is needed, and the error names
         // that key.
         return described(BoardTriggersApi(c).createTrigger("a", TriggerCadence::once, "", ""), triggerText);
       },
       "JsonTypeError trigger"},
      {"pause sends only its action, the id as one segment", "PATCH", "/go-api/triggers/t/1", "",
       R"({"action":"pause"})", reply(200, one),
       [](ClientPtr c) { return described(BoardTriggersApi(c).updateTrigger("t/1", "pause"), triggerText); },
       "trigger t1"},
      {"update sends cadence, prompt and the run time in UTC", "PATCH", "/go-api/triggers/t1", "",
       R"({"action":"update","cadence":"weekday","prompt":"Go","run_at":"2026-01-02T08:30:00.000Z"})", reply(200, one),
       [runAt](ClientPtr c) {
         // Passing cadence, prompt and run time adds their three keys after the action. The pause
         // row passes none of them, and its body holds the action alone.
         return described(BoardTriggersApi(c).updateTrigger("t1", "update", TriggerCadence::weekday, "Go", runAt),
                          triggerText);
       },
       "trigger t1"},
      {"delete reads no reply", "DELETE", "/go-api/triggers/t1", "", "", reply(200, "not json"),
       [](ClientPtr c) { return done(BoardTriggersApi(c).deleteTrigger("t1")); }, "done"},
      {"a create the server failed is not sent again", "POST", "/go-api/triggers", "",
       R"({"scope":"board","assessment_uid":"a","cadence":"once","prompt":"","delivery_mode":"TURN"})", reply(500),
       [](ClientPtr c) {
         // A repeated create could leave two triggers, so a 500 has to surface as an error after
         // one POST.
         return described(BoardTriggersApi(c).createTrigger("a", TriggerCadence::once, "", ""), triggerText);
       },
       "ServerError SERVER_ERROR"},
      {"a refused delete is the client's error", "DELETE", "/go-api/triggers/t1", "", "", reply(404),
       [](ClientPtr c) { return done(BoardTriggersApi(c).deleteTrigger("t1")); }, "ApiError HTTP_404"},
  });
}

}  // namespace
}  // namespace tessarel::board_triggers_api_test
