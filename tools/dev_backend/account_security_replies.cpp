/*
 * Registers the routes for API keys and tool servers on a fake backend, answering from the records
 * of a SeedStore. Each handler checks the sign-in first, then the input, and only then touches the
 * store. Secret values take a separate path: they go into a map shared by the server handlers,
 * while the record receives just their names. That map lives in memory with the routes, so create,
 * update and delete have to keep it in step with the records.
 */
#include "tools/dev_backend/account_security_replies.h"

#include <openssl/rand.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace tessarel::devbackend {

namespace {

constexpr const char* kKeysCollection = "apiKeys";
constexpr const char* kServersCollection = "mcpServers";
constexpr std::string_view kKeysPath = "/go-api/api-keys";
constexpr std::string_view kServersPath = "/go-api/account/mcp-servers";

test::FakeResponse securityReply(unsigned status, const Json& body) {
  return test::FakeResponse{.status = status, .body = body.dump()};
}

test::FakeResponse securityRefusal(unsigned status, const std::string& message) {
  return securityReply(status, Json{{"error", message}});
}

// Parsing with exceptions off turns malformed text into a discarded value, which is not an object.
// Bad JSON and valid JSON of another kind, such as an array, therefore both give nullopt.
std::optional<Json> bodyObject(const test::FakeRequest& request) {
  Json body = Json::parse(request.body, nullptr, false);
  if (!body.is_object()) return std::nullopt;
  return body;
}

// The text under `key`, empty when absent or of another type.
std::string textField(const Json& body, const char* key) {
  const auto found = body.find(key);
  return found != body.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Twenty random bytes become 40 hex digits, so a key is 44 characters with its "tsk_" start. A
// failed random source throws rather than giving a predictable key.
std::string freshKey() {
  static constexpr char kHex[] = "0123456789abcdef";
  unsigned char bytes[20];
  if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("no random bytes for an API key");
  std::string key = "tsk_";
  for (const unsigned char byte : bytes) {
    // High half first: the byte 0xAF adds "a", then "f".
    key += kHex[byte >> 4];
    key += kHex[byte & 0xF];
  }
  return key;
}

// The secret values of each server, by server id, then "env" or "headers", then name.
using SecretValues = std::map<std::string, std::map<std::string, std::map<std::string, std::string>>>;

// The names of a body's secret map `key`, and its values kept in `kept`.
Json keepSecrets(const Json& body, const char* key, std::map<std::string, std::string>& kept) {
  // Clearing comes before the early return, so a body that lacks the map, or holds something other
  // than an object there, drops the old values and yields an empty name list.
  kept.clear();
  Json names = Json::array();
  const auto found = body.find(key);
  if (found == body.end() || !found->is_object()) return names;
  for (const auto& [name, value] : found->items()) {
    names.push_back(name);
    // A value that is not a string is kept as its JSON text, so the number 5 becomes "5".
    kept[name] = value.is_string() ? value.get<std::string>() : value.dump();
  }
  return names;
}

// The server's fields a create or update may set, from `body`.
Json serverFields(const Json& body) {
  Json fields = Json::object();
  // Works as an allow list. The scope and the secret maps are left out, so an update cannot move a
  // server to another scope and secret values cannot slip into a record this way. Absent fields
  // are skipped rather than set to null.
  for (const char* key :
       {"name", "transport", "enabled", "command", "args", "env", "url", "headers", "toolAllowlist"}) {
    if (body.contains(key)) fields[key] = body.at(key);
  }
  return fields;
}

void serveApiKeys(test::FakeBackend& rest, SeedStore& store, SeedRoutes::Authorizer signedIn) {
  rest.on("GET", std::string(kKeysPath), [&store, signedIn](const test::FakeRequest& request) {
    if (!signedIn(request)) return securityRefusal(401, "Unauthorized");
    Json keys = Json::array();
    for (const Json* key : store.select(kKeysCollection, {})) keys.push_back(*key);
    return securityReply(200, Json{{"apiKeys", keys}});
  });
  rest.on("POST", std::string(kKeysPath), [&store, signedIn](const test::FakeRequest& request) {
    if (!signedIn(request)) return securityRefusal(401, "Unauthorized");
    const std::optional<Json> body = bodyObject(request);
    // The null check must stay first, since the later conditions dereference the body. The scopes
    // need at least one entry.
    if (!body || textField(*body, "name").empty() || !body->contains("scopes") || !body->at("scopes").is_array() ||
        body->at("scopes").empty() || textField(*body, "expiresAt").empty()) {
      return securityRefusal(400, "name, scopes and expiresAt are required");
    }
    const std::string key = freshKey();
    const std::string id = "key-" + key.substr(4, 12);
    const Json& stored = store.create(kKeysCollection, Json{{"id", id},
                                                            {"keyId", id},
                                                            {"prefix", key.substr(0, 8)},
                                                            {"name", body->at("name")},
                                                            {"scopes", body->at("scopes")},
                                                            {"expiresAt", body->at("expiresAt")},
                                                            {"status", "active"},
                                                            {"lastUsedAt", nullptr}});
    // The full key goes out beside the stored record, not inside it, so listing the keys later
    // cannot return it.
    return securityReply(201, Json{{"key", key}, {"apiKey", stored}});
  });
  rest.onPrefix("DELETE", std::string(kKeysPath) + "/", [&store, signedIn](const test::FakeRequest& request) {
    if (!signedIn(request)) return securityRefusal(401, "Unauthorized");
    // The extra one skips the slash after the base path: "/go-api/api-keys/key-1" gives "key-1".
    const std::string id = request.path.substr(kKeysPath.size() + 1);
    // Revoking changes the record instead of removing it, so the key still shows up in the list
    // with its new status.
    if (!store.update(kKeysCollection, id, Json{{"status", "revoked"}, {"revokedAt", nowText()}})) {
      return securityRefusal(404, "API key not found");
    }
    return test::FakeResponse{.status = 204};
  });
}

void serveMcpServers(test::FakeBackend& rest, SeedStore& store, SeedRoutes::Authorizer signedIn) {
  // Shared ownership keeps the map alive after this function returns, for as long as a handler
  // holding it exists. The create, update and delete handlers all work on this one map.
  auto secrets = std::make_shared<SecretValues>();
  rest.on("GET", std::string(kServersPath), [&store, signedIn](const test::FakeRequest& request) {
    if (!signedIn(request)) return securityRefusal(401, "Unauthorized");
    const auto scope = request.queryParams.find("scope");
    // A request without a scope lists the user's own servers.
    const std::string wanted = scope == request.queryParams.end() ? "user" : scope->second;
    Json servers = Json::array();
    for (const Json* server : store.select(kServersCollection, {{"scope", wanted}})) servers.push_back(*server);
    return securityReply(200, Json{{"mcpServers", servers}});
  });
  rest.on("POST", std::string(kServersPath), [&store, signedIn, secrets](const test::FakeRequest& request) {
    if (!signedIn(request)) return securityRefusal(401, "Unauthorized");
    const std::optional<Json> body = bodyObject(request);
    const std::string scope = body ? textField(*body, "scope") : "";
    // A missing or non-string scope has become an empty string by now, so it is refused along with
    // unknown scopes.
    if (!body || textField(*body, "name").empty() || textField(*body, "transport").empty() ||
        (scope != "user" && scope != "company")) {
      return securityRefusal(400, "name, transport and a scope of user or company are required");
    }
    Json record = serverFields(*body);
    record["scope"] = scope;
    // The secrets are filed under the record's id, so the record has to be created before they can
    // be kept. The names then follow in a second write.
    const std::string id = store.create(kServersCollection, record).at("id").get<std::string>();
    auto& kept = (*secrets)[id];
    Json changes{{"secretEnvKeys", keepSecrets(*body, "secretEnv", kept["env"])},
                 {"secretHeaderKeys", keepSecrets(*body, "secretHeaders", kept["headers"])}};
    (void)store.update(kServersCollection, id, changes);
    // Looked up again so that the reply includes the secret names written by the update.
    return securityReply(201, Json{{"mcpServer", *store.find(kServersCollection, id)}});
  });
  // Nothing is contacted; the start of the URL alone decides the result. A failed test still
  // answers 200, and the "success" field tells the two apart.
  rest.on("POST", std::string(kServersPath) + "/test", [signedIn](const test::FakeRequest& request) {
    if (!signedIn(request)) return securityRefusal(401, "Unauthorized");
    const std::optional<Json> body = bodyObject(request);
    const std::string url = body ? textField(*body, "url") : "";
    if (url.starts_with("https://")) {
      return securityReply(200, Json{{"success", true}, {"tools", Json::array({"read_file", "search_docs"})}});
    }
    return securityReply(200, Json{{"success", false}, {"error", "Connection refused"}});
  });
  rest.onPrefix("PUT", std::string(kServersPath) + "/", [&store, signedIn, secrets](const test::FakeRequest& request) {
    if (!signedIn(request)) return securityRefusal(401, "Unauthorized");
    const std::string id = request.path.substr(kServersPath.size() + 1);
    const std::optional<Json> body = bodyObject(request);
    if (!body) return securityRefusal(400, "a JSON object is required");
    // Checked before anything changes, so an unknown id leaves no entry in the secrets map and the
    // lookup for the reply has a record to find.
    if (store.find(kServersCollection, id) == nullptr) return securityRefusal(404, "MCP server not found");
    Json changes = serverFields(*body);
    const auto updateSecrets = body->find("updateSecrets");
    // Only a boolean true counts, not the string "true". Otherwise the stored secrets and their
    // names stay as they are.
    if (updateSecrets != body->end() && updateSecrets->is_boolean() && updateSecrets->get<bool>()) {
      auto& kept = (*secrets)[id];
      // Both maps are replaced as a whole, not merged. An update that sends only "secretEnv"
      // therefore empties the kept headers and their name list.
      changes["secretEnvKeys"] = keepSecrets(*body, "secretEnv", kept["env"]);
      changes["secretHeaderKeys"] = keepSecrets(*body, "secretHeaders", kept["headers"]);
    }
    (void)store.update(kServersCollection, id, changes);
    return securityReply(200, Json{{"mcpServer", *store.find(kServersCollection, id)}});
  });
  rest.onPrefix("DELETE", std::string(kServersPath) + "/",
                [&store, signedIn, secrets](const test::FakeRequest& request) {
                  if (!signedIn(request)) return securityRefusal(401, "Unauthorized");
                  const std::string id = request.path.substr(kServersPath.size() + 1);
                  if (!store.remove(kServersCollection, id)) return securityRefusal(404, "MCP server not found");
                  // Drops the values together with the record, so they do not outlive the server
                  // they belong to.
                  secrets->erase(id);
                  return test::FakeResponse{.status = 204};
                });
}

}  // namespace

void serveAccountSecurity(test::FakeBackend& rest, SeedStore& store, SeedRoutes::Authorizer signedIn) {
  serveApiKeys(rest, store, signedIn);
  serveMcpServers(rest, store, signedIn);
}

}  // namespace tessarel::devbackend
