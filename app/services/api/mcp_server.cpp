/*
 * Decodes an MCP server's record from JSON and gives its transport a label for display. One
 * constexpr table pairs each key with its member, its reader and whether it is required, and
 * fromJson applies that table to a fresh McpServer. A further key that is read the same way needs
 * an entry in the table and no change to fromJson.
 */
#include "app/services/api/mcp_server.h"

#include "shared/src/models/record_fields.h"

namespace tessarel {

namespace {

// "scope" and "createdAt" are checked, not kept.
constexpr auto kFields = recordFields(
    checked("scope", text), checked("createdAt", nonEmptyDate).required(),
    field("id", &McpServer::id, text, {.required = true}), field("name", &McpServer::name, text, {.required = true}),
    field("transport", &McpServer::transport, text, {.required = true}), field("enabled", &McpServer::enabled, flag),
    field("updatedAt", &McpServer::updatedAt, nonEmptyDate, {.required = true}),
    field("command", &McpServer::command, text), field("args", &McpServer::args, textEntries),
    field("env", &McpServer::env, textEntries), field("url", &McpServer::url, text),
    field("headers", &McpServer::headers, textEntries), field("toolAllowlist", &McpServer::toolAllowlist, textEntries),
    field("secretEnvKeys", &McpServer::secretEnvKeys, textEntries),
    field("secretHeaderKeys", &McpServer::secretHeaderKeys, textEntries));

}  // namespace

std::string McpTransport::label(std::string_view transport) {
  if (transport == sse) return "SSE";
  if (transport == http) return "HTTP";
  if (transport == streamableHttp) return "Streamable HTTP";
  // A transport unknown here is shown under its own name and not refused.
  return std::string(transport);
}

// Everything but stdio counts as remote, a transport unknown to label included.
bool McpTransport::isRemote(std::string_view transport) { return transport != stdio; }

McpServer McpServer::fromJson(const Json& object) {
  McpServer server;
  readFields<kFields>(server, expectObject(object, "McpServer"));
  return server;
}

}  // namespace tessarel
