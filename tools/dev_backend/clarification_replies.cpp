/*
 * Records a user's answer to an agent's question. The question must exist and be open before the
 * body is looked at; the body is then reduced to one text, which is stored with its time, and the
 * updated record is returned.
 */
#include "tools/dev_backend/clarification_replies.h"

#include "platform/async/clock.h"
#include "shared/src/utils/date_time.h"

namespace tessarel::devbackend {

namespace {

// The answer as one text; empty when the body holds none.
std::string answerText(const Json& body) {
  if (!body.is_object()) return {};
  // A string under "answer" wins even when it is empty: "answers" is then not consulted, and the
  // caller refuses the body.
  if (const auto found = body.find("answer"); found != body.end() && found->is_string()) {
    return found->get<std::string>();
  }
  std::string joined;
  if (const auto found = body.find("answers"); found != body.end() && found->is_array()) {
    for (const Json& each : *found) {
      // Entries that are not strings are skipped: ["Tiles", 3, "Slate"] becomes "Tiles, Slate".
      if (!each.is_string()) continue;
      if (!joined.empty()) joined += ", ";
      joined += each.get<std::string>();
    }
  }
  return joined;
}

ReportReply badRequest(const char* message) { return {400, Json{{"error", message}}}; }

}  // namespace

ReportReply answerClarification(SeedStore& store, const std::string& collection, const std::string& id,
                                const Json& body) {
  const Json* stored = store.find(collection, id);
  if (stored == nullptr) return {404, std::nullopt};
  // Checked before the body, so a second answer is refused whatever it holds and the first one
  // stays.
  if (stored->value("status", "") == "answered") return badRequest("The question is answered already");
  const std::string answer = answerText(body);
  if (answer.empty()) return badRequest("The body must hold an answer or answers");
  // Read once, so answeredAt and updatedAt are equal.
  const std::string now =
      DateTime::fromMicrosecondsSinceEpoch(platform::Clock::current().wallMillis() * 1000, true).toIso8601Utc();
  const Json* updated = store.update(
      collection, id, Json{{"status", "answered"}, {"answer", answer}, {"answeredAt", now}, {"updatedAt", now}});
  return {200, Json{{"clarification", *updated}}};
}

}  // namespace tessarel::devbackend
