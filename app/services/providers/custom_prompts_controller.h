#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/services/providers/custom_prompts_listing.h"
#include "platform/async/future.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/notifier_provider.h"
#include "shared/src/logging/screen_notice.h"

namespace tessarel {

// The writes of the custom prompts tab, which outlive its widgets and its editor's: the save of the open editor (which
// closes once the save went through and stays open with what was typed when it failed) and the deletions under way,
// each sent once however often it is pressed, with what each tells the user. Main loop only.
class CustomPromptsController final : public platform::ControllerNotifier {
 public:
  // An editor opens: nothing saved by it yet.
  void editorOpened();
  [[nodiscard]] bool saving() const { return saving_; }
  // True once the save of the editor opened last went through: the editor closes.
  [[nodiscard]] bool saved() const { return saved_; }
  // Updates the prompt of `id`, or creates one without; nothing while a save runs.
  void save(std::optional<std::string> id, CustomPromptDraft draft);

  [[nodiscard]] bool deleting(const std::string& id) const { return deleting_.contains(id); }
  // After the user confirmed.
  void remove(std::string id);

  [[nodiscard]] std::vector<ScreenNotice> takeNotices() { return notices_.take(); }

 private:
  [[nodiscard]] static platform::Future<void> runSave(std::shared_ptr<CustomPromptsController> self,
                                                      std::optional<std::string> id, CustomPromptDraft draft);
  [[nodiscard]] static platform::Future<void> runRemove(std::shared_ptr<CustomPromptsController> self, std::string id);
  void tell(const CustomPromptOutcome& outcome);

  bool saving_ = false;
  bool saved_ = false;
  std::set<std::string> deleting_;
  Notices<> notices_;
};

// The tab's writes; disposed with the tab and its editor once nothing of them runs.
extern const platform::NotifierProvider<CustomPromptsController> customPromptsControllerProvider;

}  // namespace tessarel
