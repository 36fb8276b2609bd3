#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/async/future.h"

namespace Gtk {
class Widget;
}

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

struct MoneyAmountDialogOptions {
  std::string title;
  std::string confirmLabel;
  // The start text, as "2.50" for 250; empty without.
  std::optional<std::int64_t> initialCents;
};

// The one amount dialog of the retentions and claims card: the title, a field "Amount" with the fixed prefix "$ "
// (whatever the currency) focused at once, "Cancel" and the confirming button; Enter confirms. Gives the cents
// (parseAmountDialogCents), or none when cancelled or when the text is no amount greater than zero, which then shows
// the module toast "Enter an amount greater than zero." (unless `context` went meanwhile). Names:
// "money_amount_dialog", "money_amount_entry", "money_amount_cancel", "money_amount_confirm". Fails as
// showOverlayDialog without an overlay above `context`. Main loop only; `container` outlives the dialog.
[[nodiscard]] tessarel::platform::Future<std::optional<std::int64_t>> promptAmountCents(
    Gtk::Widget& context, tessarel::platform::ProviderContainer& container, MoneyAmountDialogOptions options);

}  // namespace cadix
