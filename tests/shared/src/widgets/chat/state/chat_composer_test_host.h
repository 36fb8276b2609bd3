#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/state/provider_container.h"
#include "shared/src/models/model_text.h"
#include "shared/src/widgets/chat/state/chat_composer_controller.h"

namespace tessarel::test {

// A composer view without a window: it binds the session's composer controller as the view does and records what
// the view would show of it: each write of the field, the ghost, the focus asked for or given up, the notices and
// the mirrored activity cleared.
class RecordingComposerHost final {
 public:
  // Binds the controller of `key`, as a composer view made now does.
  ChatComposerController& bind(platform::ProviderContainer& container, const std::string& key) {
    subscription_ = container.listen(chatComposerControllerProvider(key),
                                     [this](const std::uint64_t*, const std::uint64_t&) { show(); });
    controller = &container.notifier(chatComposerControllerProvider(key));
    field_ = controller->fieldRevision();
    focus_ = controller->focusRevision();
    activity_ = controller->activityRevision();
    return *controller;
  }
  // The view goes.
  void unbind() {
    subscription_ = {};
    controller = nullptr;
  }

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

 private:
  void show() {
    if (controller == nullptr) return;
    ++redraws;
    if (controller->fieldRevision() != field_) {
      field_ = controller->fieldRevision();
      ++writes;
    }
    if (controller->focusRevision() != focus_) {
      focus_ = controller->focusRevision();
      focused = controller->focusWanted();
    }
    if (controller->activityRevision() != activity_) {
      activity_ = controller->activityRevision();
      ++activityCleared;
    }
    for (ChatComposerNotice& notice : controller->takeNotices()) notices.emplace_back(notice.level, notice.message);
    ghost = controller->ghostText();
  }

  platform::ProviderSubscription subscription_;
  std::uint64_t field_ = 0;
  std::uint64_t focus_ = 0;
  std::uint64_t activity_ = 0;
};

}  // namespace tessarel::test
