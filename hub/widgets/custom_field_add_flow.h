#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/async/future.h"
#include "shared/src/models/custom_field_definition.h"

namespace Gtk {
class Widget;
}

namespace tessarel::platform {
class ProviderContainer;
}

// Adding a custom field to a project: the type, then the name (and options), then the create. Main loop only;
// `container` outlives the flow.
namespace cadix {

// "Field type": the six types in the fixed order. Below 900 px a bottom sheet with "Cancel", else a popover 240 wide
// and at most 380 high at `anchor`. Rows "custom_field_type_" + wire name, "custom_field_type_cancel".
[[nodiscard]] tessarel::platform::Future<std::optional<tessarel::CustomFieldType>> pickCustomFieldType(
    Gtk::Widget& anchor);

// "New <type> field": "Field name" (Enter creates, except for the select types), for select types the options with
// "Add option…" and "Add", then "Cancel" and "Create". Create sends once at a time and closes with the definition;
// a failure is logged as "Failed to create custom field: " and the error, and keeps what was entered. Names
// "custom_field_create_dialog", "custom_field_create_name", "custom_field_create_option_entry",
// "custom_field_create_option_add", "custom_field_create_option_<i>" with "…_remove", "custom_field_create_cancel",
// "custom_field_create_submit", "custom_field_create_spinner".
[[nodiscard]] tessarel::platform::Future<std::optional<std::shared_ptr<tessarel::CustomFieldDefinition>>>
showCreateCustomFieldDialog(Gtk::Widget& context, tessarel::platform::ProviderContainer& container,
                            std::string projectId, tessarel::CustomFieldType type);

// The type, then the dialog; none when the user stopped or `anchor` went meanwhile.
[[nodiscard]] tessarel::platform::Future<std::optional<std::shared_ptr<tessarel::CustomFieldDefinition>>>
showAddCustomFieldFlow(Gtk::Widget& anchor, tessarel::platform::ProviderContainer& container, std::string projectId);

}  // namespace cadix
