/*
 * Parses composer text that starts with a slash, offers the completions for the word being typed
 * and applies the chosen one. parseSlashInputTokens yields the words with their character offsets;
 * computeSlashMatches uses the number of words and the trailing white space to choose between
 * commands, subcommands and options. The match builders share one pattern: filter by prefix, build
 * rows that carry the replacement range, sort. applySlashCompletion takes such a row with the text
 * it was computed from, since the offsets mean nothing in another text, and converts them to byte
 * positions for the edit.
 */
#include "shared/src/models/chat/slash_command_completion.h"

#include <algorithm>
#include <optional>

#include "shared/src/models/model_text.h"

namespace tessarel {
namespace {

bool isSeparator(char32_t point) { return point == ' ' || point == '\t' || point == '\n' || point == '\r'; }

// The byte index of the first character that is no separator.
std::size_t leadingSeparatorBytes(std::string_view text) {
  // Each separator is one ASCII byte, so the result is a character offset as well as a byte index,
  // and callers use it as both.
  std::size_t at = 0;
  while (at < text.size() && isSeparator(static_cast<unsigned char>(text[at]))) ++at;
  return at;
}

bool startsWith(std::string_view text, std::string_view prefix) { return text.starts_with(prefix); }

// The first of the entry's name and aliases that begins with `prefix`, tested case-sensitively.
template <typename Entry>
bool entryFits(const Entry& entry, std::string_view prefix) {
  if (startsWith(entry.name, prefix)) return true;
  return std::ranges::any_of(entry.aliases, [&](const std::string& alias) { return startsWith(alias, prefix); });
}

// Being stable, the sort leaves rows with equal insertText in catalogue order.
void sortByInsertText(std::vector<SlashAutocompleteMatch>& matches) {
  // UTF-8 byte order is code-point order, which keeps upper case before lower case as code units do.
  std::ranges::stable_sort(matches, {}, &SlashAutocompleteMatch::insertText);
}

std::vector<SlashAutocompleteMatch> commandMatches(const std::vector<AgentSlashCommandSpec>& catalogue,
                                                   std::string_view prefix, std::size_t start, std::size_t end) {
  std::vector<SlashAutocompleteMatch> matches;
  for (const AgentSlashCommandSpec& command : catalogue) {
    if (command.hidden || !entryFits(command, prefix)) continue;
    // Only the label carries the slash: the replaced range begins after the typed one, so a slash
    // in insertText would double it.
    std::string label = "/" + command.name;
    if (!command.argumentHint.empty()) label += " " + command.argumentHint;
    matches.push_back({std::move(label), command.name, command.description, start, end, true});
  }
  sortByInsertText(matches);
  return matches;
}

std::vector<SlashAutocompleteMatch> subcommandMatches(const AgentSlashCommandSpec& command, std::string_view prefix,
                                                      std::size_t start, std::size_t end) {
  std::vector<SlashAutocompleteMatch> matches;
  for (const AgentSlashTokenSpec& subcommand : command.subcommands) {
    if (!entryFits(subcommand, prefix)) continue;
    matches.push_back({subcommand.name, subcommand.name, subcommand.description, start, end, true});
  }
  sortByInsertText(matches);
  return matches;
}

std::vector<SlashAutocompleteMatch> optionMatches(const AgentSlashCommandSpec& command, std::string_view prefix,
                                                  std::size_t start, std::size_t end) {
  std::vector<SlashAutocompleteMatch> matches;
  for (const AgentSlashTokenSpec& option : command.options) {
    if (!entryFits(option, prefix)) continue;
    std::string label = option.name;
    if (!option.valueHint.empty()) label += " " + option.valueHint;
    std::string description = option.description;
    if (option.takesValue) description += " (takes value)";
    // An option that takes a value gets no space appended, which leaves the caret directly behind
    // its name; insertText omits the value hint, which is for display only.
    matches.push_back({std::move(label), option.name, std::move(description), start, end, !option.takesValue});
  }
  sortByInsertText(matches);
  return matches;
}

}  // namespace

SlashInputTokens parseSlashInputTokens(std::string_view text) {
  const std::size_t slashAt = leadingSeparatorBytes(text);
  if (slashAt >= text.size() || text[slashAt] != '/') return {};

  SlashInputTokens parsed;
  std::string word;
  constexpr std::size_t kNoStart = std::string::npos;
  std::size_t wordStart = kNoStart;
  char32_t quote = 0;  // none open
  bool escaping = false;
  bool afterSeparator = false;
  std::size_t offset = slashAt + 1;  // leading separators and "/" are one byte each
  // Two positions advance together, `at` in bytes and `offset` in characters. In "/é x" the "é"
  // takes two bytes, so the space after it is at byte 3 but has offset 2.
  for (std::size_t at = slashAt + 1; at < text.size(); ++offset) {
    const TextCharacter character = characterAt(text, at);
    const std::string_view bytes = text.substr(at, character.length);
    at += character.length;
    // Tested before the quote cases, so an escaped quote becomes text instead of closing the word:
    // "a\"b" in double quotes gives a"b.
    if (escaping) {
      word += bytes;
      escaping = false;
      afterSeparator = false;
    } else if (quote != 0 && character.point == '\\') {
      escaping = true;
      if (wordStart == kNoStart) wordStart = offset;
      afterSeparator = false;
    } else if (quote != 0) {
      // Only the kind of quote that opened the group closes it, so "it's" in double quotes keeps
      // its apostrophe.
      if (character.point == quote) {
        quote = 0;
      } else {
        word += bytes;
      }
      afterSeparator = false;
    } else if (character.point == '"' || character.point == '\'') {
      quote = character.point;
      if (wordStart == kNoStart) wordStart = offset;
      afterSeparator = false;
    } else if (isSeparator(character.point)) {
      if (!word.empty()) {
        parsed.tokens.push_back({std::move(word), wordStart == kNoStart ? offset : wordStart, offset});
        // The move above leaves `word` with unspecified contents; clearing it makes it a known
        // empty string for the next word.
        word.clear();
        wordStart = kNoStart;
      }
      afterSeparator = true;
    } else {
      word += bytes;
      if (wordStart == kNoStart) wordStart = offset;
      afterSeparator = false;
    }
  }
  // A backslash that ends the text has nothing to escape and is kept as a literal character.
  if (escaping) word += '\\';
  // Must be read before the next line moves `word` away.
  const bool wordPending = !word.empty() || wordStart != kNoStart;
  if (!word.empty()) parsed.tokens.push_back({std::move(word), wordStart == kNoStart ? offset : wordStart, offset});
  // "/plan" gives one token and false, "/plan " one token and true. A slash followed only by white
  // space also gives true, with no tokens, so callers test for an empty token list first.
  parsed.endsWithSeparator = afterSeparator && quote == 0 && !wordPending;
  if (!parsed.tokens.empty()) parsed.command = lowerText(parsed.tokens.front().text);
  return parsed;
}

// `lowerName` must already be lower-cased, as only the catalogue's side is converted here. The
// result points into `catalogue` and is valid only while that vector is alive and unchanged; it is
// null when nothing fits. Names and aliases are checked entry by entry, so an earlier command's
// alias wins over a later command's name.
const AgentSlashCommandSpec* lookupSlashCommand(const std::vector<AgentSlashCommandSpec>& catalogue,
                                                std::string_view lowerName) {
  for (const AgentSlashCommandSpec& command : catalogue) {
    if (command.hidden) continue;
    if (lowerText(command.name) == lowerName) return &command;
    if (std::ranges::any_of(command.aliases, [&](const std::string& alias) { return lowerText(alias) == lowerName; })) {
      return &command;
    }
  }
  return nullptr;
}

bool slashAutocompleteVisibleForText(const std::vector<AgentSlashCommandSpec>& catalogue, std::string_view text) {
  const std::size_t slashAt = leadingSeparatorBytes(text);
  if (slashAt >= text.size() || text[slashAt] != '/') return false;
  const SlashInputTokens parsed = parseSlashInputTokens(text);
  // The first word is still open, so the list counts as visible even if no command fits the
  // prefix.
  if (parsed.tokens.empty() || (parsed.tokens.size() == 1 && !parsed.endsWithSeparator)) return true;
  return lookupSlashCommand(catalogue, parsed.command) != nullptr;
}

std::vector<SlashAutocompleteMatch> computeSlashMatches(const std::vector<AgentSlashCommandSpec>& catalogue,
                                                        std::string_view text) {
  const std::size_t slashAt = leadingSeparatorBytes(text);
  if (slashAt >= text.size() || text[slashAt] != '/') return {};
  const SlashInputTokens parsed = parseSlashInputTokens(text);
  const std::size_t length = characterCount(text);
  // Nothing is typed after the slash yet, so every command that is not hidden is offered, with an
  // empty range directly behind the slash.
  if (parsed.tokens.empty()) return commandMatches(catalogue, "", slashAt + 1, slashAt + 1);
  if (parsed.tokens.size() == 1 && !parsed.endsWithSeparator) {
    const SlashToken& token = parsed.tokens.front();
    return commandMatches(catalogue, token.text, std::min(token.start, length), std::min(token.end, length));
  }
  const AgentSlashCommandSpec* command = lookupSlashCommand(catalogue, parsed.command);
  if (command == nullptr) return {};
  if (parsed.tokens.size() == 2 && !parsed.endsWithSeparator) {
    const SlashToken& token = parsed.tokens[1];
    // A leading dash in the second word selects options; any other text there selects subcommands.
    if (token.text.starts_with("-")) return optionMatches(*command, token.text, token.start, token.end);
    return subcommandMatches(*command, token.text, token.start, token.end);
  }
  if (parsed.endsWithSeparator) {
    // After "/plan " the next word may be a subcommand; after "/plan x " only options are offered.
    // The range is empty at the end of the text, so accepting a row inserts without replacing.
    if (parsed.tokens.size() == 1) return subcommandMatches(*command, "", length, length);
    return optionMatches(*command, "", length, length);
  }
  // A third or later word that is still being typed gets no rows.
  return {};
}

// For "/pl" and a row that replaces [1, 3) with "plan" plus a space, the text becomes "/plan " and
// the caret 1 + 5 = 6, counted in characters.
SlashCompletionResult applySlashCompletion(std::string_view text, const SlashAutocompleteMatch& match) {
  const std::size_t length = characterCount(text);
  const std::size_t start = match.replaceStart;
  const std::size_t end = std::max(std::min(match.replaceEnd, length), start);
  std::string insert = match.insertText;
  if (match.appendSpace) insert += ' ';
  std::string result(text.substr(0, byteIndexOfCharacter(text, start)));
  result += insert;
  result += text.substr(byteIndexOfCharacter(text, end));
  return {start + characterCount(insert), std::move(result)};
}

}  // namespace tessarel
