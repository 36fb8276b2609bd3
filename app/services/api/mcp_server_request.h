#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/json_reader.h"

namespace tessarel {

// Secret environment variables or headers, name to value. They travel only to the backend, which answers with
// their names alone; nothing here logs or prints them.
using McpSecretMap = std::map<std::string, std::string>;

struct CreateMcpServerRequest {
  // "name", "transport", "enabled", "scope"; then "command", "args", "env", "url", "headers", "toolAllowlist",
  // "secretEnv", "secretHeaders", each only when set and, for lists and maps, not empty.
  [[nodiscard]] Json toJson() const;

  std::string name;
  std::string transport;
  bool enabled = false;
  // "user" or "company".
  std::string scope;
  std::optional<std::string> command;
  std::vector<std::string> args;
  std::vector<std::string> env;
  std::vector<std::string> headers;
  std::vector<std::string> toolAllowlist;
  std::optional<std::string> url;
  std::optional<McpSecretMap> secretEnv;
  std::optional<McpSecretMap> secretHeaders;
};

struct UpdateMcpServerRequest {
  // "name", "transport", then "command" and "url" when set, then always "enabled" and the four lists (empty ones
  // as []), then the secret maps whenever set (also when empty), then always "updateSecrets".
  [[nodiscard]] Json toJson() const;

  std::string name;
  std::string transport;
  std::optional<std::string> command;
  std::optional<std::string> url;
  bool enabled = false;
  std::vector<std::string> args;
  std::vector<std::string> env;
  std::vector<std::string> headers;
  std::vector<std::string> toolAllowlist;
  std::optional<McpSecretMap> secretEnv;
  std::optional<McpSecretMap> secretHeaders;
  // Whether the stored secrets are replaced by the maps sent.
  bool updateSecrets = false;
};

struct TestMcpServerRequest {
  // Plain KEY=VALUE header entries as the header map of a test: each split at its first "="; entries without "="
  // or starting with it are skipped, and a later entry of the same name wins.
  [[nodiscard]] static McpSecretMap headersFromEntries(const std::vector<std::string>& entries);

  // "transport" and "url", then "headers" and "secretHeaders" when set and not empty.
  [[nodiscard]] Json toJson() const;

  std::string transport;
  std::string url;
  std::optional<McpSecretMap> headers;
  std::optional<McpSecretMap> secretHeaders;
};

// What a test of a server found. An ApiError from the test call means only that the request itself failed.
struct TestMcpServerResult {
  // "success" defaults to false, "tools" to [] (non-text entries skipped); JsonTypeError for a wrong type.
  [[nodiscard]] static TestMcpServerResult fromJson(const Json& object);

  bool success = false;
  std::vector<std::string> tools;
  std::optional<std::string> error;

  bool operator==(const TestMcpServerResult&) const = default;
};

}  // namespace tessarel
