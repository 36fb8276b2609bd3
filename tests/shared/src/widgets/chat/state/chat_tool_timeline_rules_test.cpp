/*
 * Pins the rules that turn one tool call of a chat into timeline text: whether it has ended or
 * failed, its title, detail, duration label, result preview and the class of a diff line. One
 * builder fills the tool data and a second wraps it in a part with a status. The larger tests are
 * tables walked by a loop that streams the label or input, so a failing row names itself. The
 * tests share no state and can run in any order.
 */
#include "shared/src/widgets/chat/state/chat_tool_timeline_rules.h"

#include <gtest/gtest.h>

namespace tessarel::chat_tool_timeline_rules_test {
namespace {

// Omitted fields stay absent, which the rules tell apart from present but empty ones: {} leaves
// the output unset, while an error of "" is set and marks the call as failed.
ToolPartData chatToolTimelineRulesTool(std::string name, std::optional<Json> arguments = std::nullopt,
                                       std::optional<std::string> output = std::nullopt,
                                       std::optional<std::string> error = std::nullopt) {
  ToolPartData data;
  data.toolCallId = "call-1";
  data.name = std::move(name);
  data.arguments = std::move(arguments);
  data.output = std::move(output);
  data.error = std::move(error);
  return data;
}

// Status sits on the part, output and error in the tool data, so a test can combine them freely.
// The tool field is set on return, so callers may dereference it.
Part toolPart(std::optional<ToolPartState> status, ToolPartData data) {
  Part part;
  part.id = "p-1";
  part.type = PartType::tool;
  part.status = status;
  part.tool = std::move(data);
  return part;
}

// Output ends a call in its own right: the first part is still marked running yet is terminal, and
// the same part without output is not.
TEST(ChatToolTimelineRulesTest, ARunningCallThatAlreadyHasOutputHasEnded) {
  const Part running = toolPart(ToolPartState::running, chatToolTimelineRulesTool("read", std::nullopt, "done"));
  EXPECT_TRUE(isTerminalToolPart(running, *running.tool));
  const Part waiting = toolPart(ToolPartState::running, chatToolTimelineRulesTool("read"));
  EXPECT_FALSE(isTerminalToolPart(waiting, *waiting.tool));
  for (ToolPartState state : {ToolPartState::completed, ToolPartState::error, ToolPartState::blocked}) {
    const Part part = toolPart(state, chatToolTimelineRulesTool("read"));
    EXPECT_TRUE(isTerminalToolPart(part, *part.tool)) << state.toString();
  }
}

TEST(ChatToolTimelineRulesTest, OutputsThatReportFailure) {
  // A flag may be a JSON boolean or its text, so false and "false" both fail under success. Under
  // error, 0, false and an object all report a failure, because being a value matters and not
  // being true.
  const char* failing[] = {R"({"success": false})",     R"({"success": "false"})", R"({"denied": true})",
                           R"({"denied": "true"})",     R"({"error": "quota"})",   R"({"error": 0})",
                           R"({"error": {"code": 5}})", R"({"error": false})"};
  for (const char* output : failing) EXPECT_TRUE(toolOutputReportsFailure(std::string(output))) << output;
  // Null and blank errors report nothing. An array holding the word error has no such key, and
  // text that isn't JSON is ordinary output, not a failure.
  const char* passing[] = {R"({"error": ""})",
                           R"({"error": "  "})",
                           R"({"error": null})",
                           R"({"success": true})",
                           R"(["error"])",
                           "not json",
                           "",
                           R"({"denied": false})"};
  for (const char* output : passing) EXPECT_FALSE(toolOutputReportsFailure(std::string(output))) << output;
  EXPECT_FALSE(toolOutputReportsFailure(std::nullopt));
}

// Each of the three signs is enough alone. The status comes from the part, the error and output
// from the data passed beside it.
TEST(ChatToolTimelineRulesTest, ACallFailsByStatusErrorValueOrOutput) {
  EXPECT_TRUE(isFailedToolPart(toolPart(ToolPartState::error, chatToolTimelineRulesTool("read")),
                               chatToolTimelineRulesTool("read")));
  // An empty error string still fails a completed call, unlike a blank error key inside the
  // output, which reports nothing.
  EXPECT_TRUE(isFailedToolPart(toolPart(ToolPartState::completed, chatToolTimelineRulesTool("read", {}, {}, "")),
                               chatToolTimelineRulesTool("read", {}, {}, "")));
  const ToolPartData reported = chatToolTimelineRulesTool("read", {}, R"({"success": false})");
  EXPECT_TRUE(isFailedToolPart(toolPart(ToolPartState::completed, reported), reported));
  EXPECT_FALSE(isFailedToolPart(toolPart(ToolPartState::completed, chatToolTimelineRulesTool("read", {}, "ok")),
                                chatToolTimelineRulesTool("read", {}, "ok")));
}

TEST(ChatToolTimelineRulesTest, TitlesFollowTheToolAndItsState) {
  // The flags are passed in rather than worked out from the tool, in the parameter order of
  // toolTimelineTitle.
  struct Case {
    const char* label;
    ToolPartData tool;
    bool blocked;
    bool terminal;
    bool failed;
    std::string title;
  };
  // Titles keep 120 characters of an argument and add three dots, so 180 of these are cut. The
  // verb in front doesn't count towards the 120.
  const std::string longCommand(300, 'x');
  // The wording follows the flags, and blocked counts as failed, so the blocked bash row says
  // Failed although its failed flag is false. Arguments are picked by key in order, skipping
  // blanks: a file_path of one space gives way to path, and bash takes description before command.
  // Values that aren't strings are printed without quotes, so the list reads [a, b]. A delegate
  // joins agent and teammate with a dot unless they are equal; with neither it takes a name from
  // the output, else subagent.
  const Case cases[] = {
      {"blocked bash", chatToolTimelineRulesTool("bash", Json{{"command", "ls"}}), true, true, false,
       "Failed command ls"},
      {"running bash prefers the description",
       chatToolTimelineRulesTool("bash", Json{{"description", "List"}, {"command", "ls"}}), false, false, false,
       "Running List"},
      {"finished bash", chatToolTimelineRulesTool("bash", Json{{"cmd", "pwd"}}), false, true, false, "Ran pwd"},
      {"long command", chatToolTimelineRulesTool("bash", Json{{"command", longCommand}}), false, false, false,
       "Running " + std::string(120, 'x') + "..."},
      {"read", chatToolTimelineRulesTool("read", Json{{"path", "a.md"}}), false, true, false, "Read a.md"},
      {"failed read", chatToolTimelineRulesTool("read", Json{{"file_path", "a.md"}}), false, true, true,
       "Failed reading a.md"},
      {"grep with path", chatToolTimelineRulesTool("grep", Json{{"pattern", "roof"}, {"path", "src"}}), false, true,
       false, "Searched src for roof"},
      {"grep alone", chatToolTimelineRulesTool("grep", Json{{"pattern", "roof"}}), false, true, false, "Searched roof"},
      {"grep with include", chatToolTimelineRulesTool("grep", Json{{"query", "tile"}, {"include", "*.md"}}), false,
       false, false, "Searching *.md for tile"},
      {"glob", chatToolTimelineRulesTool("glob", Json{{"pattern", "*.pdf"}}), false, true, false,
       "Listed files matching *.pdf"},
      {"web search", chatToolTimelineRulesTool("do_web_search", Json{{"search_query", "gib"}}), false, false, false,
       "Searching the web for gib"},
      {"rate search", chatToolTimelineRulesTool("do_rate_search", Json{{"query", "roof tiles"}}), false, true, false,
       "Searched rates for roof tiles"},
      {"product search", chatToolTimelineRulesTool("do_product_search", Json{{"query", "nails"}}), false, true, true,
       "Failed product search for nails"},
      {"documents", chatToolTimelineRulesTool("search_file_content", Json{{"query", "scope"}}), false, true, false,
       "Searched documents for scope"},
      {"tool search", chatToolTimelineRulesTool("tool_search", Json{{"query", "pdf"}}), false, false, false,
       "Searching tools for pdf"},
      {"delegate",
       chatToolTimelineRulesTool("delegate_task", Json{{"agent_type", "estimator"}, {"teammate_id", "t-1"}}), false,
       false, false, "Delegating to estimator · t-1"},
      {"delegate without names", chatToolTimelineRulesTool("delegate_task"), false, false, false,
       "Delegating to subagent"},
      {"delegate with the same teammate",
       chatToolTimelineRulesTool("delegate_task", Json{{"agent", "t-1"}, {"teammate_id", "t-1"}}), false, true, false,
       "Delegated to t-1"},
      {"delegate named by its output",
       chatToolTimelineRulesTool("delegate_task", Json::object(), R"({"skill_name": "writer"})"), false, true, false,
       "Delegated to writer"},
      {"patch", chatToolTimelineRulesTool("apply_patch", Json{{"patch", "+a"}}), false, true, false, "Applied patch"},
      {"batch", chatToolTimelineRulesTool("apply_batch"), false, false, false, "Applying patch"},
      {"skill", chatToolTimelineRulesTool("skill", Json{{"skill_name", "pricing"}}), false, true, false,
       "Completed pricing"},
      {"other", chatToolTimelineRulesTool("calculate_costs"), false, false, false, "Running calculate_costs"},
      {"other failed", chatToolTimelineRulesTool("calculate_costs"), false, true, true, "Failed calculate_costs"},
      {"a number argument", chatToolTimelineRulesTool("read", Json{{"path", 42}}), false, true, false, "Read 42"},
      {"a list argument", chatToolTimelineRulesTool("read", Json{{"path", Json::array({"a", "b"})}}), false, true,
       false, "Read [a, b]"},
      {"a blank argument falls through", chatToolTimelineRulesTool("read", Json{{"file_path", " "}, {"path", "b"}}),
       false, true, false, "Read b"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(toolTimelineTitle(c.tool, c.blocked, c.terminal, c.failed), c.title) << c.label;
  }
}

TEST(ChatToolTimelineRulesTest, ArgumentCutsCountCodePoints) {
  // The letter takes two bytes in UTF-8, so 130 of them make 260 bytes. A cut at 120 code points
  // keeps 240 bytes, while a cut at 120 bytes would keep just 60 letters.
  std::string roofs;
  for (int i = 0; i < 130; ++i) roofs += "ō";
  std::string expected;
  for (int i = 0; i < 120; ++i) expected += "ō";
  EXPECT_EQ(toolTimelineTitle(chatToolTimelineRulesTool("read", Json{{"path", roofs}}), false, true, false),
            "Read " + expected + "...");
}

// The detail is the delegate's task argument. Bash gets none even with a description, which its
// title already shows.
TEST(ChatToolTimelineRulesTest, OnlyADelegatedTaskHasADetail) {
  EXPECT_EQ(toolTimelineDetail(chatToolTimelineRulesTool("delegate_task", Json{{"task", "Price the roof"}})),
            "Price the roof");
  EXPECT_EQ(toolTimelineDetail(chatToolTimelineRulesTool("bash", Json{{"description", "x"}})), std::nullopt);
}

TEST(ChatToolTimelineRulesTest, DurationLabels) {
  struct Case {
    Json value;
    std::optional<std::string> label;
  };
  // A label needs a positive number: zero, negatives, numeric text, null and booleans give none.
  // Below 1000 the value is cut to whole milliseconds, so 250.9 becomes 250ms. From 1000 on it is
  // seconds with one decimal, so 61234 becomes 61.2s with no minutes.
  const Case cases[] = {{0, std::nullopt}, {-5, std::nullopt},  {"900", std::nullopt}, {nullptr, std::nullopt},
                        {999, "999ms"},    {61234, "61.2s"},    {1000, "1.0s"},        {1500, "1.5s"},
                        {250.9, "250ms"},  {true, std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(durationLabel(&c.value), c.label) << c.value.dump();
  EXPECT_EQ(durationLabel(static_cast<const Json*>(nullptr)), std::nullopt);
}

TEST(ChatToolTimelineRulesTest, ResultPreviews) {
  struct Case {
    const char* label;
    ToolPartData tool;
    std::optional<ToolPreview> preview;
  };
  using K = ToolPreviewKind;
  const std::string longLine(500, 'a');
  // Diffs are cut at 4000 characters, not at the 240 of plain text, and the plus counts: the
  // preview holds it and 3999 of the letters.
  const std::string longPatch = "+" + std::string(5000, 'p');
  // Sources are tried by rank. An error value beats both the output and a patch argument. A
  // reported failure shows its message, or the raw output if it has none. A patch argument beats a
  // plain output. Then come known keys of the output, and last the whole JSON pretty printed. A
  // single line of text has its runs of spaces collapsed, while shell, diff and JSON previews keep
  // their line breaks. Several plain lines become shell, yet a delegate's answer stays text with
  // its lines kept.
  const Case cases[] = {
      {"nothing", chatToolTimelineRulesTool("read"), std::nullopt},
      {"blank", chatToolTimelineRulesTool("read", {}, "  \n"), std::nullopt},
      {"three plain lines", chatToolTimelineRulesTool("read", {}, "one\ntwo\nthree"),
       ToolPreview{"one\ntwo\nthree", K::shell}},
      {"one long line", chatToolTimelineRulesTool("read", {}, longLine),
       ToolPreview{std::string(240, 'a') + "...", K::text}},
      {"a count of files", chatToolTimelineRulesTool("glob", {}, R"({"files": ["a", "b", "c"]})"),
       ToolPreview{"3 files", K::text}},
      {"a patch argument", chatToolTimelineRulesTool("apply_patch", Json{{"patch", longPatch}}, R"({"output": "ok"})"),
       ToolPreview{longPatch.substr(0, 4000) + "...", K::diff}},
      {"failure output", chatToolTimelineRulesTool("read", {}, R"({"success": false, "message": "no  such\nfile"})"),
       ToolPreview{"no such file", K::error}},
      {"failure output without a text field", chatToolTimelineRulesTool("read", {}, R"({"success": false})"),
       ToolPreview{R"({"success": false})", K::error}},
      {"an error value", chatToolTimelineRulesTool("read", {}, "ignored", "boom"), ToolPreview{"boom", K::error}},
      {"a failed patch shows its failure",
       chatToolTimelineRulesTool("apply_patch", Json{{"patch", "+a"}}, {}, "rejected"),
       ToolPreview{"rejected", K::error}},
      {"a diff field", chatToolTimelineRulesTool("edit", {}, R"({"diff": "@@ -1 +1 @@\n-a\n+b"})"),
       ToolPreview{"@@ -1 +1 @@\n-a\n+b", K::diff}},
      {"an output field", chatToolTimelineRulesTool("bash", {}, R"({"output": "ok  done"})"),
       ToolPreview{"ok done", K::text}},
      {"a structured stdout", chatToolTimelineRulesTool("bash", {}, R"({"stdout": "a\nb"})"),
       ToolPreview{"a\nb", K::shell}},
      {"an object field pretty printed", chatToolTimelineRulesTool("bash", {}, R"({"data": {"a": 1}})"),
       ToolPreview{"{\n  \"a\": 1\n}", K::json}},
      {"a number field", chatToolTimelineRulesTool("bash", {}, R"({"result": 7})"), ToolPreview{"7", K::text}},
      {"a delegate's response", chatToolTimelineRulesTool("delegate_task", {}, R"({"response": "Done.\nAll priced."})"),
       ToolPreview{"Done.\nAll priced.", K::text}},
      {"a delegate's blank response falls to the summary",
       chatToolTimelineRulesTool("delegate_task", {}, R"({"response": " ", "summary": "S"})"),
       ToolPreview{"S", K::text}},
      {"json without known keys", chatToolTimelineRulesTool("bash", {}, R"({"x": 1})"),
       ToolPreview{"{\n  \"x\": 1\n}", K::json}},
      {"a list", chatToolTimelineRulesTool("bash", {}, "[1,2]"), ToolPreview{"[\n  1,\n  2\n]", K::json}},
  };
  for (const Case& c : cases) EXPECT_EQ(toolResultPreview(c.tool), c.preview) << c.label;
}

TEST(ChatToolTimelineRulesTest, TruncatedOutputHasTheFullOutputNote) {
  // Stored output is recognised by marks inside its text: the truncation line, or the name of the
  // tool that reads it back. A call with no output has neither.
  EXPECT_TRUE(isStoredToolOutput(chatToolTimelineRulesTool("bash", {}, "abc\n[Output truncated: 4000 lines]")));
  EXPECT_TRUE(isStoredToolOutput(chatToolTimelineRulesTool("bash", {}, "use read_tool_output")));
  EXPECT_FALSE(isStoredToolOutput(chatToolTimelineRulesTool("bash", {}, "abc")));
  EXPECT_FALSE(isStoredToolOutput(chatToolTimelineRulesTool("bash")));
  EXPECT_EQ(kStoredToolOutputNote, "Full output available via read_tool_output");
}

TEST(ChatToolTimelineRulesTest, DiffLineClasses) {
  struct Case {
    const char* line;
    DiffLineClass lineClass;
  };
  // The marks of three characters must be tested before the single plus and minus, or +++ b/a
  // would count as added. Begin Patch has to match the whole line, so one more exclamation mark
  // makes it context, while the file lines match by prefix because a name follows.
  const Case cases[] = {{"+added", DiffLineClass::added},
                        {"-removed", DiffLineClass::removed},
                        {"+++ b/a", DiffLineClass::header},
                        {"--- a/a", DiffLineClass::header},
                        {"diff --git a b", DiffLineClass::header},
                        {"index 1..2", DiffLineClass::header},
                        {"@@ -1 +1 @@", DiffLineClass::header},
                        {"*** Begin Patch", DiffLineClass::header},
                        {"*** End Patch", DiffLineClass::header},
                        {"*** End of File", DiffLineClass::header},
                        {"*** Add File: a", DiffLineClass::header},
                        {"*** Update File: a", DiffLineClass::header},
                        {"*** Delete File: a", DiffLineClass::header},
                        {"*** Move to: b", DiffLineClass::header},
                        {"*** Begin Patch!", DiffLineClass::context},
                        {" context", DiffLineClass::context},
                        {"", DiffLineClass::context}};
  for (const Case& c : cases) EXPECT_EQ(diffLineClass(c.line), c.lineClass) << c.line;
  // Blank lines at the end are dropped, including the one holding a space, but the empty line
  // between the two changes stays.
  EXPECT_EQ(diffPreviewLines("+a\n\n-b\n \n"), (std::vector<std::string>{"+a", "", "-b"}));
}

}  // namespace
}  // namespace tessarel::chat_tool_timeline_rules_test
