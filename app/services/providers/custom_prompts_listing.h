#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/async/future.h"
#include "shared/src/models/custom_prompt.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

// The rules of the custom prompts screens, without a toolkit.

// "Shared with your company — ..." for a user with a company, else the personal line.
[[nodiscard]] std::string customPromptsSubtitle(bool hasCompany);
// The applied form of a search text: trimmed and lower-cased.
[[nodiscard]] std::string customPromptQuery(std::string_view text);
// The prompts whose lower-cased name or content holds `query`, in list order; all of them for "".
[[nodiscard]] std::vector<std::shared_ptr<CustomPrompt>> filterCustomPrompts(
    const std::vector<std::shared_ptr<CustomPrompt>>& prompts, const std::string& query);

// The card grid on `width`, the width left after the 16 on each side: one column under 700, else
// floor((width + 12) / 332) held within 2..4; cards 12 apart.
[[nodiscard]] int customPromptColumns(double width);
[[nodiscard]] double customPromptCardWidth(double width, int columns);
// The hover panel: the card's width held within 280..500, at most 350 high.
inline constexpr double kCustomPromptPreviewMaxHeight = 350;
[[nodiscard]] double customPromptPreviewWidth(double cardWidth);

// "View prompt", "Edit prompt" or "Add prompt".
[[nodiscard]] std::string customPromptEditorTitle(bool readOnly, bool existing);
// "Are you sure you want to delete "<name>"? This action cannot be undone."
[[nodiscard]] std::string customPromptDeleteQuestion(const std::string& name);

// What the editor saves: both texts trimmed.
struct CustomPromptDraft {
  std::string content;
  std::string name;
};
// None when the trimmed name or the trimmed content is empty: nothing is saved then.
[[nodiscard]] std::optional<CustomPromptDraft> customPromptDraft(std::string_view name, std::string_view content);

// The toast a write ends with.
struct CustomPromptOutcome {
  bool failed = false;
  std::string text;
};
// Updates the prompt of `id`, or creates one without: "Prompt updated" or "Prompt created", else "Failed to update
// prompt: " or "Failed to create prompt: " and the failure's text. `container` outlives the call.
[[nodiscard]] platform::Future<CustomPromptOutcome> saveCustomPrompt(platform::ProviderContainer& container,
                                                                     std::optional<std::string> id,
                                                                     CustomPromptDraft draft);
// "Prompt deleted", else "Failed to delete prompt: " and the failure's text.
[[nodiscard]] platform::Future<CustomPromptOutcome> removeCustomPrompt(platform::ProviderContainer& container,
                                                                       std::string id);

}  // namespace tessarel
