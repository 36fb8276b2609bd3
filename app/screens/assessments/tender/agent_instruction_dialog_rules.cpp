/*
 * Picks the dialog's wording from one flag, and trims the text with the same helper that decides
 * whether it may be sent, so text that can be submitted never completes as an empty string.
 */
#include "app/screens/assessments/tender/agent_instruction_dialog_rules.h"

#include "shared/src/utils/trim_text.h"

namespace tessarel {

std::string_view agentInstructionExplanation(bool indexPending) {
  return indexPending ? "This is queued and sent once the last input finishes indexing, so the agent reads it with "
                        "every source available."
                      : "This goes to the chat panel now, where you can follow the reply.";
}

std::string_view agentInstructionSubmitLabel(bool indexPending) { return indexPending ? "Queue" : "Send"; }

bool agentInstructionCanSubmit(std::string_view text) { return !trimUnicodeSpace(text).empty(); }

std::string agentInstructionResult(std::string_view text) { return std::string(trimUnicodeSpace(text)); }

}  // namespace tessarel
