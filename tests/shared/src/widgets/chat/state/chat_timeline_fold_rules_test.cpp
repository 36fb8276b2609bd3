/*
 * Checks the short texts and icons that stand for folded work in the chat timeline, and the
 * reading of a question put to the user with its answer. Two builders make parts with sensible
 * defaults, so each check spells out only what it is about. The rules are called directly on these
 * parts and keep nothing between calls.
 */
#include "shared/src/widgets/chat/state/chat_timeline_fold_rules.h"

#include <gtest/gtest.h>

namespace tessarel::chat_timeline_fold_rules_test {
namespace {

// Tool data stays unset even for a tool part, so a test that needs a name, arguments or output
// must add them. The fixed id is what the key check relies on.
Part partOf(PartType type, std::optional<ToolPartState> status = std::nullopt, std::optional<Json> metadata = {}) {
  Part part;
  part.id = "p-1";
  part.type = type;
  part.status = status;
  part.metadata = std::move(metadata);
  return part;
}

// The defaults describe a completed call with a valid question, so a given answer is enough for an
// exchange and a test can spoil one argument at a time.
Part askUser(std::optional<std::string> output, Json arguments = Json{{"question", "Proceed?"}},
             std::optional<std::string> error = std::nullopt) {
  Part part = partOf(PartType::tool, ToolPartState::completed);
  part.tool = ToolPartData{.toolCallId = "c-1",
                           .name = "ask_user",
                           .arguments = std::move(arguments),
                           .output = std::move(output),
                           .error = std::move(error)};
  return part;
}

TEST(ChatTimelineFoldRulesTest, ToolFoldTitlesAndTheirTotalDuration) {
  EXPECT_EQ(toolFoldTitle(1), "Completed 1 tool call");
  EXPECT_EQ(toolFoldTitle(4), "Completed 4 tool calls");
  // Only numeric durations count: 400 and 900.7 give 1300 with the fraction dropped, while the
  // part without metadata and the string "5" add nothing. The label then shows 1.3s.
  const std::vector<Part> parts = {partOf(PartType::tool, {}, Json{{"duration_ms", 400}}),
                                   partOf(PartType::tool, {}, Json{{"duration_ms", 900.7}}), partOf(PartType::tool),
                                   partOf(PartType::tool, {}, Json{{"duration_ms", "5"}})};
  EXPECT_EQ(totalDurationMs(parts), 1300);
  EXPECT_EQ(durationLabel(totalDurationMs(parts)), "1.3s");
  EXPECT_EQ(totalDurationMs({partOf(PartType::tool)}), 0);
}

TEST(ChatTimelineFoldRulesTest, ProcessFoldSummaries) {
  struct Case {
    std::int64_t thinking;
    std::int64_t tools;
    const char* summary;
  };
  // A count of zero is left out together with its separator, and one takes the singular. With both
  // at zero a general title is used, so the fold is not left blank.
  const Case cases[] = {{1, 3, "1 thinking step · 3 tool calls"},
                        {0, 0, "Work steps"},
                        {2, 0, "2 thinking steps"},
                        {0, 1, "1 tool call"}};
  for (const Case& c : cases) EXPECT_EQ(processFoldSummary(c.thinking, c.tools), c.summary) << c.summary;
}

TEST(ChatTimelineFoldRulesTest, ALongReasoningCollapsesTo160CodePoints) {
  // Blanks at the ends go before the cut, and the dots come on top of the 160 characters. A run of
  // line breaks becomes a single space, which keeps the text on one line.
  EXPECT_EQ(reasoningCollapsedLine("  " + std::string(500, 'r') + "  "), std::string(160, 'r') + "...");
  EXPECT_EQ(reasoningCollapsedLine("two\n\nlines"), "two lines");
}

TEST(ChatTimelineFoldRulesTest, SubagentPartTitlesIconsAndKeys) {
  Part failing = partOf(PartType::tool, ToolPartState::error);
  failing.tool = ToolPartData{.toolCallId = "c", .name = "bash", .arguments = Json{{"command", "ls"}}};
  EXPECT_EQ(subagentPartTitle(failing), "Failed command ls");
  EXPECT_EQ(subagentPartIcon(failing), SubagentPartIcon::failed);

  Part emptyError = partOf(PartType::tool, ToolPartState::running);
  // An error that is set but empty is enough for the "Failed" title. The icon follows other
  // fields: running at first, then done as soon as there is output, although the status still says
  // running.
  emptyError.tool = ToolPartData{.toolCallId = "c", .name = "bash", .arguments = Json{{"command", "ls"}}, .error = ""};
  EXPECT_EQ(subagentPartTitle(emptyError), "Failed command ls");
  EXPECT_EQ(subagentPartIcon(emptyError), SubagentPartIcon::running);
  emptyError.tool->output = "done";
  EXPECT_EQ(subagentPartIcon(emptyError), SubagentPartIcon::done);

  EXPECT_EQ(subagentPartTitle(partOf(PartType::reasoning)), "Reasoning");
  EXPECT_EQ(subagentPartTitle(partOf(PartType::llmRequest)), "LLM request");
  EXPECT_EQ(subagentPartTitle(partOf(PartType::llmResponse)), "LLM response");
  // Without tool data there is no name to show, so the title falls back to the part's type.
  EXPECT_EQ(subagentPartTitle(partOf(PartType::tool)), "tool");
  EXPECT_EQ(subagentPartIcon(partOf(PartType::llmRequest)), SubagentPartIcon::thinking);
  EXPECT_EQ(subagentPartIcon(partOf(PartType::text, ToolPartState::blocked)), SubagentPartIcon::blocked);
  EXPECT_EQ(subagentPartIcon(partOf(PartType::text, ToolPartState::completed)), SubagentPartIcon::done);

  Part step = partOf(PartType::stepStart);
  EXPECT_EQ(subagentPartTitle(step), "step_start");
  EXPECT_EQ(subagentPartDetail(step), std::nullopt);
  // The detail is cut at 800 characters and the dots are added after that. Before this line the
  // step had no text and therefore no detail.
  step.text = std::string(900, 's');
  EXPECT_EQ(subagentPartDetail(step), (ToolPreview{std::string(800, 's') + "...", ToolPreviewKind::text}));
  EXPECT_EQ(subagentPartKey(step), "subagent_part_p-1");
}

TEST(ChatTimelineFoldRulesTest, AskUserExchanges) {
  // Blank answers in a list are skipped and the rest joined with a comma, so three entries give
  // "Yes, Tomorrow".
  EXPECT_EQ(askUserExchange(askUser(R"({"answers": ["Yes", " ", "Tomorrow"]})")),
            (AskUserExchange{std::nullopt, "Proceed?", "Yes, Tomorrow"}));
  EXPECT_EQ(askUserExchange(askUser(R"({"answer": " Now "})", Json{{"question", "When?"}, {"header", "Timing"}})),
            (AskUserExchange{"Timing", "When?", "Now"}));
  // A list with nothing but blanks counts as no answer, and the single answer field is used
  // instead.
  EXPECT_EQ(askUserExchange(askUser(R"({"answers": [" "], "answer": "Later"})")),
            (AskUserExchange{std::nullopt, "Proceed?", "Later"}));
}

TEST(ChatTimelineFoldRulesTest, AskUserCallsThatGiveNoExchange) {
  struct Case {
    const char* label;
    Part part;
  };
  // Keeps a valid question and answer, so the tool's name is the sole reason for refusal.
  Part otherTool = askUser(R"({"answer": "Yes"})");
  otherTool.tool->name = "bash";
  // Most rows carry a usable answer and fail for another reason: a set error outweighs the answer,
  // and a question must be present and be a string. The output itself must be a JSON object, so
  // plain "Yes" and the list ["Yes"] are both refused.
  const Case cases[] = {
      {"a blank answer", askUser(R"({"answer": "  "})")},
      {"output that is not JSON", askUser("Yes")},
      {"output that is a list", askUser(R"(["Yes"])")},
      {"no output yet", askUser(std::nullopt)},
      {"an error", askUser(R"({"answer": "Yes"})", Json{{"question", "Proceed?"}}, "cancelled")},
      {"no question", askUser(R"({"answer": "Yes"})", Json::object())},
      {"a question of another kind", askUser(R"({"answer": "Yes"})", Json{{"question", 5}})},
      {"another tool", otherTool},
  };
  for (const Case& c : cases) EXPECT_EQ(askUserExchange(c.part), std::nullopt) << c.label;
}

}  // namespace
}  // namespace tessarel::chat_timeline_fold_rules_test
