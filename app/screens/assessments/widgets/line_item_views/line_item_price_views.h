#pragma once

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include <string>
#include <vector>

#include "app/screens/assessments/widgets/line_item_views/line_item_display_texts.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_wrap_row.h"
#include "shared/src/theme/theme_data.h"

namespace tessarel {

// A label that asks for at most `maxWidth` pixels and ellipsises beyond.
class LineItemCappedLabel : public Gtk::Label {
 public:
  explicit LineItemCappedLabel(int maxWidth);

 protected:
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;

 private:
  int maxWidth_;
};

// The tax-inclusive price block, right-aligned: "Total (ex GST)" in 9 px (at most 120 px wide), the total's cost text
// in bold title style in the primary colour, and "inc GST " with the total × (1 + rate) in 9 px.
class LineItemGstPricing : public Gtk::Box {
 public:
  LineItemGstPricing();

  void bind(const std::string& taxName, double total, double taxRate, const std::string& currencySymbol,
            const ThemeData& theme);
  [[nodiscard]] std::vector<std::string> texts() const;

 private:
  LineItemCappedLabel title_;
  Gtk::Label total_;
  Gtk::Label gross_;
};

// A right-aligned wrapping line, 12 px apart, of "<label> <money>" texts in 10 px for the entries above 0; hidden
// when none is.
class LineItemCostBreakdownRow : public LineItemWrapRow {
 public:
  LineItemCostBreakdownRow();

  void bind(const LineItemsComponents::CostBreakdown& breakdown, const std::string& currencySymbol,
            const ThemeData& theme);
  // The texts shown, in order.
  [[nodiscard]] std::vector<std::string> texts() const;

 private:
  std::vector<Gtk::Label*> labels_;
};

}  // namespace tessarel
