/*
 * Runs composerKeyDecision over a table of key presses and compares the whole decision, the action
 * and whether the key counts as taken. The function gets just an event and a context, so a row
 * needs no composer, widget or stored state. The contexts are made so that several rules could
 * claim the same key, which makes the expected action show which rule goes first. A second test
 * sends the same keys as repeats and releases and expects a default decision.
 */
#include "shared/src/widgets/chat/state/chat_composer_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessarel::chat_composer_keys_test {
namespace {

using Action = ComposerKeyAction;
using Key = ComposerKey;

struct KeyCase {
  std::string label;
  ComposerKeyEvent event;
  ComposerKeyContext context;
  ComposerKeyDecision decision;
};

constexpr ComposerKeyContext kPlain{};
// Three matches and a ghost at once, so that Tab has two candidates; the table expects
// slashAccept, which puts the list before the ghost.
constexpr ComposerKeyContext kSlash{.slashMatchCount = 3, .ghostShown = true};
// The input text matters here: a suggestion is taken on a blank input, so Tab can only mean the
// ghost.
constexpr ComposerKeyContext kGhost{.ghostShown = true, .inlineSuggestion = true, .hasInputText = true};
constexpr ComposerKeyContext kSuggestion{.inlineSuggestion = true};

TEST(ChatComposerKeysTest, TheFirstRuleThatAppliesDecides) {
  // An event lists key, phase, Ctrl, Meta and Shift in that order, so `{}` holds the place of the
  // phase where a row sets a modifier.
  const std::vector<KeyCase> cases = {
      {"Ctrl+C empties, whatever is shown", {Key::c, {}, true}, kSlash, {Action::clearInput, true}},
      {"C alone types", {Key::c}, kPlain, {Action::none, false}},
      {"Up in the slash list", {Key::up}, kSlash, {Action::slashPrevious, true}},
      {"Down in the slash list", {Key::down}, kSlash, {Action::slashNext, true}},
      {"Tab accepts a match before the ghost", {Key::tab}, kSlash, {Action::slashAccept, true}},
      {"Enter accepts a match", {Key::enter}, kSlash, {Action::slashAccept, true}},
      {"Ctrl+Right takes a word of the ghost", {Key::right, {}, true}, kGhost, {Action::acceptGhostWord, true}},
      {"Meta+Right takes a word of the ghost", {Key::right, {}, false, true}, kGhost, {Action::acceptGhostWord, true}},
      {"Ctrl+Right without a ghost moves the caret", {Key::right, {}, true}, kPlain, {Action::none, false}},
      {"Right alone moves the caret", {Key::right}, kGhost, {Action::none, false}},
      {"Tab takes the ghost", {Key::tab}, kGhost, {Action::acceptGhost, true}},
      {"Tab takes the suggestion on a blank input", {Key::tab}, kSuggestion, {Action::acceptSuggestion, true}},
      {"Tab with text and no ghost passes",
       {Key::tab},
       {.inlineSuggestion = true, .hasInputText = true},
       {Action::none, false}},
      {"Escape is always taken", {Key::escape}, kPlain, {Action::dropCompletion, true}},
      {"Up goes to the history", {Key::up}, kGhost, {Action::historyPrevious, true}},
      {"Down asks the history, which decides", {Key::down}, kPlain, {Action::historyNext, false}},
      {"Enter sends", {Key::enter}, kPlain, {Action::send, true}},
      {"Shift+Enter breaks the line", {Key::enter, {}, false, false, true}, kPlain, {Action::none, false}},
      {"Enter while a question is pending", {Key::enter}, {.questionPending = true}, {Action::none, false}},
      {"Enter while sending", {Key::enter}, {.isSending = true}, {Action::none, false}},
      {"another key", {Key::other, {}, true}, kGhost, {Action::none, false}},
  };
  for (const KeyCase& each : cases) {
    // The label names the failing row, and the remaining rows still run.
    EXPECT_EQ(composerKeyDecision(each.event, each.context), each.decision) << each.label;
  }
}

TEST(ChatComposerKeysTest, RepeatsAndReleasesPassUntouched) {
  for (Key key : {Key::c, Key::up, Key::down, Key::tab, Key::enter, Key::escape, Key::right}) {
    for (ComposerKeyPhase phase : {ComposerKeyPhase::repeat, ComposerKeyPhase::release}) {
      // Ctrl is held and the slash list is open, where a press of C would clear the input and Up
      // would move the list, so the phase alone must stop them.
      EXPECT_EQ(composerKeyDecision({key, phase, true}, kSlash), ComposerKeyDecision{})
          << static_cast<int>(key) << " " << static_cast<int>(phase);
    }
  }
}

}  // namespace
}  // namespace tessarel::chat_composer_keys_test
