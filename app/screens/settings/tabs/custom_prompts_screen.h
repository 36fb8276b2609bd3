#pragma once

#include <gtkmm/box.h>

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class CustomPromptsTab;

// The page of "/custom-prompts" ("CustomPromptsScreen"): a bar with only "Back" ("custom_prompts_back"), which closes
// the page when there is one to go back to, over the prompt list. Main loop only; `container` outlives it.
class CustomPromptsScreen : public Gtk::Box {
 public:
  explicit CustomPromptsScreen(platform::ProviderContainer& container);

  [[nodiscard]] CustomPromptsTab& tab() { return *tab_; }

 private:
  CustomPromptsTab* tab_ = nullptr;
};

}  // namespace tessarel
