/*
 * Lists, creates, changes and deletes the store's trigger records over a fake backend's routes.
 * One handler, registered for four HTTP methods, checks the sign-in and passes the request to
 * TriggersReplies::answer, which chooses by what follows the path prefix and then by method.
 * Writes to the store come after the checks of their method, so a refused request leaves the
 * records as they were. Records leave through triggerOnWire, which swaps the stored id for the
 * client's "uid".
 */
#include "tools/dev_backend/triggers_replies.h"

#include <glib.h>

#include <charconv>
#include <optional>
#include <string>

namespace tessarel::devbackend {

namespace {

constexpr const char* kTriggersCollection = "boardTriggers";
constexpr std::string_view kTriggersPath = "/go-api/triggers";
constexpr std::size_t kTriggersPageSize = 4;

test::FakeResponse triggersReply(unsigned status, const Json& body) {
  return test::FakeResponse{.status = status, .body = body.dump()};
}

// The text goes out under both keys, so a client that reads either one finds it.
test::FakeResponse triggersRefusal(unsigned status, const std::string& message) {
  return triggersReply(status, Json{{"error", message}, {"message", message}});
}

// The record as the backend answers it: its id as "uid", without the store's own fields.
Json triggerOnWire(const Json& record) {
  // Works on a copy, so erasing fields leaves the stored record whole. A record {"id": "t1",
  // "scope": "board", "prompt": "p"} goes out as {"uid": "t1", "prompt": "p"}.
  Json trigger = record;
  trigger["uid"] = record.at("id");
  for (const char* own : {"id", "scope", "createdAt", "updatedAt"}) trigger.erase(own);
  return trigger;
}

// A missing key and a value that isn't text both give an empty string, which create then refuses
// for the fields it requires.
std::string textOf(const Json& body, std::string_view key) {
  const Json* value = findValue(body, key);
  return value && value->is_string() ? value->get<std::string>() : std::string();
}

// What follows "/go-api/triggers" in the raw path: none for the collection, the decoded id for one trigger, "" for
// anything else.
std::optional<std::string> triggerIdOf(const test::FakeRequest& request) {
  // The path must begin with the prefix the routes are registered under; substr throws if it is
  // shorter.
  const std::string rest = request.rawPath.substr(kTriggersPath.size());
  if (rest.empty()) return std::nullopt;
  // Slashes are looked for before decoding, so an encoded one may be part of an id: "/a%2Fb" gives
  // "a/b", while "/a/b" and a lone "/" give the empty string that answer turns into 404.
  if (rest.size() < 2 || rest[0] != '/' || rest.find('/', 1) != std::string::npos) return std::string();
  // GLib returns null for a malformed escape such as "%zz", which becomes the empty id. The result
  // is ours to free, after the copy into `id`.
  char* decoded = g_uri_unescape_string(rest.c_str() + 1, nullptr);
  std::string id = decoded ? decoded : "";
  g_free(decoded);
  return id;
}

struct TriggersReplies {
  SeedStore& store;

  [[nodiscard]] std::string query(const test::FakeRequest& request, const std::string& key) const {
    const auto found = request.queryParams.find(key);
    return found == request.queryParams.end() ? std::string() : found->second;
  }

  test::FakeResponse list(const test::FakeRequest& request) const {
    const std::string scope = query(request, "scope");
    if (scope != "owner" && scope != "board") return triggersRefusal(400, "scope must be owner or board");
    Conditions where{{"scope", scope}};
    if (scope == "board") where.emplace_back("assessment_uid", query(request, "assessment_uid"));
    const std::vector<const Json*> records = store.select(kTriggersCollection, where);
    // from_chars leaves the start at 0 when the cursor is missing, has no leading digits or
    // doesn't fit, so such a request gets the first page.
    std::size_t start = 0;
    const std::string after = query(request, "after");
    (void)std::from_chars(after.data(), after.data() + after.size(), start);
    Json triggers = Json::array();
    for (std::size_t i = start; i < records.size() && i < start + kTriggersPageSize; ++i) {
      triggers.push_back(triggerOnWire(*records[i]));
    }
    // With 10 records, "after=4" returns indexes 4 to 7 and the cursor "8"; "after=8" returns the
    // last two, and since 12 is not below 10 the cursor is empty and "truncated" false.
    const bool more = start + kTriggersPageSize < records.size();
    return triggersReply(200, Json{{"triggers", triggers},
                                   {"next_cursor", more ? std::to_string(start + kTriggersPageSize) : ""},
                                   {"truncated", more}});
  }

  test::FakeResponse create(const test::FakeRequest& request) const {
    const std::optional<Json> body = parseJsonOrNone(request.body);
    if (!body || !body->is_object()) return triggersRefusal(400, "Expected a JSON object");
    if (textOf(*body, "scope") != "board") return triggersRefusal(400, "Only board triggers can be created");
    const std::string assessment = textOf(*body, "assessment_uid");
    if (assessment.empty()) return triggersRefusal(400, "assessment_uid is required");
    // Drawn before the record is built, because the schedule id is derived from it: "x1" gives
    // "sch-x1".
    const std::string id = store.freshUid(kTriggersCollection);
    Json record{{"id", id},
                {"scope", "board"},
                {"assessment_uid", assessment},
                {"schedule_id", "sch-" + id},
                {"status", "ACTIVE"},
                {"kind", "CRON"},
                {"cadence", textOf(*body, "cadence")},
                {"origin", "CHAT_TRIGGER"},
                {"managed", false},
                {"delivery_mode", textOf(*body, "delivery_mode")},
                {"stop_type", "NONE"},
                {"prompt", textOf(*body, "prompt")}};
    // Without a category the key is left out instead of being stored as empty text.
    if (const std::string category = textOf(*body, "category"); !category.empty()) record["category"] = category;
    const Json stored = store.create(kTriggersCollection, std::move(record));
    return triggersReply(201, Json{{"trigger", triggerOnWire(stored)}});
  }

  test::FakeResponse update(const std::string& id, const test::FakeRequest& request) const {
    // The lookup precedes the body check, so an unknown id is 404 even when the body is malformed.
    const Json* record = store.find(kTriggersCollection, id);
    if (!record) return triggersRefusal(404, "No such trigger");
    const std::optional<Json> body = parseJsonOrNone(request.body);
    if (!body || !body->is_object()) return triggersRefusal(400, "Expected a JSON object");
    const std::string action = textOf(*body, "action");
    const std::string status = textOf(*record, "status");
    const bool managed = record->contains("managed") && record->at("managed") == true;
    Json changes = Json::object();
    // Pause and resume move between ACTIVE and PAUSED and refuse other starting states, so pausing
    // twice gives 409 the second time. Neither looks at `managed`, which blocks just the "update"
    // action.
    if (action == "pause") {
      if (status != "ACTIVE") return triggersRefusal(409, "Only an active trigger can be paused");
      changes["status"] = "PAUSED";
    } else if (action == "resume") {
      if (status != "PAUSED") return triggersRefusal(409, "Only a paused trigger can be resumed");
      // The null overrides a pause reason the record may still carry, so that it doesn't outlast
      // the pause.
      changes = Json{{"status", "ACTIVE"}, {"pause_reason", nullptr}};
    } else if (action == "update") {
      if (managed) return triggersRefusal(409, "A managed trigger cannot be edited");
      // Keys absent from the body keep their stored value; a key that is present but not text is
      // written as an empty string.
      for (const char* key : {"cadence", "prompt"}) {
        if (body->contains(key)) changes[key] = textOf(*body, key);
      }
      // The request's "run_at" is stored under another name, "next_run_at".
      if (body->contains("run_at")) changes["next_run_at"] = textOf(*body, "run_at");
    } else {
      return triggersRefusal(400, "action must be pause, resume or update");
    }
    const Json* updated = store.update(kTriggersCollection, id, changes);
    return triggersReply(200, Json{{"trigger", triggerOnWire(*updated)}});
  }

  test::FakeResponse remove(const std::string& id) const {
    const Json* record = store.find(kTriggersCollection, id);
    if (!record) return triggersRefusal(404, "No such trigger");
    // contains comes first because at throws on a missing key; a record without the flag counts as
    // unmanaged and can be deleted.
    if (record->contains("managed") && record->at("managed") == true) {
      return triggersRefusal(409, "A managed trigger can only be turned off");
    }
    (void)store.remove(kTriggersCollection, id);
    return triggersReply(200, Json{{"ok", true}});
  }

  // The id has three states: an empty string is a malformed path, no value is the collection, and
  // other text is one trigger. The empty case goes first, so update and remove aren't called with
  // an empty id.
  test::FakeResponse answer(const test::FakeRequest& request) const {
    const std::optional<std::string> id = triggerIdOf(request);
    if (id && id->empty()) return triggersRefusal(404, "Not found");
    if (!id) {
      if (request.method == "GET") return list(request);
      if (request.method == "POST") return create(request);
      return triggersRefusal(405, "Method not allowed");
    }
    if (request.method == "PATCH") return update(*id, request);
    if (request.method == "DELETE") return remove(*id);
    return triggersRefusal(405, "Method not allowed");
  }
};

}  // namespace

void serveTriggers(test::FakeBackend& rest, SeedStore& store, SeedRoutes::Authorizer signedIn) {
  const auto replies = std::make_shared<TriggersReplies>(TriggersReplies{store});
  // Each method is registered for the whole prefix, so a PATCH on the collection or a GET on one
  // trigger still reaches answer and gets its 405. `signedIn` is copied, not moved, because the
  // loop needs it again for the next method.
  for (const char* method : {"GET", "POST", "PATCH", "DELETE"}) {
    rest.onPrefix(method, std::string(kTriggersPath), [replies, signedIn](const test::FakeRequest& request) {
      if (!signedIn(request)) return triggersRefusal(401, "Unauthorized");
      return replies->answer(request);
    });
  }
}

}  // namespace tessarel::devbackend
