#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/screens/assessments/widgets/images/damage_item_input_form.h"
#include "platform/async/future.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

struct DamageItemFormOptions {
  // "New Damage Item" or "Edit Damage Item".
  std::string title = "New Damage Item";
  // The fields it opens with; an edit passes the item's.
  DamageItemData initial;
  // Runs the request of a submit. While it runs the form is disabled with a spinner; it closes when the request
  // succeeds, and a failure enables it again with the entry kept (the caller shows the error).
  std::function<platform::Future<void>(DamageItemData)> onSubmit;
};

// The damage item form ("damage_item_form": fields "damage_item_form_name", "_description", "_type", "_cause",
// "_severity", "_materials", "_payout"; buttons "damage_item_form_cancel" and "damage_item_form_submit") as an
// overlay dialog over `context` that a barrier tap does not dismiss. Completes when it closes: after "Cancel", or
// after a submit whose request succeeded. Fails as showOverlayDialog without an overlay. Main loop only.
[[nodiscard]] platform::Future<void> showDamageItemForm(Gtk::Widget& context, DamageItemFormOptions options);

// The fields of `item` as the form opens them for an edit.
[[nodiscard]] DamageItemData damageItemDataOf(const DamageItem& item);

}  // namespace tessarel
