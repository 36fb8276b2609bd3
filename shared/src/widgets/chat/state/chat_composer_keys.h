#pragma once

#include <cstddef>
#include <cstdint>

namespace tessarel {

// The composer's keys, decided without the toolkit: the view maps its key events here and carries out the action.

enum class ComposerKey : std::uint8_t { c, up, down, left, right, tab, enter, escape, other };
// GTK 3 marks no repeats, so the view tells a repeat from a press by the keys it holds.
enum class ComposerKeyPhase : std::uint8_t { press, repeat, release };

struct ComposerKeyEvent {
  ComposerKey key = ComposerKey::other;
  ComposerKeyPhase phase = ComposerKeyPhase::press;
  bool control = false;
  bool meta = false;
  bool shift = false;
};

// What the composer shows when the key comes.
struct ComposerKeyContext {
  std::size_t slashMatchCount = 0;
  bool ghostShown = false;
  bool inlineSuggestion = false;
  bool hasInputText = false;
  bool questionPending = false;
  bool isSending = false;
};

enum class ComposerKeyAction : std::uint8_t {
  none,
  clearInput,
  slashPrevious,
  slashNext,
  slashAccept,
  acceptGhostWord,
  acceptGhost,
  acceptSuggestion,
  dropCompletion,
  historyPrevious,
  // Consumed only while the history is being stepped through; otherwise the caret moves.
  historyNext,
  // Enter alone; Shift+Enter passes and breaks the line.
  send,
};

struct ComposerKeyDecision {
  ComposerKeyAction action = ComposerKeyAction::none;
  bool consumed = false;

  friend bool operator==(const ComposerKeyDecision&, const ComposerKeyDecision&) = default;
};

// The first rule that applies decides; repeats and releases pass untouched.
[[nodiscard]] ComposerKeyDecision composerKeyDecision(const ComposerKeyEvent& event, const ComposerKeyContext& context);

}  // namespace tessarel
