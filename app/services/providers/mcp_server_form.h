#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/services/api/mcp_server.h"
#include "app/services/api/mcp_server_request.h"

namespace tessarel {

// What the server form holds when it is saved or tested, as typed. The secret values are here only on their way
// into a request; nothing keeps or prints this record.
struct McpServerFormInput {
  std::string name;
  std::string transport{McpTransport::stdio};
  bool enabled = true;
  std::string command;
  // Words separated by white space, no quoting.
  std::string arguments;
  std::string url;
  // KEY=VALUE entries.
  std::vector<std::string> env;
  std::vector<std::string> headers;
  std::vector<std::string> toolAllowlist;
  // Key and value as typed.
  std::vector<std::pair<std::string, std::string>> secretEnv;
  std::vector<std::pair<std::string, std::string>> secretHeaders;
  // Editing only: whether the stored secrets are replaced.
  bool replaceSecrets = false;
};

// The form of an existing server: its values, one empty secret pair per stored secret name, replace secrets off.
[[nodiscard]] McpServerFormInput mcpFormInputOf(const McpServer& server);

// The argument text trimmed and split at every run of white space.
[[nodiscard]] std::vector<std::string> parseMcpArguments(std::string_view text);
// The pairs with a key that is not blank once trimmed: the trimmed key to the value as typed, a later key winning.
[[nodiscard]] McpSecretMap buildMcpSecretMap(const std::vector<std::pair<std::string, std::string>>& pairs);

// The first failing check of a save: the name, then the URL (remote) or the command (stdio), then every
// environment entry and every header entry, whatever the transport, for a "=". None when the form may be saved.
[[nodiscard]] std::optional<std::string> mcpServerFormProblem(const McpServerFormInput& input);
// "Please enter a URL before testing." for a blank URL, else none.
[[nodiscard]] std::optional<std::string> mcpServerTestProblem(const McpServerFormInput& input);

// The bodies of a create in `scope`, an update and a test. A remote server sends no command and a local one no URL;
// a create leaves empty secret maps out; an update sends both maps and "updateSecrets" only with replaceSecrets.
[[nodiscard]] CreateMcpServerRequest mcpCreateRequest(const McpServerFormInput& input, std::string scope);
[[nodiscard]] UpdateMcpServerRequest mcpUpdateRequest(const McpServerFormInput& input);
[[nodiscard]] TestMcpServerRequest mcpTestRequest(const McpServerFormInput& input);

// The command followed by the arguments, all joined by single spaces.
[[nodiscard]] std::string mcpCommandPreview(const McpServer& server);

}  // namespace tessarel
