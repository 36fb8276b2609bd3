#pragma once

#include <string>

#include "shared/src/services/chat/chat_session_params.h"

namespace tessarel::platform {
class Ref;
}  // namespace tessarel::platform

namespace tessarel {

// The rules of the calibration tab's chat, without the toolkit: one conversation ("calibration") about rates.
struct CalibrationChatContext {
  [[nodiscard]] static std::string sessionKey() { return "calibration"; }
  [[nodiscard]] static ChatSessionParams sessionParams() { return {.assessmentCategory = "rate-extraction"}; }
  // New user rates reload the product lists; a changed memory or calibration report reloads the user's and the
  // company's memories, then the tab's board memories and report.
  static void onToolCompleted(const platform::Ref& ref, const std::string& toolName);
};

}  // namespace tessarel
