/*
 * Converts between a stored tool server, the editable form input and the request bodies, without
 * any I/O or state of its own. An existing server is expanded into form input; on a save or test
 * the input is checked first and then built into a request. The builders do not repeat the checks,
 * so callers run the matching check beforehand. Trimming happens while building, which leaves the
 * input as typed.
 */
#include "app/services/providers/mcp_server_form.h"

#include "shared/src/utils/trim_text.h"

namespace tessarel {

namespace {

bool isMcpBlank(std::string_view text) { return trimUnicodeSpace(text).empty(); }

std::string mcpTrimmed(std::string_view text) { return std::string(trimUnicodeSpace(text)); }

}  // namespace

McpServerFormInput mcpFormInputOf(const McpServer& server) {
  McpServerFormInput input;
  input.name = server.name;
  input.transport = server.transport;
  input.enabled = server.enabled;
  input.command = server.command.value_or("");
  for (const std::string& argument : server.args.value_or(std::vector<std::string>{})) {
    // The separator is added only once there is text before it, so the result has no leading
    // space.
    input.arguments += (input.arguments.empty() ? "" : " ") + argument;
  }
  input.url = server.url.value_or("");
  input.env = server.env.value_or(std::vector<std::string>{});
  input.headers = server.headers.value_or(std::vector<std::string>{});
  input.toolAllowlist = server.toolAllowlist.value_or(std::vector<std::string>{});
  // Only the names of stored secrets are available here, so each pair starts with an empty value
  // for the user to fill in.
  for (const std::string& key : server.secretEnvKeys.value_or(std::vector<std::string>{})) {
    input.secretEnv.emplace_back(key, "");
  }
  for (const std::string& key : server.secretHeaderKeys.value_or(std::vector<std::string>{})) {
    input.secretHeaders.emplace_back(key, "");
  }
  return input;
}

// Collects characters into a word and closes it at white space; empty words are dropped, so " -y
// pkg " gives "-y" and "pkg". Quote characters are kept as ordinary text.
std::vector<std::string> parseMcpArguments(std::string_view text) {
  std::vector<std::string> arguments;
  std::string word;
  for (const char c : text) {
    // The white space of a regular expression's \s in ASCII.
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
      if (!word.empty()) arguments.push_back(std::move(word));
      // A moved-from string has an unspecified value, so it is cleared before the next word
      // starts.
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) arguments.push_back(std::move(word));
  return arguments;
}

// Values are not trimmed, since blanks may belong to a secret. The pairs " TOKEN" with "a" and
// then "TOKEN" with "b" share one trimmed key and leave "b".
McpSecretMap buildMcpSecretMap(const std::vector<std::pair<std::string, std::string>>& pairs) {
  McpSecretMap secrets;
  for (const auto& [key, value] : pairs) {
    if (isMcpBlank(key)) continue;
    secrets[mcpTrimmed(key)] = value;
  }
  return secrets;
}

std::optional<std::string> mcpServerFormProblem(const McpServerFormInput& input) {
  if (isMcpBlank(input.name)) return "Please enter a name for this server.";
  if (McpTransport::isRemote(input.transport)) {
    if (isMcpBlank(input.url)) return "Please enter a URL for this server.";
  } else if (isMcpBlank(input.command)) {
    return "Please enter the command to launch this server.";
  }
  // Iterates over pointers so that neither list is copied. Only the presence of "=" is tested:
  // "A=B=C" passes, while "A" is reported with its text.
  for (const std::vector<std::string>* entries : {&input.env, &input.headers}) {
    for (const std::string& entry : *entries) {
      if (entry.find('=') == std::string::npos) {
        return "Entries must be in KEY=VALUE format: \"" + entry + "\" is invalid.";
      }
    }
  }
  return std::nullopt;
}

// Looks at the URL alone, because the test request carries no command, name or environment.
std::optional<std::string> mcpServerTestProblem(const McpServerFormInput& input) {
  if (isMcpBlank(input.url)) return "Please enter a URL before testing.";
  return std::nullopt;
}

// The transport decides only between command and URL. Arguments, environment, headers and
// allowlist are passed on for both kinds, even if they were filled in before the transport was
// switched.
CreateMcpServerRequest mcpCreateRequest(const McpServerFormInput& input, std::string scope) {
  const bool remote = McpTransport::isRemote(input.transport);
  CreateMcpServerRequest request;
  request.name = mcpTrimmed(input.name);
  request.transport = input.transport;
  request.enabled = input.enabled;
  request.scope = std::move(scope);
  if (!remote) request.command = mcpTrimmed(input.command);
  request.args = parseMcpArguments(input.arguments);
  request.env = input.env;
  if (remote) request.url = mcpTrimmed(input.url);
  request.headers = input.headers;
  request.toolAllowlist = input.toolAllowlist;
  McpSecretMap secretEnv = buildMcpSecretMap(input.secretEnv);
  McpSecretMap secretHeaders = buildMcpSecretMap(input.secretHeaders);
  if (!secretEnv.empty()) request.secretEnv = std::move(secretEnv);
  if (!secretHeaders.empty()) request.secretHeaders = std::move(secretHeaders);
  return request;
}

// Without replaceSecrets both secret maps stay unset. With it they are assigned even when empty,
// unlike in a create, so replacing with no pairs is still expressed in the request.
UpdateMcpServerRequest mcpUpdateRequest(const McpServerFormInput& input) {
  const bool remote = McpTransport::isRemote(input.transport);
  UpdateMcpServerRequest request;
  request.name = mcpTrimmed(input.name);
  request.transport = input.transport;
  if (!remote) request.command = mcpTrimmed(input.command);
  if (remote) request.url = mcpTrimmed(input.url);
  request.enabled = input.enabled;
  request.args = parseMcpArguments(input.arguments);
  request.env = input.env;
  request.headers = input.headers;
  request.toolAllowlist = input.toolAllowlist;
  if (input.replaceSecrets) {
    request.secretEnv = buildMcpSecretMap(input.secretEnv);
    request.secretHeaders = buildMcpSecretMap(input.secretHeaders);
  }
  request.updateSecrets = input.replaceSecrets;
  return request;
}

TestMcpServerRequest mcpTestRequest(const McpServerFormInput& input) {
  TestMcpServerRequest request;
  request.transport = input.transport;
  request.url = mcpTrimmed(input.url);
  // Plain headers are turned from their KEY=VALUE entries into a map here, whereas create and
  // update pass the entries on as they are.
  McpSecretMap headers = TestMcpServerRequest::headersFromEntries(input.headers);
  McpSecretMap secretHeaders = buildMcpSecretMap(input.secretHeaders);
  if (!headers.empty()) request.headers = std::move(headers);
  if (!secretHeaders.empty()) request.secretHeaders = std::move(secretHeaders);
  return request;
}

// The command "npx" with the arguments "-y" and "pkg" reads "npx -y pkg". Nothing is quoted, so
// this is text for display, not for a shell.
std::string mcpCommandPreview(const McpServer& server) {
  std::string preview = server.command.value_or("");
  for (const std::string& argument : server.args.value_or(std::vector<std::string>{})) preview += " " + argument;
  return preview;
}

}  // namespace tessarel
