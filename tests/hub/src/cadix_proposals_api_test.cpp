/*
 * Checks the proposal calls (list, decide, undo) and the cascade preview against canned replies,
 * in tables of requests and resulting texts run by the shared fixture. Local coroutines flatten
 * each reply type into one string, which a row compares with its expected text. The rows fix which
 * members a decision body carries and in what order, and how replies of the wrong shape are read.
 * Valid JSON of the wrong shape comes back empty, whereas a list body that is no JSON at all is an
 * error.
 */
#include "hub/src/cadix_proposals_api.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hub/src/cadix_cascade_api.h"
#include "tests/app/services/api/api_client_test_fixture.h"

namespace cadix::proposals_api_test {
namespace {

using namespace tessarel::test::api_test_names;
using tessarel::DateTime;
using tessarel::Json;

Future<std::string> proposalIds(Future<std::vector<Proposal>> running) {
  const std::vector<Proposal> proposals = co_await running;
  std::string text = "proposals:";
  for (const Proposal& proposal : proposals) text += " " + proposal.id;
  co_return text;
}

// Dumps the reply without added blanks, so the expected text of a row must be compact JSON: {"id":
// "x"} comes out as {"id":"x"}.
Future<std::string> raw(Future<Json> running) {
  const Json reply = co_await running;
  co_return reply.dump();
}

// Writes an effect as its severity with the tag in brackets, so an effect without a usable tag
// still shows as "info[]" and can be counted.
Future<std::string> effects(Future<std::vector<CadixCascadeEffectDto>> running) {
  const std::vector<CadixCascadeEffectDto> list = co_await running;
  // Indexed by the numeric value of the severity, so the order must match the enum: ok 0, warn 1,
  // bad 2, info 3. A new severity needs a name here too, or the lookup reads past the end of the
  // array.
  constexpr const char* kNames[] = {"ok", "warn", "bad", "info"};
  std::string text = "effects:";
  for (const auto& effect : list) {
    text += std::string(" ") + kNames[static_cast<int>(effect.severity)] + "[" + effect.tag + "]";
  }
  co_return text;
}

constexpr const char* kDecision = "/go-api/pm/proposals/d1/decision";
constexpr const char* kCascade = "/go-api/pm/proposals/d1/cascade-preview";

class CadixProposalsApiTest : public tessarel::test::ApiClientTest {};

TEST_F(CadixProposalsApiTest, TheProposalListDecisionsAndUndoSendTheirRequestsAndReadTheirReplies) {
  // The structured premise is a string that happens to hold JSON, so the body carries it quoted
  // and escaped, not as a nested object. The last argument of the expiry, 250, is written as
  // .000250 in the body, which makes it 250 microseconds.
  const ProposalDecisionInput intercept{.premiseText = "Rates hold",
                                        .structuredPremise = R"({"rate":1})",
                                        .scope = "PROJECT",
                                        .overrideExpiresAt = DateTime::utc(2025, 2, 28, 11, 0, 0, 250),
                                        .releaseCondition = "On variation"};
  // Members of the decision that were not set are left out of the body, not sent as null or empty.
  // A lone space counts as set and is sent untrimmed. A decision reply that is no object, such as
  // [1] or an empty 204, is read as {}, so callers get an object either way. Undo never needs its
  // reply to be JSON.
  runCases({
      {"the list reads the object elements of a bare array", "GET", "/go-api/pm/projects/p1/proposals", "", "",
       reply(200, R"([{"id": "d1"}, 2, {"id": "d2", "state": "SET"}])"),
       [](ClientPtr c) { return proposalIds(CadixProposalsApi(c).listProposals("p1")); }, "proposals: d1 d2"},
      {"an empty list body is an empty list", "GET", "/go-api/pm/projects/p1/proposals", "", "", reply(200),
       [](ClientPtr c) { return proposalIds(CadixProposalsApi(c).listProposals("p1")); }, "proposals:"},
      {"an object list body is an empty list", "GET", "/go-api/pm/projects/p1/proposals", "", "",
       reply(200, R"({"items": [{"id": "d1"}]})"),
       [](ClientPtr c) { return proposalIds(CadixProposalsApi(c).listProposals("p1")); }, "proposals:"},
      {"a list body that is no JSON fails", "GET", "/go-api/pm/projects/p1/proposals", "", "", reply(200, "<html>"),
       [](ClientPtr c) { return proposalIds(CadixProposalsApi(c).listProposals("p1")); }, "FormatError"},
      {"a gesture alone sends only the gesture", "POST", kDecision, "", R"({"gesture":"APPROVE"})",
       reply(200, R"({"id": "x"})"),
       [](ClientPtr c) { return raw(CadixProposalsApi(c).decide("d1", ProposalGesture::approve)); }, R"({"id":"x"})"},
      {"an adjusted value of one space goes unchanged", "POST", kDecision, "",
       R"({"gesture":"ADJUST","adjustedValue":" "})", reply(200, "[1]"),
       [](ClientPtr c) {
         return raw(CadixProposalsApi(c).decide("d1", ProposalGesture::adjust, {.adjustedValue = " "}));
       },
       "{}"},
      {"an intercept sends its members in order, the expiry in UTC with milliseconds", "POST", kDecision, "",
       R"({"gesture":"INTERCEPT","premiseText":"Rates hold","structuredPremise":"{\"rate\":1}","scope":"PROJECT",)"
       R"("overrideExpiresAt":"2025-02-28T11:00:00.000250Z","releaseCondition":"On variation"})",
       reply(204),
       [intercept](ClientPtr c) {
         // The lambda holds its own copy of the decision, so the row does not depend on the local
         // variable above.
         return raw(CadixProposalsApi(c).decide("d1", ProposalGesture::intercept, intercept));
       },
       "{}"},
      {"undo posts no body and ignores the reply", "POST", "/go-api/pm/proposals/d1/undo", "", "",
       reply(200, "not json"), [](ClientPtr c) { return done(CadixProposalsApi(c).undo("d1")); }, "done"},
      {"a refused decision fails with the client's error", "POST", kDecision, "", R"({"gesture":"REJECT"})", reply(409),
       [](ClientPtr c) { return raw(CadixProposalsApi(c).decide("d1", ProposalGesture::reject)); },
       "ApiError HTTP_409"},
  });
}

// Severities match by exact case, and an unknown or absent one falls back to info: "ok" in lower
// case gives info, as does the effect with no severity. A tag of the wrong type is read as empty
// and the effect is kept, while "skip", being no object, is dropped. Seven elements therefore give
// six effects.
TEST_F(CadixProposalsApiTest, TheCascadePreviewReadsEffectsUnderItsKeyOnly) {
  runCases({
      {"severities and tags", "POST", kCascade, "", "",
       reply(200, R"({"effects": [{"severity": "OK", "tag": "PO"}, {"severity": "ok"}, {"severity": "WARN"},
           {"severity": "BAD", "description": 5}, {"severity": "INFO"}, {"tag": 7}, "skip"]})"),
       [](ClientPtr c) { return effects(CadixCascadeApi(c).preview("d1")); },
       "effects: ok[PO] info[] warn[] bad[] info[] info[]"},
      {"a bare array is empty", "POST", kCascade, "", "", reply(200, R"([{"severity": "OK"}])"),
       [](ClientPtr c) { return effects(CadixCascadeApi(c).preview("d1")); }, "effects:"},
      {"effects that are no list are empty", "POST", kCascade, "", "", reply(200, R"({"effects": {}})"),
       [](ClientPtr c) { return effects(CadixCascadeApi(c).preview("d1")); }, "effects:"},
      {"an empty body is empty", "POST", kCascade, "", "", reply(200),
       [](ClientPtr c) { return effects(CadixCascadeApi(c).preview("d1")); }, "effects:"},
  });
}

}  // namespace
}  // namespace cadix::proposals_api_test
