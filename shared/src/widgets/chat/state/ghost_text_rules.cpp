/*
 * Splits text at the caret, shortens a ghost suggestion as the user types into it, and measures
 * the next word to accept.
 */
#include "shared/src/widgets/chat/state/ghost_text_rules.h"

#include "shared/src/models/model_text.h"

namespace tessarel {
namespace {

bool isAsciiSpace(char unit) { return unit == ' ' || unit == '\t' || unit == '\n' || unit == '\r'; }

}  // namespace

// The offset counts characters while substr cuts by bytes, hence the conversion.
CaretSplit CaretSplit::fromText(std::string_view text, std::size_t offset) {
  const std::size_t at = byteIndexOfCharacter(text, offset);
  return {std::string(text.substr(0, at)), std::string(text.substr(at))};
}

// With ghost "llo there", typing from "he" to "hel" leaves "lo there". Deleting, typing something
// else, changing the suffix or typing the whole ghost gives empty text and true.
GhostAdvance advanceGhost(std::string_view ghost, std::string_view prefix, std::string_view suffix,
                          std::string_view newPrefix, std::string_view newSuffix) {
  if (newSuffix != suffix) return {"", true};
  if (newPrefix == prefix) return {std::string(ghost), false};
  if (!newPrefix.starts_with(prefix)) return {"", true};
  const std::string_view typed = newPrefix.substr(prefix.size());
  if (!ghost.starts_with(typed)) return {"", true};
  const std::string_view rest = ghost.substr(typed.size());
  if (rest.empty()) return {"", true};
  return {std::string(rest), false};
}

// Leading spaces go with the word: " foo bar" gives 4, leaving " bar" for the next accept.
std::size_t nextWordAcceptLength(std::string_view ghost) {
  std::size_t at = 0;
  while (at < ghost.size() && isAsciiSpace(ghost[at])) ++at;
  while (at < ghost.size() && !isAsciiSpace(ghost[at])) ++at;
  return at;
}

}  // namespace tessarel
