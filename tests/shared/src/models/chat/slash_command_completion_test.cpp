/*
 * Follows slash-command text through completion: it is split into tokens with their ranges,
 * matched against a catalogue, and changed by putting a match's insert text in place of the typed
 * word. The same catalogue serves the matching, visibility and lookup tests, and its aliases,
 * hidden command and capitalised name each exercise a rule. Ranges tie the stages together: a
 * match carries the start and end of the word it replaces, and applying it relies on them. They
 * count characters, not bytes, and the end is exclusive.
 */
#include "shared/src/models/chat/slash_command_completion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessarel {
namespace {

AgentSlashTokenSpec token(std::string name, std::vector<std::string> aliases = {}, bool takesValue = false,
                          std::string valueHint = "") {
  AgentSlashTokenSpec spec;
  spec.name = std::move(name);
  spec.aliases = std::move(aliases);
  // This reads spec.name because the parameter has already been moved from. The " help" ending
  // shows up again in the description of the option row.
  spec.description = spec.name + " help";
  spec.valueHint = std::move(valueHint);
  spec.takesValue = takesValue;
  return spec;
}

// The commands, subcommands and options are listed out of alphabetical order, so the sorted
// results expected below have to come from the matching code.
std::vector<AgentSlashCommandSpec> catalogue() {
  AgentSlashCommandSpec clear;
  clear.name = "clear";
  clear.aliases = {"reset"};
  clear.description = "Clear the conversation";
  AgentSlashCommandSpec loop;
  loop.name = "loop";
  loop.description = "Scheduled prompts";
  loop.argumentHint = "<cron> <prompt>";
  loop.subcommands = {token("list"), token("delete", {"rm"}), token("add")};
  loop.options = {token("--timezone", {"-z"}, true, "<zone>"), token("--dry-run")};
  AgentSlashCommandSpec btw;
  btw.name = "btw";
  btw.description = "Side question";
  AgentSlashCommandSpec secret;
  secret.name = "debug";
  secret.hidden = true;
  AgentSlashCommandSpec upper;
  // An upper-case "Z" has a lower character code than any lower-case letter, so a plain comparison
  // puts this command before "btw".
  upper.name = "Zeta";
  upper.description = "Upper case sorts first";
  return {clear, loop, btw, secret, upper};
}

// The order of the matches is kept, so comparing these texts checks the sorting as well as the
// selection.
std::vector<std::string> insertTexts(const std::vector<SlashAutocompleteMatch>& matches) {
  std::vector<std::string> texts;
  for (const SlashAutocompleteMatch& match : matches) texts.push_back(match.insertText);
  return texts;
}

struct ParseCase {
  std::string label;
  std::string text;
  // Each token holds its text without quotes and escapes, then its start and its exclusive end in
  // the input. The range covers the quotes too: "two words" has 9 characters but spans 5 to 16,
  // which is 11.
  std::vector<SlashToken> tokens;
  bool endsWithSeparator;
};

TEST(SlashCommandCompletionTest, ParsingSplitsWordsHonouringQuotesAndEscapes) {
  const std::vector<ParseCase> cases = {
      {"not a command", "hello /x", {}, false},
      {"a lone slash", "/", {}, false},
      {"leading white space before the slash", "  /clear", {{"clear", 3, 8}}, false},
      {"a word and a separator", "/loop ", {{"loop", 1, 5}}, true},
      {"two words", "/loop list", {{"loop", 1, 5}, {"list", 6, 10}}, false},
      {"a quoted pair of words is one token", "/btw \"two words\"", {{"btw", 1, 4}, {"two words", 5, 16}}, false},
      {"an escaped quote inside quotes", "/btw \"a \\\"b\\\"\"", {{"btw", 1, 4}, {"a \"b\"", 5, 14}}, false},
      {"a trailing backslash in an open quote", "/btw \"x\\", {{"btw", 1, 4}, {"x\\", 5, 8}}, false},
      {"a backslash outside quotes is kept", "/btw a\\b", {{"btw", 1, 4}, {"a\\b", 5, 8}}, false},
      {"an empty pair of quotes gives no token", "/btw \"\" ", {{"btw", 1, 4}}, false},
      {"an open quote is no separator", "/btw \"a ", {{"btw", 1, 4}, {"a ", 5, 8}}, false},
      {"offsets count characters", "/btw é x", {{"btw", 1, 4}, {"é", 5, 6}, {"x", 7, 8}}, false},
  };
  for (const ParseCase& each : cases) {
    const SlashInputTokens parsed = parseSlashInputTokens(each.text);
    EXPECT_EQ(parsed.tokens, each.tokens) << each.label;
    EXPECT_EQ(parsed.endsWithSeparator, each.endsWithSeparator) << each.label;
  }
  // The command is given in lower case, and is empty when the text does not start a command.
  EXPECT_EQ(parseSlashInputTokens("/CLEAR now").command, "clear");
  EXPECT_EQ(parseSlashInputTokens("plain").command, "");
}

struct MatchCase {
  std::string label;
  std::string text;
  std::vector<std::string> insertTexts;
};

TEST(SlashCommandCompletionTest, MatchesFollowTheWordBeingTyped) {
  // Finding the typed command ignores case, so "/LOOP " lists subcommands, but narrowing by prefix
  // does not, so "/Cle" finds nothing. An alias match inserts the main name: "/re" fits "reset"
  // and gives "clear". After a known command the word decides the list: nothing or a plain word
  // gives subcommands, a dash gives options.
  const std::vector<MatchCase> cases = {
      {"a lone slash lists every command not hidden, sorted", "/", {"Zeta", "btw", "clear", "loop"}},
      {"a prefix narrows the commands", "/cl", {"clear"}},
      {"the prefix test is case-sensitive", "/Cle", {}},
      {"an alias lists its command once by name", "/re", {"clear"}},
      {"a hidden command is never listed", "/deb", {}},
      {"a space lists the subcommands", "/loop ", {"add", "delete", "list"}},
      {"a capitalised command is still the command", "/LOOP ", {"add", "delete", "list"}},
      {"a subcommand alias fits", "/loop r", {"delete"}},
      {"a dash lists the options", "/loop -", {"--dry-run", "--timezone"}},
      {"an option alias fits", "/loop -z", {"--timezone"}},
      {"a space after two words lists the options", "/loop list ", {"--dry-run", "--timezone"}},
      {"a third word lists nothing", "/loop list --t", {}},
      {"an unknown command lists nothing after it", "/nope ", {}},
      {"a command without subcommands lists nothing", "/clear ", {}},
      {"plain text lists nothing", "hello", {}},
  };
  for (const MatchCase& each : cases) {
    EXPECT_EQ(insertTexts(computeSlashMatches(catalogue(), each.text)), each.insertTexts) << each.label;
  }
}

TEST(SlashCommandCompletionTest, RowsCarryLabelsDescriptionsAndRanges) {
  const std::vector<SlashAutocompleteMatch> commands = computeSlashMatches(catalogue(), "/lo");
  ASSERT_EQ(commands.size(), 1U);
  // The label carries the slash and the argument hint while the insert text is the bare name. The
  // range 1 to 3 covers "lo" and leaves the slash in place. The last value asks for a space after
  // the insert.
  EXPECT_EQ(commands[0], (SlashAutocompleteMatch{"/loop <cron> <prompt>", "loop", "Scheduled prompts", 1, 3, true}));

  const std::vector<SlashAutocompleteMatch> options = computeSlashMatches(catalogue(), "/loop --t");
  ASSERT_EQ(options.size(), 1U);
  // The option's word "--t" starts at 6, after "/loop ". The last value is false because a value
  // has to follow, so no space is added.
  EXPECT_EQ(options[0],
            (SlashAutocompleteMatch{"--timezone <zone>", "--timezone", "--timezone help (takes value)", 6, 9, false}));

  const std::vector<SlashAutocompleteMatch> lone = computeSlashMatches(catalogue(), " /");
  ASSERT_FALSE(lone.empty());
  // The slash stands at 1, so the range is empty and lies directly behind it; applying a match
  // there inserts without removing anything.
  EXPECT_EQ(lone[0].replaceStart, 2U);
  EXPECT_EQ(lone[0].replaceEnd, 2U);
}

TEST(SlashCommandCompletionTest, TheListShowsWhileTheCommandIsTypedAndAfterAKnownOne) {
  // While the first word is still being typed the list shows even if nothing fits, as for "/zz".
  // Once a space follows, the command has to be known by name or alias, so "/nope " hides it and
  // "/reset x" does not.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"/", true},       {"/zz", true},    {"/loop ", true},   {"/LOOP list", true},
      {"/nope ", false}, {"hello", false}, {"/reset x", true}, {"", false},
  };
  for (const auto& [text, visible] : cases) {
    EXPECT_EQ(slashAutocompleteVisibleForText(catalogue(), text), visible) << text;
  }
}

TEST(SlashCommandCompletionTest, LookupSkipsHiddenCommandsAndMatchesAliasesIgnoringCase) {
  // The list is kept in a local variable so that it outlives the pointers the lookup returns.
  const std::vector<AgentSlashCommandSpec> commands = catalogue();
  // A null result has to stop the test here, because the next line dereferences the pointer.
  ASSERT_NE(lookupSlashCommand(commands, "reset"), nullptr);
  EXPECT_EQ(lookupSlashCommand(commands, "reset")->name, "clear");
  EXPECT_EQ(lookupSlashCommand(commands, "zeta")->name, "Zeta");
  EXPECT_EQ(lookupSlashCommand(commands, "debug"), nullptr);
  EXPECT_EQ(lookupSlashCommand(commands, ""), nullptr);
}

struct ApplyCase {
  std::string label;
  std::string text;
  SlashAutocompleteMatch match;
  // The number is the offset just behind the inserted text and its space, which is not always the
  // end: "/cl x" becomes "/clear  x" with offset 7, and both spaces stay.
  SlashCompletionResult result;
};

TEST(SlashCommandCompletionTest, ApplyingAMatchReplacesItsClampedRange) {
  // The start is limited to the text's length first, then the end to the span from start to
  // length. With "/cl", start 9 and end 9 both become 3, giving "/clx"; start 3 and end 1 give an
  // empty range at 3, so "/clclear" keeps what was typed.
  const std::vector<ApplyCase> cases = {
      {"a command after a lone slash", "/", {"/clear", "clear", "", 1, 1, true}, {7, "/clear "}},
      {"a typed command word", "/cl", {"/clear", "clear", "", 1, 3, true}, {7, "/clear "}},
      {"a subcommand after the space", "/loop ", {"list", "list", "", 6, 6, true}, {11, "/loop list "}},
      {"an option that takes a value gets no space",
       "/loop --t",
       {"", "--timezone", "", 6, 9, false},
       {16, "/loop --timezone"}},
      {"text after the range stays", "/cl x", {"", "clear", "", 1, 3, true}, {7, "/clear  x"}},
      {"an end beyond the text is lowered to its length", "/cl", {"", "clear", "", 1, 99, false}, {6, "/clear"}},
      {"an end before the start is raised to it", "/cl", {"", "clear", "", 3, 1, false}, {8, "/clclear"}},
      {"a start beyond the text appends", "/cl", {"", "x", "", 9, 9, false}, {10, "/clx"}},
      {"characters, not bytes", "/é", {"", "x", "", 1, 2, false}, {2, "/x"}},
  };
  for (const ApplyCase& each : cases) {
    EXPECT_EQ(applySlashCompletion(each.text, each.match), each.result) << each.label;
  }
}

}  // namespace
}  // namespace tessarel
