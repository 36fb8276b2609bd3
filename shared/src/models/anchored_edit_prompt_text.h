#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessarel {

// The fixed words of the message an anchored edit of an authored document sends to the agent. The agent needs the
// whole message; the conversation shows the user only the instruction they typed.
inline constexpr std::string_view kAnchoredEditLead = "Anchored edit on ";
inline constexpr std::string_view kAnchoredEditInstructionMarker =
    "\" \u2014 read that anchor first, then apply this instruction inside it and nowhere else: ";
inline constexpr std::string_view kAnchoredEditPassageMarker =
    " Inside that block the user selected this exact passage \u2014 confine the change to it: \"";

// The instruction of a message built from those words ("Make it shorter"); none for any other text.
[[nodiscard]] std::optional<std::string> anchoredEditInstruction(std::string_view message);

}  // namespace tessarel
