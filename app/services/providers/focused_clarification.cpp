/*
 * Stores, separately for each assessment id, the question to bring into view.
 */
#include "app/services/providers/focused_clarification.h"

#include "shared/src/models/model_text.h"

namespace tessarel {

void FocusedClarification::focus(std::string_view questionId) {
  const std::string_view trimmed = trimText(questionId);
  // The state owns its string because questionId is only a view of the caller's text; " q7 " is
  // stored as "q7".
  setState(trimmed.empty() ? std::nullopt : std::optional<std::string>(trimmed));
}

const platform::NotifierProviderFamily<FocusedClarification, std::string> focusedClarificationProvider =
    platform::NotifierProviderFamily<FocusedClarification, std::string>("focusedClarificationProvider")
        .autoDispose(false);

}  // namespace tessarel
