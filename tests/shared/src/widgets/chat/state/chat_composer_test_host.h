#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "shared/src/models/model_text.h"
#include "shared/src/widgets/chat/state/chat_composer_controller.h"

namespace tessarel::test {

// A composer view without a window: it keeps the field's text and hands every write back as the field would.
class RecordingComposerHost final : public ChatComposerHost {
 public:
  void notify(ChatNotifyLevel level, const std::string& message) override { notices.emplace_back(level, message); }
  void setFieldText(const std::string& text, std::size_t caret) override {
    ++writes;
    if (controller != nullptr) controller->inputChanged(text, caret, true);
  }
  void setGhostText(const std::string& next) override { ghost = next; }
  void focusField() override { focused = true; }
  void releaseFocus() override { focused = false; }
  void composerChanged() override { ++redraws; }
  void clearMirroredActivity() override { ++activityCleared; }

  // Types `text` as the user would: the whole text with the caret at its end.
  void type(const std::string& text) { controller->inputChanged(text, characterCount(text), true); }
  // The caret between `before` and `after`.
  void type(const std::string& before, const std::string& after) {
    controller->inputChanged(before + after, characterCount(before), true);
  }

  ChatComposerController* controller = nullptr;
  std::vector<std::pair<ChatNotifyLevel, std::string>> notices;
  std::string ghost;
  bool focused = false;
  int writes = 0;
  int redraws = 0;
  int activityCleared = 0;
};

}  // namespace tessarel::test
