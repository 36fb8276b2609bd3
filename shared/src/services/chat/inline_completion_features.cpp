/*
 * Turns the text around the caret and the typing history into a flat set of numbers. measure()
 * converts both texts to UTF-16 units, walks back from the caret to find the current line and
 * word, and copies the history through unchanged. toJson() then writes the stored fields and
 * computes nothing new.
 */
#include "shared/src/services/chat/inline_completion_features.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "shared/src/models/model_text.h"

namespace tessarel {
namespace {

// A letter, digit or "_" of ASCII, or any unit beyond it.
bool isWordUnit(std::uint16_t unit) {
  // Units above 127 include both halves of a surrogate pair, so accented letters and emoji extend
  // a word instead of ending it.
  return unit > 127 || unit == '_' || (unit >= '0' && unit <= '9') || (unit >= 'a' && unit <= 'z') ||
         (unit >= 'A' && unit <= 'Z');
}

double asNumber(bool value) { return value ? 1.0 : 0.0; }

}  // namespace

InlineCompletionFeatures InlineCompletionFeatures::measure(std::string_view prefix, std::string_view suffix,
                                                           const Typing& typing) {
  const std::vector<std::uint16_t> before = utf16Units(prefix);
  const std::vector<std::uint16_t> after = utf16Units(suffix);
  std::size_t lineStart = before.size();
  while (lineStart > 0 && before[lineStart - 1] != '\n') --lineStart;
  // The walk stops at lineStart, so a word stays within its line. For "x\nfoo ba" the line starts
  // at 2 and the word at 6, giving a line length of 6 and a word length of 2.
  std::size_t wordStart = before.size();
  while (wordStart > lineStart && isWordUnit(before[wordStart - 1])) --wordStart;

  InlineCompletionFeatures features;
  features.prefixLength = static_cast<std::int64_t>(before.size());
  features.suffixLength = static_cast<std::int64_t>(after.size());
  features.lastLineLength = static_cast<std::int64_t>(before.size() - lineStart);
  features.currentWordLength = static_cast<std::int64_t>(before.size() - wordStart);
  features.endsMidWord = features.currentWordLength > 0;
  // An empty suffix counts as a break, like one starting with a space or punctuation.
  features.suffixStartsAtBreak = after.empty() || !isWordUnit(after.front());
  features.msPerChar = typing.msPerChar;
  features.msSinceLastKeystroke = typing.msSinceLastKeystroke;
  features.consecutiveRejects = typing.consecutiveRejects;
  features.msSinceLastAccept = typing.msSinceLastAccept;
  features.previousOutcome = typing.previousOutcome;
  return features;
}

Json InlineCompletionFeatures::toJson() const {
  Json json = Json::object();
  json["prefix_length"] = static_cast<double>(prefixLength);
  json["suffix_length"] = static_cast<double>(suffixLength);
  json["last_line_length"] = static_cast<double>(lastLineLength);
  json["current_word_length"] = static_cast<double>(currentWordLength);
  json["ends_mid_word"] = asNumber(endsMidWord);
  json["suffix_starts_at_break"] = asNumber(suffixStartsAtBreak);
  json["ms_per_char"] = static_cast<double>(msPerChar);
  json["ms_since_last_keystroke"] = static_cast<double>(msSinceLastKeystroke);
  json["consecutive_rejects"] = static_cast<double>(consecutiveRejects);
  json["ms_since_last_accept"] = static_cast<double>(msSinceLastAccept);
  // The enum's index is sent, so shown is 0.0 and rejected 3.0; -1.0 lies outside that range and
  // stays distinct.
  json["previous_outcome"] = previousOutcome ? static_cast<double>(*previousOutcome) : -1.0;
  return json;
}

}  // namespace tessarel
