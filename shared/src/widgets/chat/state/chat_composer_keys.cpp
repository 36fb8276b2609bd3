/*
 * Turns one key press and a snapshot of the composer's state into an action and a flag saying
 * whether the key is consumed. It keeps no state and performs nothing itself. An open slash list
 * takes precedence over history, ghost, suggestion and sending.
 */
#include "shared/src/widgets/chat/state/chat_composer_keys.h"

namespace tessarel {

ComposerKeyDecision composerKeyDecision(const ComposerKeyEvent& event, const ComposerKeyContext& context) {
  using Action = ComposerKeyAction;
  if (event.phase != ComposerKeyPhase::press) return {};
  const bool slashList = context.slashMatchCount > 0;
  switch (event.key) {
    case ComposerKey::c:
      if (event.control) return {Action::clearInput, true};
      return {};
    case ComposerKey::up:
      return {slashList ? Action::slashPrevious : Action::historyPrevious, true};
    case ComposerKey::down:
      if (slashList) return {Action::slashNext, true};
      // Left unconsumed here, unlike Up, because the context does not say whether the history is
      // being stepped through.
      return {Action::historyNext, false};
    case ComposerKey::tab:
      if (slashList) return {Action::slashAccept, true};
      if (context.ghostShown) return {Action::acceptGhost, true};
      if (context.inlineSuggestion && !context.hasInputText) return {Action::acceptSuggestion, true};
      return {};
    case ComposerKey::enter:
      // Tested before Shift and the pending question, so even Shift+Enter accepts the highlighted
      // command while the list is open.
      if (slashList) return {Action::slashAccept, true};
      // Taken, so that a send that fails keeps the text without a stray line break.
      if (!event.shift && !context.questionPending && !context.isSending) return {Action::send, true};
      return {};
    case ComposerKey::right:
      if ((event.control || event.meta) && context.ghostShown) return {Action::acceptGhostWord, true};
      return {};
    case ComposerKey::escape:
      // Consumed even when no ghost is shown.
      return {Action::dropCompletion, true};
    case ComposerKey::left:
    case ComposerKey::other:
      return {};
  }
  return {};
}

}  // namespace tessarel
