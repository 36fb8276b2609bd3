#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "platform/state/ref.h"
#include "shared/src/services/chat/chat_panel_mode.h"
#include "shared/src/services/chat/chat_session_params.h"

namespace tessarel {

class Annotation;
struct ChatMessageDraft;

inline constexpr const char* kAutoSyncingAnnotationsLog = "Auto-syncing ";

// What is drawn on the image in view, prepared for the chat; none when the view has nothing to give.
using AssessmentChatAnnotationsGetter = std::function<std::optional<std::vector<std::shared_ptr<Annotation>>>()>;

// What the assessment chat knows of the screen it sits on: the assessment (also its session key), the panel's
// mode, and the image (primary mode) or document page (document mode) in view. The two getters read the image
// measurement view live: `annotationsGetter` gives its annotations for chat, `drawablesGetter` its drawables
// already converted to annotations normalised to the fitted image; the first wins. Immutable value; the rules
// below need no toolkit, so they are tested without a window.
struct AssessmentChatContext {
  std::string assessmentId;
  ChatPanelMode mode = ChatPanelMode::primary;
  std::optional<std::string> contextImageId;
  std::optional<std::string> assessmentFileId;
  std::optional<std::int64_t> pageNumber;
  AssessmentChatAnnotationsGetter annotationsGetter;
  AssessmentChatAnnotationsGetter drawablesGetter;

  // "image:" + the image id, absent parts as "null".
  [[nodiscard]] std::string imageContextKey() const;
  // "file:" + the file id + ":" + the page, absent parts as "null".
  [[nodiscard]] std::string fileContextKey() const;
  // The image, file and page joined by "|", absent parts as "null".
  [[nodiscard]] std::string contextSignature() const;
  [[nodiscard]] ChatSessionParams sessionParams() const;

  // What goes with a message, in order: the document page (document mode) or the image and its annotations
  // (primary mode) unless its chip was dismissed, the pending summary edit's tool constraints, the draft's
  // attachments and the line items selected for the chat.
  [[nodiscard]] Json buildMessageMetadata(const platform::Ref& ref, const ChatMessageDraft& draft) const;
  // After the line items changed under the running agent: the tree and the assessment lists.
  void onFingerprintChanged(const platform::Ref& ref) const;
  // While a file of the assessment is being indexed; watched, so that a provider reading it follows the flag.
  [[nodiscard]] bool eventTriggerPending(const platform::Ref& ref) const;

 private:
  [[nodiscard]] std::optional<std::vector<std::shared_ptr<Annotation>>> annotationsForChat() const;
};

// The session controller's probe of the assessment's line items: {"count", "total_cost"}, compared by value.
[[nodiscard]] platform::Future<Json> fetchAssessmentChatFingerprint(platform::Ref ref, std::string assessmentId);

}  // namespace tessarel
