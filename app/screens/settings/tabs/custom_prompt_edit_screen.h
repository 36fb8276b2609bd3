#pragma once

#include <optional>
#include <string>

#include "app/services/providers/custom_prompts_listing.h"
#include "platform/async/future.h"
#include "platform/state/provider_container.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

// The editor of one prompt over the whole window ("custom_prompt_editor"): its bar with the title
// ("custom_prompt_editor_title"), the leading close ("custom_prompt_editor_close": "Cancel", or "Back" read-only) and,
// unless read-only, "Save" ("custom_prompt_editor_save"); the name ("custom_prompt_editor_name") over the markdown
// editor ("custom_prompt_editor_content"), at most 900 wide; read-only, the note "custom_prompt_editor_managed".
// "Save" with a blank name or content does nothing; else it saves the prompt of `id` (none: a new one) through
// customPromptsControllerProvider and is off while the save runs. The editor closes once the save went through and
// stays open with what was typed when it failed; the tab tells either. Completes when the editor closed.
[[nodiscard]] platform::Future<void> showCustomPromptEditor(Gtk::Widget& context,
                                                            platform::ProviderContainer& container, std::string title,
                                                            std::optional<std::string> id, std::string name,
                                                            std::string content, bool readOnly);

}  // namespace tessarel
