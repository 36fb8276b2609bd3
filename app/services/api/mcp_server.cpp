#include "app/services/api/mcp_server.h"

#include "app/services/api/api_wire_readers.h"

namespace tessarel {
std::string McpTransport::label(std::string_view transport) {
  if (transport == sse) return "SSE";
  if (transport == http) return "HTTP";
  if (transport == streamableHttp) return "Streamable HTTP";
  return std::string(transport);
}

bool McpTransport::isRemote(std::string_view transport) { return transport != stdio; }

McpServer McpServer::fromJson(const Json& object) {
  expectObject(object, "McpServer");
  (void)readString(object, "scope");
  (void)requireStrictDate(object, "createdAt");
  return McpServer{
      .id = requireString(object, "id"),
      .name = requireString(object, "name"),
      .transport = requireString(object, "transport"),
      .enabled = readBool(object, "enabled").value_or(false),
      .updatedAt = requireStrictDate(object, "updatedAt"),
      .command = readString(object, "command"),
      .args = readStringEntries(object, "args"),
      .env = readStringEntries(object, "env"),
      .url = readString(object, "url"),
      .headers = readStringEntries(object, "headers"),
      .toolAllowlist = readStringEntries(object, "toolAllowlist"),
      .secretEnvKeys = readStringEntries(object, "secretEnvKeys"),
      .secretHeaderKeys = readStringEntries(object, "secretHeaderKeys"),
  };
}

}  // namespace tessarel
