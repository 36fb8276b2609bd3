#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/json/json_reader.h"

namespace Gtk {
class Button;
class Entry;
class Widget;
}  // namespace Gtk

namespace tessarel {
class CustomFieldDefinition;
class CustomFieldOption;
namespace platform {
class ProviderContainer;
}
}  // namespace tessarel

// The custom field popovers that chips and inline editors open, each in the module's popover. Main loop only.
namespace cadix {

// The outcome of an edit: a value to store, or none to clear the field.
struct CustomFieldEdit {
  std::optional<tessarel::Json> value;
};

// `text` escaped, in the theme's on-surface colour at `alpha` of 255 over the surface, in a named size and weight.
[[nodiscard]] std::string customFieldSpan(const std::string& text, int alpha, int weight = 400,
                                          const char* namedSize = "small");

// A compact (28 px high) text button, or the theme's filled one.
[[nodiscard]] Gtk::Button* makeCustomFieldButton(const std::string& label, const std::string& name, bool filled);
// A flat button showing the icon `icon` at `size` px in on-surface at `alpha` of 255, named after `action`.
[[nodiscard]] Gtk::Button* makeCustomFieldIconButton(const std::string& name, const std::string& icon,
                                                     const std::string& action, int size, int alpha);

// Lets only digits, the point and the minus sign into `entry`, typed or pasted.
void keepCustomFieldNumericInput(Gtk::Entry& entry);

// The text popover: the title, a box with `initial`, "Clear" (an empty text) and "Save" or Enter (the text as typed).
// Names "custom_field_text_popover", "custom_field_text_entry", "custom_field_text_clear", "custom_field_text_save".
[[nodiscard]] tessarel::platform::Future<std::optional<std::string>> showCustomFieldTextPopover(Gtk::Widget& anchor,
                                                                                                std::string title,
                                                                                                std::string initial,
                                                                                                bool numeric);
// "Select option": "—" first (an empty text), then one row per option (its id). Rows "custom_field_option_none" and
// "custom_field_option_" + id.
[[nodiscard]] tessarel::platform::Future<std::optional<std::string>> showCustomFieldSingleSelect(
    Gtk::Widget& anchor, std::vector<tessarel::CustomFieldOption> options, std::string current);
// "Select options": rows toggle, "Done" gives the selection in the order it was made, "Cancel" none. Rows
// "custom_field_option_" + id, "custom_field_multi_cancel", "custom_field_multi_done".
[[nodiscard]] tessarel::platform::Future<std::optional<std::vector<std::string>>> showCustomFieldMultiSelect(
    Gtk::Widget& anchor, std::vector<tessarel::CustomFieldOption> options, std::vector<std::string> selected);

// The popover editor of the field's type for `value`, anchored at `anchor`: text, number, date (titled
// `dateTitle`), either select (nothing without options), or the user picker over the project's users. Completes
// with the edit, none when the user changed nothing. `container` outlives the edit.
[[nodiscard]] tessarel::platform::Future<std::optional<CustomFieldEdit>> editCustomFieldValue(
    Gtk::Widget& anchor, tessarel::platform::ProviderContainer& container, std::string projectId,
    std::shared_ptr<tessarel::CustomFieldDefinition> field, std::optional<tessarel::Json> value, std::string dateTitle);

}  // namespace cadix
