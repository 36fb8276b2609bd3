#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "shared/src/models/record_summary_prompt.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

// The picker's answer: a predefined prompt, custom instructions (trimmed, never empty), or nothing (closed).
using SummaryPromptChoice = std::variant<std::monostate, RecordSummaryPrompt, std::string>;

// The grid of prompt cards and the custom-instructions card ("summary_prompt_picker_body"): a spinner while the
// prompts load ("summary_prompt_picker_loading"), "Failed to load summary templates.\n" and the error when they fail
// ("summary_prompt_picker_error"), else one card per prompt ("summary_prompt_card_<i>") in `columns` columns and
// "Custom instructions" ("summary_prompt_custom"). Blank instructions keep it open. Main loop only.
class SummaryPromptPickerBody : public Gtk::Box {
 public:
  SummaryPromptPickerBody(platform::ProviderContainer& container, int columns,
                          std::function<void(SummaryPromptChoice)> onSelected);
  ~SummaryPromptPickerBody() override;

  void chooseCustom();

 private:
  void rebuild();
  [[nodiscard]] static platform::Future<void> runCustom(SummaryPromptPickerBody* self,
                                                        platform::CancellationToken token);

  platform::ProviderContainer& container_;
  int columns_;
  std::function<void(SummaryPromptChoice)> onSelected_;
  platform::CancellationScope scope_;
};

// Below 768 wide a full-window page with one column ("summary_prompt_picker_page"), else a dialog of at most 720 by
// 640 with two ("summary_prompt_picker_dialog"); titled "Regenerate summary" or "Generate summary". Completes with
// the choice, nothing when closed.
[[nodiscard]] platform::Future<SummaryPromptChoice> showSummaryPromptPicker(Gtk::Widget& context,
                                                                            platform::ProviderContainer& container,
                                                                            bool regenerate);

// "Custom instructions" with the field "Describe how you want the summary written…": the trimmed text on
// "Generate", nothing on "Cancel" or for blanks.
[[nodiscard]] platform::Future<std::optional<std::string>> promptCustomSummaryInstructions(Gtk::Widget& context);

}  // namespace tessarel
