#pragma once

#include <string>

#include "shared/src/services/chat/chat_session_params.h"

namespace tessarel::platform {
class Ref;
}  // namespace tessarel::platform

namespace tessarel {

// The rules of a hub project's chat, without the toolkit: the project id is both the key and the session's
// assessment.
struct ProjectChatContext {
  std::string projectId;

  [[nodiscard]] std::string sessionKey() const { return projectId; }
  [[nodiscard]] ChatSessionParams sessionParams() const { return {.assessmentUid = projectId}; }
  // Line item and task tools reload the project's issues, the task lists, the attention list and the project's
  // finance and schedule; project tools the project and the attention list; a daily log the project's logs, its
  // bundle and the attention list; proposals the project's proposals and the attention list.
  void onToolCompleted(const platform::Ref& ref, const std::string& toolName) const;
};

}  // namespace tessarel
