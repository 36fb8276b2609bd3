/*
 * Checks the functions that carry an MCP server form between a stored server, its input fields and
 * the requests sent for it. They work on plain values, so no container or backend is involved. The
 * path runs from mcpFormInputOf, which fills the form, through the problem checks to the create,
 * update or test request. Tests take a valid input from remote or local and alter the fields they
 * are about.
 */
#include "app/services/providers/mcp_server_form.h"

#include <gtest/gtest.h>

namespace tessarel::mcp_server_form_test {
namespace {

// The blanks around name and URL are deliberate: the create test expects both to be trimmed in the
// request.
McpServerFormInput remote() {
  McpServerFormInput input;
  input.name = " Docs ";
  input.transport = "http";
  input.url = " https://docs.example.com/mcp ";
  return input;
}

// The transport is left at its default, which the create test expects to be sent as "stdio". The
// double blank in the arguments must not produce an empty argument.
McpServerFormInput local() {
  McpServerFormInput input;
  input.name = "Files";
  input.command = " /usr/local/bin/mcp-server ";
  input.arguments = " --port  8080 --verbose ";
  return input;
}

// Quotation marks are ordinary characters that stay in the words, so say "two words" gives three
// arguments. Text of white space alone gives an empty list, not one empty argument.
TEST(McpServerFormTest, ArgumentsSplitAtEveryRunOfWhiteSpaceWithoutQuoting) {
  EXPECT_EQ(parseMcpArguments(" --port  8080 --verbose "), (std::vector<std::string>{"--port", "8080", "--verbose"}));
  EXPECT_EQ(parseMcpArguments("say \"two words\""), (std::vector<std::string>{"say", "\"two", "words\""}));
  EXPECT_TRUE(parseMcpArguments(" \t ").empty());
}

TEST(McpServerFormTest, TheFirstFailingCheckOfASaveWins) {
  struct Case {
    const char* label;
    McpServerFormInput input;
    const char* message;
  };
  McpServerFormInput blankName = remote();
  blankName.name = "  ";
  McpServerFormInput noUrl = remote();
  noUrl.url = " ";
  McpServerFormInput noCommand = local();
  noCommand.command = "";
  // This input has two faults, one in the environment and one in the headers. Only the first may
  // be reported, which fixes the order of the checks; the valid "A=1" shows that the message names
  // the offending entry.
  McpServerFormInput badEnv = remote();
  badEnv.env = {"A=1", "TIMEOUT"};
  badEnv.headers = {"NOPE"};
  // A stdio server has no use for headers, but they are still checked, so an entry left from
  // another transport blocks the save.
  McpServerFormInput hiddenHeader = local();
  hiddenHeader.headers = {"X-Team"};
  // The check asks only for an equals sign, so an empty key passes here; the test request later
  // drops such an entry.
  McpServerFormInput equalsFirst = remote();
  equalsFirst.headers = {"=x"};
  const Case cases[] = {
      {"blank name", blankName, "Please enter a name for this server."},
      {"remote without URL", noUrl, "Please enter a URL for this server."},
      {"stdio without command", noCommand, "Please enter the command to launch this server."},
      {"environment before headers", badEnv, "Entries must be in KEY=VALUE format: \"TIMEOUT\" is invalid."},
      {"a header hidden by stdio", hiddenHeader, "Entries must be in KEY=VALUE format: \"X-Team\" is invalid."},
      {"a header beginning with =", equalsFirst, ""},
      {"stdio", local(), ""},
  };
  // An empty expected message stands for no problem at all.
  for (const Case& c : cases) EXPECT_EQ(mcpServerFormProblem(c.input).value_or(""), c.message) << c.label;
}

// The whole JSON is compared, so a field that does not belong to the transport fails the test as
// surely as a missing one. Arguments are the exception to the split: they are sent for http as
// well.
TEST(McpServerFormTest, ACreateSendsOnlyWhatItsTransportTakesAndLeavesEmptySecretsOut) {
  const CreateMcpServerRequest stdio = mcpCreateRequest(local(), "user");
  EXPECT_EQ(stdio.toJson(), Json::parse(R"({"name":"Files","transport":"stdio","enabled":true,"scope":"user",
      "command":"/usr/local/bin/mcp-server","args":["--port","8080","--verbose"]})"));
  McpServerFormInput withSecrets = remote();
  withSecrets.arguments = "--left-over";
  // Keys are trimmed before they are compared, so both Authorization entries meet and the later
  // value wins. The blank key is skipped.
  withSecrets.secretHeaders = {{" Authorization ", " tok-XYZ "}, {"  ", "skipped"}, {"Authorization", "later"}};
  // Its one key is blank, so nothing remains and secretEnv is left out of the request altogether.
  withSecrets.secretEnv = {{"", "blank key"}};
  const CreateMcpServerRequest http = mcpCreateRequest(withSecrets, "company");
  EXPECT_EQ(http.toJson(), Json::parse(R"({"name":"Docs","transport":"http","enabled":true,"scope":"company",
      "args":["--left-over"],"url":"https://docs.example.com/mcp","secretHeaders":{"Authorization":"later"}})"));
}

// Without replaceSecrets the typed token is not sent and updateSecrets is false. With it both maps
// go out, and the untouched secretEnv is sent as an empty object. Secret values keep their blanks,
// unlike keys.
TEST(McpServerFormTest, AnUpdateReplacesSecretsOnlyWhenAskedAndThenSendsBothMapsEvenEmpty) {
  McpServerFormInput edit = remote();
  edit.secretHeaders = {{"Authorization", " tok-XYZ "}};
  const Json kept = mcpUpdateRequest(edit).toJson();
  EXPECT_FALSE(kept.contains("secretEnv"));
  EXPECT_FALSE(kept.contains("secretHeaders"));
  EXPECT_EQ(kept.at("updateSecrets"), false);
  EXPECT_FALSE(kept.contains("command"));
  edit.replaceSecrets = true;
  const Json replaced = mcpUpdateRequest(edit).toJson();
  EXPECT_EQ(replaced.at("secretEnv"), Json::object());
  EXPECT_EQ(replaced.at("secretHeaders"), Json::parse(R"({"Authorization":" tok-XYZ "})"));
  EXPECT_EQ(replaced.at("updateSecrets"), true);
  EXPECT_FALSE(mcpUpdateRequest(local()).toJson().contains("url"));
}

// The later X-Team value replaces the earlier one, and "=x" has no name to send. Server name and
// secret environment do not appear in the request.
TEST(McpServerFormTest, ATestNeedsAURLAndLeavesHeadersWithoutANameOut) {
  McpServerFormInput input = remote();
  input.headers = {"X-Team=estimating", "=x", "X-Team=pricing"};
  input.secretEnv = {{"TOKEN", "not sent"}};
  EXPECT_EQ(mcpTestRequest(input).toJson(), Json::parse(R"({"transport":"http","url":"https://docs.example.com/mcp",
      "headers":{"X-Team":"pricing"}})"));
  input.url = "  ";
  EXPECT_EQ(mcpServerTestProblem(input).value_or(""), "Please enter a URL before testing.");
}

// The server gives only the keys of its secrets, so each pair starts with an empty value. As
// replaceSecrets starts false, an update made from this form leaves those empty values out.
TEST(McpServerFormTest, AnEditStartsFromTheServersValuesWithEmptySecretPairs) {
  McpServer server;
  server.name = "Files";
  server.transport = "stdio";
  server.enabled = false;
  server.command = "/bin/files";
  server.args = std::vector<std::string>{"--root", "/srv"};
  server.secretEnvKeys = std::vector<std::string>{"TOKEN"};
  const McpServerFormInput input = mcpFormInputOf(server);
  EXPECT_EQ(input.arguments, "--root /srv");
  EXPECT_FALSE(input.enabled);
  EXPECT_EQ(input.secretEnv, (std::vector<std::pair<std::string, std::string>>{{"TOKEN", ""}}));
  EXPECT_FALSE(input.replaceSecrets);
  EXPECT_EQ(mcpCommandPreview(server), "/bin/files --root /srv");
  // Without arguments the preview is the bare command, with no blank at its end.
  server.args.reset();
  EXPECT_EQ(mcpCommandPreview(server), "/bin/files");
}

}  // namespace
}  // namespace tessarel::mcp_server_form_test
