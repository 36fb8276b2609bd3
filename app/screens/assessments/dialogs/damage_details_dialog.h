#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/async/future.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

// What the damage details dialog shows of one damage.
struct DamageDetailsDialogInputs {
  // One related line item, as the dialog lists it.
  struct LineItem {
    // Its position in the assessment's line-item list; carried, not shown.
    int index = 0;
    std::string description;
    double cost = 0;
  };

  std::string title;
  std::string damageType;
  std::string severity;
  // A fraction, 0 to 1.
  double confidence = 0.85;
  // Markdown; may be empty.
  std::string description;
  std::vector<LineItem> lineItems;
};

// "85.0%": the fraction times 100 with one decimal.
[[nodiscard]] std::string damageConfidenceText(double confidence);
// The symbol, then the cost with two decimals and no grouping: "$1234.50".
[[nodiscard]] std::string damageLineItemCostText(const std::string& symbol, double cost);

// The dialog's card ("damage_details_dialog", at most 450 wide and `maxHeight` high): the title
// ("damage_details_title") with its close button ("damage_details_close"), the cells "damage_details_type",
// "damage_details_severity" and "damage_details_confidence" (cut with an ellipsis), and a scrolling area with the
// description ("damage_details_description") and, when there are any, "Related Line Items:"
// ("damage_details_related") with one row per item ("damage_details_row_<i>": "_description" and "_cost").
// Follows the screen's theme while shown.
[[nodiscard]] std::unique_ptr<Gtk::Widget> buildDamageDetailsDialog(DamageDetailsDialogInputs inputs,
                                                                    std::string currencySymbol, int maxHeight,
                                                                    std::function<void()> close);

// The card as an overlay dialog over `context`, in the currency of the scope around `context`, at most 80 % of the
// window's height; completes when it closes. Fails as showOverlayDialog without an overlay. Main loop only.
[[nodiscard]] platform::Future<void> showDamageDetailsDialog(Gtk::Widget& context, DamageDetailsDialogInputs inputs);

}  // namespace tessarel
