#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "shared/src/services/chat/chat_panel_mode.h"

namespace tessarel {

// What the "Run Assessment" call to action above the assessment chat depends on, as the view gathers it from the
// workspace controllers, the line-item tree and the chat session.
struct AssessmentRunCtaInputs {
  bool assessmentLoaded = false;
  std::optional<std::string> category;
  ChatPanelMode mode = ChatPanelMode::primary;
  bool conversationHasMessages = false;
  // The tree's total count once it has loaded; none while it loads or after it failed.
  std::optional<std::int64_t> loadedLineItemCount;
  bool sessionRunning = false;
};

// Shown only for a loaded assessment that has not been analysed: hidden for a basic assessment outside document
// mode, once the chat has a message, while the agent runs and once the tree has a line item. Pure.
[[nodiscard]] bool isAssessmentRunCtaShown(const AssessmentRunCtaInputs& inputs);

}  // namespace tessarel
