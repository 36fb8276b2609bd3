/*
 * Decides a draft proposal held in the store, or takes that decision back, and answers with the
 * stored result. A fresh decision passes its checks in a fixed order (known id, not yet decided,
 * known gesture) before anything is written. For money fields it also writes the cents to the
 * subject issue and remembers the old value in the proposal's "committedFrom". Undo reads that
 * note to restore the issue, then clears it together with the decision.
 */
#include "tools/dev_backend/proposal_decision_replies.h"

#include <cmath>
#include <map>

#include "platform/async/clock.h"
#include "shared/src/utils/date_time.h"

namespace tessarel::devbackend {
namespace {

// The keys are upper case because decideProposal raises the gesture to upper case before looking
// it up. Only "SET" lets a value reach the issue.
const std::map<std::string, std::string> kDecidedStateOfGesture = {
    {"APPROVE", "SET"}, {"ADJUST", "SET"}, {"INTERCEPT", "OVERRIDDEN"}, {"REJECT", "REJECTED"}};

// A missing key and a value that is not a string both read as empty text, so callers need no
// separate null check.
std::string decisionText(const Json& object, const char* key) {
  const Json* value = findValue(object, key);
  return value && value->is_string() ? value->get<std::string>() : std::string();
}

// The cents of a proposed value as the client reads them: a number, {"cents": n} or {"<field>": n}, either as a
// string literal too.
std::optional<std::int64_t> proposedCents(const std::string& value, const std::string& field) {
  std::optional<Json> decoded = parseJsonOrNone(value);
  // A quoted value is decoded twice: the JSON string "1250" first gives text, then the number
  // 1250.
  if (decoded && decoded->is_string()) decoded = parseJsonOrNone(decoded->get<std::string>());
  if (!decoded) return std::nullopt;
  const Json* amount = &*decoded;
  if (decoded->is_object()) {
    // "cents" wins when an object carries both keys.
    amount = findValue(*decoded, "cents");
    if (!amount) amount = findValue(*decoded, field);
  }
  if (!amount || !amount->is_number()) return std::nullopt;
  const double number = amount->get<double>();
  // Cents must be whole: 1250.0 passes and becomes 1250, while 12.5 gives no value.
  if (std::trunc(number) != number) return std::nullopt;
  return static_cast<std::int64_t>(number);
}

std::string decisionMoment() {
  return DateTime::fromMicrosecondsSinceEpoch(platform::Clock::current().wallMillis() * 1000, true).toIso8601Utc();
}

}  // namespace

ProposalDecisionReply decideProposal(SeedStore& store, const std::string& collection, const std::string& id,
                                     const Json& body, bool undo) {
  const Json* stored = store.find(collection, id);
  if (stored == nullptr) return {404, std::nullopt};
  // A proposal without a "state" counts as decided too, because its text reads as empty and not as
  // "PROPOSED".
  const bool decided = findValue(*stored, "decision") != nullptr || decisionText(*stored, "state") != "PROPOSED";
  Json changes = Json::object();
  if (undo) {
    if (findValue(*stored, "decision") == nullptr) return {409, Json{{"error", "Nothing to undo"}}};
    // Only a decision that changed the issue left this note, so undoing a rejection skips the
    // step. A field the issue lacked before is written back as null.
    if (const Json* committed = findValue(*stored, "committedFrom"); committed && committed->is_object()) {
      const Json* previous = findValue(*committed, "previous");
      (void)store.update("pmIssues", decisionText(*committed, "subjectUid"),
                         Json{{decisionText(*committed, "field"), previous ? *previous : Json()}});
    }
    changes = {{"state", "PROPOSED"}, {"decision", nullptr}, {"committedFrom", nullptr}};
    return {200, *store.update(collection, id, changes)};
  }
  if (decided) return {409, Json{{"error", "This draft has already been decided."}}};
  // A body that is not an object yields an empty gesture and ends in the 400 below, so the later
  // reads of `body` always have an object.
  std::string gesture = body.is_object() ? decisionText(body, "gesture") : std::string();
  for (char& c : gesture) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const auto state = kDecidedStateOfGesture.find(gesture);
  if (state == kDecidedStateOfGesture.end()) return {400, Json{{"error", "Unknown gesture"}}};
  const std::string adjusted = decisionText(body, "adjustedValue");
  changes["state"] = state->second;
  changes["decision"] =
      Json{{"id", "dec-" + id},         {"gesture", gesture},        {"decidedAt", decisionMoment()},
           {"timeToDecideMs", nullptr}, {"adjustedValue", adjusted}, {"note", decisionText(body, "premiseText")}};
  const std::string field = decisionText(*stored, "field");
  const std::string subject = decisionText(*stored, "subjectUid");
  if (state->second == "SET" && (field == "cost" || field == "unitPrice")) {
    const std::optional<std::int64_t> cents =
        proposedCents(gesture == "ADJUST" ? adjusted : decisionText(*stored, "proposedValue"), field);
    if (const Json* issue = store.find("pmIssues", subject); cents && issue) {
      const Json* previous = findValue(*issue, field);
      // `previous` points into the issue, so its value is copied here before the update below
      // replaces it.
      changes["committedFrom"] =
          Json{{"subjectUid", subject}, {"field", field}, {"previous", previous ? *previous : Json()}};
      (void)store.update("pmIssues", subject, Json{{field, *cents}});
    }
  }
  return {200, *store.update(collection, id, changes)};
}

}  // namespace tessarel::devbackend
