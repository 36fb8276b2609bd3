#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/json_reader.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

// How the backend reaches a tool server. A local ("stdio") server is started from a command; every other
// transport, unknown ones included, is remote and reached at a URL.
struct McpTransport {
  static constexpr std::string_view stdio = "stdio";
  static constexpr std::string_view sse = "sse";
  static constexpr std::string_view http = "http";
  static constexpr std::string_view streamableHttp = "streamable_http";
  static constexpr std::array<std::string_view, 4> values{stdio, sse, http, streamableHttp};

  // "stdio", "SSE", "HTTP", "Streamable HTTP"; any other value as it is.
  [[nodiscard]] static std::string label(std::string_view transport);
  [[nodiscard]] static bool isRemote(std::string_view transport);
};

// A registered tool server as listed. Secret values never come back: only their names.
struct McpServer {
  // "id", "name", "transport", "createdAt" and "updatedAt" are required (dates parsed strictly); each list is none
  // when absent or null and keeps only its text entries. JsonTypeError for a missing or wrongly typed value,
  // DateFormatError for a bad date.
  [[nodiscard]] static McpServer fromJson(const Json& object);

  std::string id;
  std::string name;
  std::string transport;
  bool enabled = false;
  DateTime updatedAt = DateTime::utc(1970, 1, 1);
  std::optional<std::string> command;
  std::optional<std::vector<std::string>> args;
  // KEY=VALUE entries.
  std::optional<std::vector<std::string>> env;
  std::optional<std::string> url;
  // KEY=VALUE entries.
  std::optional<std::vector<std::string>> headers;
  // Empty allows every tool of the server.
  std::optional<std::vector<std::string>> toolAllowlist;
  std::optional<std::vector<std::string>> secretEnvKeys;
  std::optional<std::vector<std::string>> secretHeaderKeys;

  bool operator==(const McpServer&) const = default;
};

}  // namespace tessarel
