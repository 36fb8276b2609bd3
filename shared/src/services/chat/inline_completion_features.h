#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/json/json_reader.h"
#include "shared/src/services/chat/inline_completion_outcome.h"

namespace tessarel {

// The typing situation that goes with every inline completion outcome report. Lengths are in UTF-16 code units;
// times are milliseconds, -1 when unknown. Immutable value, filled by the chat panel's gate.
struct InlineCompletionFeatures {
  // What the user's pace and history add to the text around the caret.
  struct Typing {
    std::int64_t msPerChar = -1;
    std::int64_t msSinceLastKeystroke = -1;
    std::int64_t consecutiveRejects = 0;
    std::int64_t msSinceLastAccept = -1;
    std::optional<InlineCompletionOutcome> previousOutcome;
  };

  // The features of the text before and after the caret, with the typing history.
  [[nodiscard]] static InlineCompletionFeatures measure(std::string_view prefix, std::string_view suffix,
                                                        const Typing& typing);

  // Every value a number, in the wire's order: booleans as 1.0 or 0.0, no previous outcome as -1.0.
  [[nodiscard]] Json toJson() const;

  std::int64_t prefixLength = 0;
  std::int64_t suffixLength = 0;
  std::int64_t lastLineLength = 0;
  std::int64_t currentWordLength = 0;
  bool endsMidWord = false;
  bool suffixStartsAtBreak = true;
  std::int64_t msPerChar = -1;
  std::int64_t msSinceLastKeystroke = -1;
  std::int64_t consecutiveRejects = 0;
  std::int64_t msSinceLastAccept = -1;
  std::optional<InlineCompletionOutcome> previousOutcome;
};

}  // namespace tessarel
