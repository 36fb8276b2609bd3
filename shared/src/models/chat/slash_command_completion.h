#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/src/models/chat/agent_slash_command_spec.h"

namespace tessarel {

// Offsets below are in characters (code points) of the UTF-8 composer text, the unit a GtkTextBuffer counts in, so
// the composer places the caret and the command tag without converting.

// One word of a typed command line: quotes removed, escapes applied; it spans [start, end) of the text, start at
// the opening quote when it began with one, end at the white space that closed it or the text's length.
struct SlashToken {
  std::string text;
  std::size_t start = 0;
  std::size_t end = 0;

  friend bool operator==(const SlashToken&, const SlashToken&) = default;
};

// The parse of a composer text; a text that does not start with "/" (after leading white space) gives the empty
// parse.
struct SlashInputTokens {
  // The first token lower-cased, empty when there is none.
  std::string command;
  std::vector<SlashToken> tokens;
  // The text ends in unquoted white space after a complete word: the user is about to start a new one.
  bool endsWithSeparator = false;
};

// One row of the composer's completion list; accepting it replaces [replaceStart, replaceEnd) with insertText.
struct SlashAutocompleteMatch {
  std::string label;
  std::string insertText;
  std::string description;
  std::size_t replaceStart = 0;
  std::size_t replaceEnd = 0;
  bool appendSpace = true;

  friend bool operator==(const SlashAutocompleteMatch&, const SlashAutocompleteMatch&) = default;
};

// The text after accepting a match, with the caret's place in it.
struct SlashCompletionResult {
  std::size_t caret = 0;
  std::string text;

  friend bool operator==(const SlashCompletionResult&, const SlashCompletionResult&) = default;
};

// Quotes (" or ') group words, a backslash escapes only inside quotes, an empty pair of quotes gives no token.
[[nodiscard]] SlashInputTokens parseSlashInputTokens(std::string_view text);

// The first command, in catalogue order and not hidden, whose name or an alias equals `lowerName` ignoring case.
[[nodiscard]] const AgentSlashCommandSpec* lookupSlashCommand(const std::vector<AgentSlashCommandSpec>& catalogue,
                                                              std::string_view lowerName);

// Whether the composer shows the completion list for `text`: while the command word is typed, and after it only
// for a command the catalogue knows.
[[nodiscard]] bool slashAutocompleteVisibleForText(const std::vector<AgentSlashCommandSpec>& catalogue,
                                                   std::string_view text);

// The rows for the word being typed: commands, then the command's subcommands or options; prefixes match
// case-sensitively, one row per entry under its name, sorted by insertText in code-unit order.
[[nodiscard]] std::vector<SlashAutocompleteMatch> computeSlashMatches(
    const std::vector<AgentSlashCommandSpec>& catalogue, std::string_view text);

// Applies a match to `text`, clamping its range to the text.
[[nodiscard]] SlashCompletionResult applySlashCompletion(std::string_view text, const SlashAutocompleteMatch& match);

}  // namespace tessarel
