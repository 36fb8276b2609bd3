#include "shared/src/models/anchored_edit_prompt_text.h"

namespace tessarel {

std::optional<std::string> anchoredEditInstruction(std::string_view message) {
  if (!message.starts_with(kAnchoredEditLead)) return std::nullopt;
  const std::size_t marker = message.find(kAnchoredEditInstructionMarker);
  if (marker == std::string_view::npos) return std::nullopt;
  std::string_view instruction = message.substr(marker + kAnchoredEditInstructionMarker.size());
  // The passage follows the instruction, which the user may have ended with the same words: the last one is ours.
  if (const std::size_t passage = instruction.rfind(kAnchoredEditPassageMarker);
      passage != std::string_view::npos && instruction.ends_with("\".")) {
    instruction = instruction.substr(0, passage);
  }
  return std::string(instruction);
}

}  // namespace tessarel
