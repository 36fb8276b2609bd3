#pragma once

#include <gtkmm/box.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/async/clock.h"
#include "platform/async/future.h"
#include "platform/async/owned_work.h"
#include "shared/src/models/custom_prompt.h"

namespace Gtk {
class Entry;
class Grid;
class Widget;
}  // namespace Gtk

namespace tessarel {

namespace platform {
class ProviderContainer;
}

// The prompt list ("custom_prompts_tab"): the top bar ("custom_prompts_title", "custom_prompts_subtitle", then
// "custom_prompts_add" for users who may edit, else the chip "custom_prompts_read_only"), the search
// ("custom_prompts_search", applied 300 ms after the last change), and the content by the list's state: a spinner
// ("custom_prompts_loading"), the failure ("custom_prompts_error" with "custom_prompts_retry"), "No matches for ..."
// ("custom_prompts_no_matches"), the empty state ("custom_prompts_empty", "custom_prompts_add_first"), or the card
// grid ("custom_prompts_grid", cards "custom_prompt_card_<i>" with "_name", "_content", "_updated" and "_menu" or
// "_read_only"). Resting the pointer on a card shows its content ("custom_prompt_preview") in the window's overlay.
// Its saves and deletions are the CustomPromptsController's, which tells their outcome to the tab shown then. Main
// loop only; `container` outlives it.
class CustomPromptsTab : public Gtk::Box {
 public:
  explicit CustomPromptsTab(platform::ProviderContainer& container);
  ~CustomPromptsTab() override;

  [[nodiscard]] const std::string& query() const { return query_; }
  [[nodiscard]] int columns() const { return columns_; }
  [[nodiscard]] bool canEdit() const;
  // The flows the cards, the menu and the buttons start; `prompt` null adds one.
  void openEditor(std::shared_ptr<CustomPrompt> prompt, bool readOnly);
  void confirmDelete(std::shared_ptr<CustomPrompt> prompt);
  void showPreview(Gtk::Widget& card, const std::string& content);
  void hidePreview();

 protected:
  void on_parent_changed(Gtk::Widget* previousParent) override;

 private:
  void scheduleRebuild();
  void rebuild();
  void rebuildTopBar();
  void layoutGrid(int width);
  [[nodiscard]] Gtk::Widget* buildCard(const std::shared_ptr<CustomPrompt>& prompt, int index, bool editable);
  void searchChanged();

  platform::ProviderContainer& container_;
  std::string query_;
  int columns_ = 1;
  int gridWidth_ = -1;
  Gtk::Box* topBar_ = nullptr;
  Gtk::Entry* search_ = nullptr;
  Gtk::Box* content_ = nullptr;
  Gtk::Grid* grid_ = nullptr;
  std::vector<Gtk::Widget*> cards_;
  std::unique_ptr<Gtk::Widget> preview_;
  platform::Timer searchDebounce_;
  platform::CancellationScope scope_;
  platform::CoalescedLater rebuildLater_{scope_, [this] { rebuild(); }};
};

}  // namespace tessarel
