/*
 * Answers requests for prompt records by registering the same handler for four HTTP methods on one
 * path prefix. The handler checks sign-in first, then looks at what follows the prefix: nothing
 * means the whole collection, one segment means a single record. Bodies are checked before the
 * store is changed, and nothing is kept here between requests.
 */
#include "tools/dev_backend/custom_prompts_replies.h"

#include <glib.h>

#include <memory>
#include <optional>
#include <string>

#include "shared/src/utils/trim_text.h"

namespace tessarel::devbackend {

namespace {

constexpr const char* kCollection = "customPrompts";
constexpr std::string_view kPath = "/go-api/custom-prompts";

test::FakeResponse reply(unsigned status, const Json& body) {
  // A null body is sent as empty text, since dump() would write the word "null"; the 204 reply to
  // DELETE uses this.
  return test::FakeResponse{.status = status, .body = body.is_null() ? "" : body.dump()};
}

test::FakeResponse refusal(unsigned status, const std::string& message) {
  return reply(status, Json{{"error", message}});
}

// The body's "name" and "content" when both are texts that are not blank.
std::optional<Json> promptTexts(const std::string& requestBody) {
  const std::optional<Json> body = parseJsonOrNone(requestBody);
  if (!body || !body->is_object()) return std::nullopt;
  Json texts = Json::object();
  for (const char* key : {"name", "content"}) {
    const Json* value = findValue(*body, key);
    if (value == nullptr || !value->is_string() || trimText(value->get_ref<const std::string&>()).empty()) {
      return std::nullopt;
    }
    // Trimming only tests for blankness: " a " is kept with its spaces. Other fields of the body
    // are dropped.
    texts[key] = *value;
  }
  return texts;
}

test::FakeResponse answer(SeedStore& store, const test::FakeRequest& request) {
  // Relies on the path starting with kPath, which the prefix registration ensures.
  const std::string rest = request.rawPath.substr(kPath.size());
  if (rest.empty()) {
    if (request.method == "GET") {
      Json prompts = Json::array();
      for (const Json* record : store.select(kCollection, {})) prompts.push_back(*record);
      return reply(200, Json{{"customPrompts", prompts}});
    }
    if (request.method != "POST") return refusal(405, "Method not allowed");
    const std::optional<Json> texts = promptTexts(request.body);
    if (!texts) return refusal(400, "name and content are required");
    return reply(201, store.create(kCollection, *texts));
  }
  // Tested before decoding, so "/a/b" is refused while "/a%2Fb" passes as the id "a/b".
  if (rest.size() < 2 || rest[0] != '/' || rest.find('/', 1) != std::string::npos) return refusal(404, "Not found");
  // GLib returns null for a malformed escape, which becomes an empty id.
  char* decoded = g_uri_unescape_string(rest.c_str() + 1, nullptr);
  const std::string id = decoded ? decoded : "";
  g_free(decoded);
  if (store.find(kCollection, id) == nullptr) return refusal(404, "No such prompt");
  if (request.method == "DELETE") {
    (void)store.remove(kCollection, id);
    return reply(204, nullptr);
  }
  if (request.method != "PUT") return refusal(405, "Method not allowed");
  const std::optional<Json> texts = promptTexts(request.body);
  if (!texts) return refusal(400, "name and content are required");
  return reply(200, *store.update(kCollection, id, *texts));
}

}  // namespace

void serveCustomPrompts(test::FakeBackend& rest, SeedStore& store, SeedRoutes::Authorizer signedIn) {
  for (const char* method : {"GET", "POST", "PUT", "DELETE"}) {
    // The authorizer is copied into each handler because the parameter ends with this call.
    rest.onPrefix(method, std::string(kPath), [&store, signedIn](const test::FakeRequest& request) {
      if (!signedIn(request)) return refusal(401, "Unauthorized");
      return answer(store, request);
    });
  }
}

}  // namespace tessarel::devbackend
