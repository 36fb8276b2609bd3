#pragma once

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/separator.h>

#include <optional>
#include <string>
#include <vector>

#include "app/screens/assessments/widgets/line_item_views/line_item_view_environment.h"

namespace tessarel {

class DecoratedBox;

enum class LineItemTotalBarStyle { full, compact };

// "LineItemTotalBarStyle.full".
[[nodiscard]] std::string toString(LineItemTotalBarStyle style);

// What the caller counted and summed.
struct LineItemTotalBarInputs {
  int itemCount = 0;
  double total = 0;               // net, before tax
  bool totalUnavailable = false;  // an item's cost is unavailable: no figure is shown
  std::optional<double> taxRate;  // 0.15 means 15 %; none shows no tax figures
  std::string taxName = "GST";
  std::optional<double> beforeMarginTotal;  // none hides the pre-margin line
  bool showMarkup = false;
  LineItemTotalBarStyle style = LineItemTotalBarStyle::full;
};

// The full bar's line under "Total": "12 items • $4,500.00 total", or with a rate "12 items • $4,500.00 + GST $675.00
// = $5,175.00 incl."; the count is never made singular. An unavailable total reads "12 items • total unavailable".
[[nodiscard]] std::string lineItemTotalSummary(const LineItemTotalBarInputs& inputs, const std::string& currencySymbol);
// The compact bar's tax text: "• inc GST $5,175.00"; none without a rate.
[[nodiscard]] std::optional<std::string> lineItemCompactTaxText(const LineItemTotalBarInputs& inputs,
                                                                const std::string& currencySymbol);

// The strip of totals under (or above) a list or table of line items, on a 30 % tint of the primary container: the
// full style with a divider along its top, "Total" and the summary at the left and the net total large at the
// right; the compact style lower, with a divider along its bottom, the count and the gross figure at the left. The
// large figure is always the net total. Stateless: the caller binds it with new sums. Main loop only.
class LineItemTotalBar : public Gtk::Box {
 public:
  LineItemTotalBar();

  void bind(LineItemTotalBarInputs inputs);
  [[nodiscard]] const LineItemTotalBarInputs& inputs() const { return inputs_; }
  // The texts as shown, top to bottom and left to right; hidden ones left out.
  [[nodiscard]] std::vector<std::string> texts() const;

 private:
  void rebind();

  LineItemViewEnvironment environment_;
  LineItemTotalBarInputs inputs_;
  bool bound_ = false;
  Gtk::Separator top_;
  DecoratedBox* surface_;
  Gtk::Box* row_;
  Gtk::Separator bottom_;
  Gtk::Label title_;
  Gtk::Label summary_;
  Gtk::Label count_;
  Gtk::Label tax_;
  Gtk::Label total_;
  Gtk::Label beforeMargin_;
};

}  // namespace tessarel
