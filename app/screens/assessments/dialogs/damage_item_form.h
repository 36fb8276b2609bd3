#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/async/future.h"
#include "shared/src/models/damage_item.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

// What the damage item form gives on submit.
struct DamageItemData {
  std::string name;
  std::string description;
  DamageType damageType = DamageType::abrasion;
  std::optional<DamageCause> damageCause;
  std::string severity;
  std::string materials;
  std::optional<PolicyPayoutType> policyPayoutType;
};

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
