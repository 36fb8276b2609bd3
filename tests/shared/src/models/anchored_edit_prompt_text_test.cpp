/*
 * Checks that the user's own instruction is recovered from a prompt that wraps it in a fixed frame
 * and may append a selected passage.
 */
#include "shared/src/models/anchored_edit_prompt_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tessarel::anchored_edit_prompt_text_test {
namespace {

// The instruction begins right after the closing ": ", so wording and dash must match what the
// parser looks for.
const std::string kPinned =
    "Anchored edit on report \"Roof\" (r1). The user pointed at the pinned block \"block-4\" \u2014 read that anchor "
    "first, then apply this instruction inside it and nowhere else: ";
const std::string kPassage =
    " Inside that block the user selected this exact passage \u2014 confine the change to it: \"";

TEST(AnchoredEditPromptText, TheInstructionIsWhatTheUserTypedWithoutThePassageOrTheFrame) {
  // A framed message with nothing typed gives "", while text not starting with the frame gives
  // nullopt. A typed ending of "\"." is kept when no passage precedes it.
  const struct {
    std::string message;
    std::optional<std::string> instruction;
  } cases[] = {
      {kPinned + "Make it shorter", "Make it shorter"},
      {kPinned + "Make it shorter" + kPassage + "the ridge capping\".", "Make it shorter"},
      {kPinned + "Say \"done\".", "Say \"done\"."},
      {kPinned, ""},
      {"Make it shorter", std::nullopt},
      {"Anchored edit on report r1 without the rest", std::nullopt},
      {"Please: " + kPinned + "x", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(anchoredEditInstruction(c.message), c.instruction);
  }
}

}  // namespace
}  // namespace tessarel::anchored_edit_prompt_text_test
