#include "app/services/api/mcp_server_request.h"

#include "app/services/api/api_wire_readers.h"
#include "shared/src/utils/json_writer.h"

namespace tessarel {
namespace {

void putIfNotEmpty(Json& object, const char* key, const std::vector<std::string>& list) {
  if (!list.empty()) object[key] = list;
}

void putIfNotEmpty(Json& object, const char* key, const std::optional<McpSecretMap>& map) {
  if (map && !map->empty()) object[key] = *map;
}

}  // namespace

Json CreateMcpServerRequest::toJson() const {
  Json object = {{"name", name}, {"transport", transport}, {"enabled", enabled}, {"scope", scope}};
  putIfSet(object, "command", command);
  putIfNotEmpty(object, "args", args);
  putIfNotEmpty(object, "env", env);
  putIfSet(object, "url", url);
  putIfNotEmpty(object, "headers", headers);
  putIfNotEmpty(object, "toolAllowlist", toolAllowlist);
  putIfNotEmpty(object, "secretEnv", secretEnv);
  putIfNotEmpty(object, "secretHeaders", secretHeaders);
  return object;
}

Json UpdateMcpServerRequest::toJson() const {
  Json object = {{"name", name}, {"transport", transport}};
  putIfSet(object, "command", command);
  putIfSet(object, "url", url);
  object["enabled"] = enabled;
  object["args"] = args;
  object["env"] = env;
  object["headers"] = headers;
  object["toolAllowlist"] = toolAllowlist;
  // An empty map is sent as {} on purpose: it clears the stored secrets when they are replaced.
  if (secretEnv) object["secretEnv"] = Json(*secretEnv);
  if (secretHeaders) object["secretHeaders"] = Json(*secretHeaders);
  object["updateSecrets"] = updateSecrets;
  return object;
}

McpSecretMap TestMcpServerRequest::headersFromEntries(const std::vector<std::string>& entries) {
  McpSecretMap headers;
  for (const std::string& entry : entries) {
    const std::size_t equals = entry.find('=');
    if (equals == std::string::npos || equals == 0) continue;
    headers[entry.substr(0, equals)] = entry.substr(equals + 1);
  }
  return headers;
}

Json TestMcpServerRequest::toJson() const {
  Json object = {{"transport", transport}, {"url", url}};
  putIfNotEmpty(object, "headers", headers);
  putIfNotEmpty(object, "secretHeaders", secretHeaders);
  return object;
}

TestMcpServerResult TestMcpServerResult::fromJson(const Json& object) {
  expectObject(object, "TestMcpServerResult");
  return TestMcpServerResult{readBool(object, "success").value_or(false),
                             readStringEntries(object, "tools").value_or(std::vector<std::string>{}),
                             readString(object, "error")};
}

}  // namespace tessarel
