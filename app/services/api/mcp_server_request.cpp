/*
 * Turns the create, update and test requests into JSON bodies and reads the outcome of a test
 * back. For each record a constexpr table pairs JSON keys with members and says when a key is
 * written; toJson and fromJson only run the shared writeFields or readFields over that table. A
 * new member therefore reaches the backend only once it has an entry in the right table.
 */
#include "app/services/api/mcp_server_request.h"

#include "platform/json/json_rules.h"

namespace tessarel {
namespace {

// Secrets as the JSON object of their names and values; only ever written, to the backend.
struct SecretMapRule {
  using Type = McpSecretMap;
  // The map converts directly to an object, so a map holding TOKEN with value abc becomes
  // {"TOKEN": "abc"}. The second parameter is part of the rule's call shape and is not used.
  [[nodiscard]] Json put(const McpSecretMap& secrets, std::string_view) const { return Json(secrets); }
};
constexpr SecretMapRule kSecrets{};

// A new server has no stored secrets to clear, so an empty secret map says nothing and its key is
// left out, unlike in the update table.
constexpr auto kCreateRequestFields = recordFields(
    field("name", &CreateMcpServerRequest::name, text), field("transport", &CreateMcpServerRequest::transport, text),
    field("enabled", &CreateMcpServerRequest::enabled, flag), field("scope", &CreateMcpServerRequest::scope, text),
    field("command", &CreateMcpServerRequest::command, text), field("args", &CreateMcpServerRequest::args, textEntries),
    field("env", &CreateMcpServerRequest::env, textEntries), field("url", &CreateMcpServerRequest::url, text),
    field("headers", &CreateMcpServerRequest::headers, textEntries),
    field("toolAllowlist", &CreateMcpServerRequest::toolAllowlist, textEntries),
    field("secretEnv", &CreateMcpServerRequest::secretEnv, kSecrets, {.write = Write::whenNotEmpty}),
    field("secretHeaders", &CreateMcpServerRequest::secretHeaders, kSecrets, {.write = Write::whenNotEmpty}));

// An empty secret map is sent as {} on purpose: it clears the stored secrets when they are replaced.
constexpr auto kUpdateFields = recordFields(
    field("name", &UpdateMcpServerRequest::name, text), field("transport", &UpdateMcpServerRequest::transport, text),
    field("command", &UpdateMcpServerRequest::command, text), field("url", &UpdateMcpServerRequest::url, text),
    field("enabled", &UpdateMcpServerRequest::enabled, flag),
    field("args", &UpdateMcpServerRequest::args, textEntries, {.write = Write::always}),
    field("env", &UpdateMcpServerRequest::env, textEntries, {.write = Write::always}),
    field("headers", &UpdateMcpServerRequest::headers, textEntries, {.write = Write::always}),
    field("toolAllowlist", &UpdateMcpServerRequest::toolAllowlist, textEntries, {.write = Write::always}),
    field("secretEnv", &UpdateMcpServerRequest::secretEnv, kSecrets),
    field("secretHeaders", &UpdateMcpServerRequest::secretHeaders, kSecrets),
    field("updateSecrets", &UpdateMcpServerRequest::updateSecrets, flag));

// Both header members are maps here, while create and update send plain headers as a list of
// KEY=VALUE texts. Plain entries have to go through headersFromEntries before they fit this
// request.
constexpr auto kTestFields = recordFields(
    field("transport", &TestMcpServerRequest::transport, text), field("url", &TestMcpServerRequest::url, text),
    field("headers", &TestMcpServerRequest::headers, kSecrets, {.write = Write::whenNotEmpty}),
    field("secretHeaders", &TestMcpServerRequest::secretHeaders, kSecrets, {.write = Write::whenNotEmpty}));

// "error" has no default, so it stays none when the reply has no such text.
constexpr auto kResultFields = recordFields(field("success", &TestMcpServerResult::success, flag),
                                            field("tools", &TestMcpServerResult::tools, textEntries),
                                            field("error", &TestMcpServerResult::error, text));

}  // namespace

Json CreateMcpServerRequest::toJson() const { return writeFields<kCreateRequestFields>(*this); }

Json UpdateMcpServerRequest::toJson() const { return writeFields<kUpdateFields>(*this); }

McpSecretMap TestMcpServerRequest::headersFromEntries(const std::vector<std::string>& entries) {
  McpSecretMap headers;
  for (const std::string& entry : entries) {
    // Only the first "=" splits, so values may contain more of them: "X-Key=a=b" gives the name
    // "X-Key" and the value "a=b". Nothing is trimmed, and names differing in case stay separate
    // entries.
    const std::size_t equals = entry.find('=');
    // This has to precede the split: with npos, equals + 1 wraps to 0 and the whole entry would be
    // stored as both name and value. Position 0 would give an empty name. "X-Key=" passes and
    // keeps an empty value.
    if (equals == std::string::npos || equals == 0) continue;
    // Assignment through the index overwrites, which is what lets a later duplicate win; insert or
    // emplace would keep the first.
    headers[entry.substr(0, equals)] = entry.substr(equals + 1);
  }
  return headers;
}

Json TestMcpServerRequest::toJson() const { return writeFields<kTestFields>(*this); }

TestMcpServerResult TestMcpServerResult::fromJson(const Json& object) {
  TestMcpServerResult result;
  // A reply that is no object is rejected before any field is read.
  readFields<kResultFields>(result, expectObject(object, "TestMcpServerResult"));
  return result;
}

}  // namespace tessarel
