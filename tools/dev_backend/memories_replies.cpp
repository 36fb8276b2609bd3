/*
 * Serves a small create, read, update and delete API for memory records under "/go-api/memories",
 * backed by the seed store. A request passes the sign-in check, then its raw path decides whether
 * it means the collection or one record, and its method picks the handler. Handlers read and write
 * the store directly and keep no state of their own, so a change shows in the next read. Replies
 * are JSON, with failures carried as an "error" text beside the status.
 */
#include "tools/dev_backend/memories_replies.h"

#include <glib.h>

#include <optional>
#include <string>

#include "shared/src/utils/trim_text.h"

namespace tessarel::devbackend {

namespace {

constexpr const char* kMemoriesCollection = "memories";
constexpr std::string_view kMemoriesPath = "/go-api/memories";

test::FakeResponse memoriesReply(unsigned status, const Json& body) {
  return test::FakeResponse{.status = status, .body = body.dump()};
}

test::FakeResponse memoriesRefusal(unsigned status, const std::string& message) {
  return memoriesReply(status, Json{{"error", message}});
}

// The scopes a client may create. "board" is left out on purpose of this check: list() admits it
// separately, so such records can be read here but not created.
bool isMemoryScope(const std::string& scope) { return scope == "user" || scope == "company" || scope == "assessment"; }

// The record as the backend answers it: its id as "uid".
Json memoryOnWire(const Json& record) {
  // Works on a copy, so renaming the key leaves the stored record with the "id" that it is looked
  // up by.
  Json memory = record;
  memory["uid"] = record.at("id");
  memory.erase("id");
  return memory;
}

// A text of the body that is not blank, else none.
std::optional<std::string> memoryText(const Json& body, std::string_view key) {
  const Json* value = findValue(body, key);
  // The type test must precede get_ref, which throws on a value that is not a string. Trimming
  // only decides blankness: "  Tone " is returned with its spaces, while "   " counts as missing.
  if (value == nullptr || !value->is_string() || trimText(value->get_ref<const std::string&>()).empty()) {
    return std::nullopt;
  }
  return value->get<std::string>();
}

// What follows "/go-api/memories" in the raw path: none for the collection itself, the decoded uid for one memory,
// "" for anything else (answered 404).
std::optional<std::string> memoryUidOf(const test::FakeRequest& request) {
  // Needs a path at least as long as the prefix, as substr throws otherwise.
  // "/go-api/memories/a%2Fb" leaves "/a%2Fb", which passes the single-slash test because the raw
  // path is still encoded, and decodes to "a/b".
  const std::string rest = request.rawPath.substr(kMemoriesPath.size());
  if (rest.empty()) return std::nullopt;
  if (rest.size() < 2 || rest[0] != '/' || rest.find('/', 1) != std::string::npos) return std::string();
  char* decoded = g_uri_unescape_string(rest.c_str() + 1, nullptr);
  // GLib returns null for a malformed escape such as "%zz"; that becomes "", so the caller answers
  // 404.
  std::string uid = decoded ? decoded : "";
  g_free(decoded);
  return uid;
}

// The methods are const yet change records: constness covers the reference, not the store behind
// it.
struct MemoriesReplies {
  SeedStore& store;

  test::FakeResponse list(const test::FakeRequest& request) const {
    const auto scope = request.queryParams.find("scope");
    if (scope == request.queryParams.end() || (!isMemoryScope(scope->second) && scope->second != "board")) {
      return memoriesRefusal(400, "scope must be user, company or assessment");
    }
    Conditions where{{"scope", scope->second}};
    // The agent's calibration board, read by category.
    if (const auto category = request.queryParams.find("category"); scope->second == "board") {
      where.emplace_back("category", category == request.queryParams.end() ? "" : category->second);
    }
    // Without an assessment there is nothing to match, so the answer is an empty list with 200,
    // not a refusal or the memories of every assessment.
    if (scope->second == "assessment") {
      const auto assessment = request.queryParams.find("assessment_uid");
      if (assessment == request.queryParams.end() || assessment->second.empty()) {
        return memoriesReply(200, Json{{"memories", Json::array()}});
      }
      where.emplace_back("assessment_uid", assessment->second);
    }
    Json memories = Json::array();
    for (const Json* record : store.select(kMemoriesCollection, where)) memories.push_back(memoryOnWire(*record));
    return memoriesReply(200, Json{{"memories", memories}});
  }

  test::FakeResponse create(const test::FakeRequest& request) const {
    const std::optional<Json> body = parseJsonOrNone(request.body);
    if (!body || !body->is_object()) return memoriesRefusal(400, "Expected a JSON object");
    const std::optional<std::string> scope = memoryText(*body, "scope");
    const std::optional<std::string> name = memoryText(*body, "name");
    const std::optional<std::string> content = memoryText(*body, "content");
    const std::optional<std::string> assessment = memoryText(*body, "assessment_uid");
    if (!scope || !isMemoryScope(*scope)) return memoriesRefusal(400, "scope must be user, company or assessment");
    if (!name || !content) return memoriesRefusal(400, "name and content are required");
    if (*scope == "assessment" && !assessment) return memoriesRefusal(400, "assessment_uid is required");
    Json record{{"scope", *scope}, {"name", *name}, {"content", *content}};
    if (const std::optional<std::string> description = memoryText(*body, "description")) {
      record["description"] = *description;
    }
    if (*scope == "user") record["user_uid"] = "user-demo";
    // Kept for any scope when given, though only "assessment" requires it.
    if (assessment) record["assessment_uid"] = *assessment;
    const Json& stored = store.create(kMemoriesCollection, std::move(record));
    return memoriesReply(201, Json{{"id", stored.at("id")}});
  }

  test::FakeResponse get(const std::string& uid) const {
    const Json* record = store.find(kMemoriesCollection, uid);
    return record ? memoriesReply(200, memoryOnWire(*record)) : memoriesRefusal(404, "No such memory");
  }

  test::FakeResponse update(const std::string& uid, const test::FakeRequest& request) const {
    // Checked before the body, so an unknown uid gets 404 even when the body is invalid too.
    if (store.find(kMemoriesCollection, uid) == nullptr) return memoriesRefusal(404, "No such memory");
    const std::optional<Json> body = parseJsonOrNone(request.body);
    // Name and content are both required, even to change one of them; other keys in the body are
    // ignored.
    const std::optional<std::string> name = body ? memoryText(*body, "name") : std::nullopt;
    const std::optional<std::string> content = body ? memoryText(*body, "content") : std::nullopt;
    if (!name || !content) return memoriesRefusal(400, "name and content are required");
    (void)store.update(kMemoriesCollection, uid, Json{{"name", *name}, {"content", *content}});
    return memoriesReply(200, Json{{"ok", true}});
  }

  test::FakeResponse remove(const std::string& uid) const {
    if (!store.remove(kMemoriesCollection, uid)) return memoriesRefusal(404, "No such memory");
    return memoriesReply(200, Json{{"ok", true}});
  }

  test::FakeResponse answer(const test::FakeRequest& request) const {
    const std::optional<std::string> uid = memoryUidOf(request);
    // Must come before the method dispatch, or "" would be taken for a record's uid.
    if (uid && uid->empty()) return memoriesRefusal(404, "Not found");
    if (!uid) {
      if (request.method == "GET") return list(request);
      if (request.method == "POST") return create(request);
      return memoriesRefusal(405, "Method not allowed");
    }
    if (request.method == "GET") return get(*uid);
    if (request.method == "PUT") return update(*uid, request);
    if (request.method == "DELETE") return remove(*uid);
    return memoriesRefusal(405, "Method not allowed");
  }
};

}  // namespace

void serveMemories(test::FakeBackend& rest, SeedStore& store, SeedRoutes::Authorizer signedIn) {
  // The four handlers share this object, which holds the store by reference, so the store must
  // outlive the routes.
  const auto replies = std::make_shared<MemoriesReplies>(MemoriesReplies{store});
  for (const char* method : {"GET", "POST", "PUT", "DELETE"}) {
    rest.onPrefix(method, std::string(kMemoriesPath), [replies, signedIn](const test::FakeRequest& request) {
      if (!signedIn(request)) return memoriesRefusal(401, "Unauthorized");
      return replies->answer(request);
    });
  }
}

}  // namespace tessarel::devbackend
