/*
 * Checks the plain rules behind the instruction dialog: one pending flag picks both the
 * explanation and the submit label, while the typed text alone decides whether it can be sent and
 * what is handed back.
 */
#include "app/screens/assessments/tender/agent_instruction_dialog_rules.h"

#include <gtest/gtest.h>

namespace tessarel::agent_instruction_dialog_rules_test {
namespace {

TEST(AgentInstructionDialogRules, WhileIndexingIsPendingTheInstructionIsQueued) {
  EXPECT_EQ(agentInstructionExplanation(true),
            "This is queued and sent once the last input finishes indexing, so the agent reads it with every source "
            "available.");
  EXPECT_EQ(agentInstructionSubmitLabel(true), "Queue");
}

TEST(AgentInstructionDialogRules, OtherwiseItGoesToTheChatPanelNow) {
  EXPECT_EQ(agentInstructionExplanation(false), "This goes to the chat panel now, where you can follow the reply.");
  EXPECT_EQ(agentInstructionSubmitLabel(false), "Send");
}

// Tabs and newlines count as blank just as spaces do, while blanks around real text do not stop
// it.
TEST(AgentInstructionDialogRules, OnlyTextThatIsNotBlankCanBeSent) {
  for (const char* blank : {"", " ", "   ", "\n\t "})
    EXPECT_FALSE(agentInstructionCanSubmit(blank)) << '"' << blank << '"';
  for (const char* text : {"x", "  price the slab  ", "\nroof\n"}) EXPECT_TRUE(agentInstructionCanSubmit(text)) << text;
}

// Trimming touches the ends alone: the two spaces inside "a  b" survive.
TEST(AgentInstructionDialogRules, TheResultIsTrimmed) {
  EXPECT_EQ(agentInstructionResult("  price only the concrete package for now \n"),
            "price only the concrete package for now");
  EXPECT_EQ(agentInstructionResult("a  b"), "a  b");
}

}  // namespace
}  // namespace tessarel::agent_instruction_dialog_rules_test
