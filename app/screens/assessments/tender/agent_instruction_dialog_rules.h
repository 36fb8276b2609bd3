#pragma once

#include <string>
#include <string_view>

namespace tessarel {

inline constexpr std::string_view kAgentInstructionTitle = "Tell the agent what to do";
inline constexpr int kAgentInstructionWidth = 600;
inline constexpr std::string_view kAgentInstructionHint = "e.g. price only the concrete package for now";
inline constexpr int kAgentInstructionMinLines = 3;
inline constexpr int kAgentInstructionMaxLines = 8;
inline constexpr int kAgentInstructionMaxCharacters = 5000;

// The line above the field and the primary button follow whether some input is still being indexed, not the
// delivery in force: dispatch decides that later.
[[nodiscard]] std::string_view agentInstructionExplanation(bool indexPending);
[[nodiscard]] std::string_view agentInstructionSubmitLabel(bool indexPending);

// Text of white space alone cannot be sent.
[[nodiscard]] bool agentInstructionCanSubmit(std::string_view text);
// What the dialog completes with: the text without the white space around it.
[[nodiscard]] std::string agentInstructionResult(std::string_view text);

}  // namespace tessarel
