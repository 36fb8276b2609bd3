/*
 * Draws a line item's tax pricing and its cost breakdown as small labels. Both views are built
 * empty and filled by bind, which may be called again and again on the same labels. texts reads
 * the plain text back from the labels, without the markup.
 */
#include "app/screens/assessments/widgets/line_item_views/line_item_price_views.h"

#include <algorithm>

#include "app/screens/assessments/widgets/line_item_views/line_item_cost_text.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_view_style.h"
#include "app/services/line_items/line_items_components.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {

LineItemCappedLabel::LineItemCappedLabel(int maxWidth) : maxWidth_(maxWidth) {
  set_ellipsize(Pango::ELLIPSIZE_END);
  set_single_line_mode(true);
}

// Caps the width the label asks for; longer text is ellipsized. The natural width is cut first and
// the minimum is then held to it, so the minimum cannot exceed the natural: with a cap of 120, a
// request of 150 and 200 becomes 120 and 120.
void LineItemCappedLabel::get_preferred_width_vfunc(int& minimum, int& natural) const {
  Gtk::Label::get_preferred_width_vfunc(minimum, natural);
  natural = std::min(natural, maxWidth_);
  minimum = std::min(minimum, natural);
}

LineItemGstPricing::LineItemGstPricing() : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), title_(120) {
  set_halign(Gtk::ALIGN_END);
  // The braced list needs one pointer type, so the capped label is cast to its base.
  for (Gtk::Label* label : {static_cast<Gtk::Label*>(&title_), &total_, &gross_}) {
    label->set_xalign(1);
    label->set_halign(Gtk::ALIGN_END);
    label->set_single_line_mode(true);
    pack_start(*label, Gtk::PACK_SHRINK);
  }
  show_all();
  sealLineItemView(*this);
}

void LineItemGstPricing::bind(const std::string& taxName, double total, double taxRate,
                              const std::string& currencySymbol, const ThemeData& theme) {
  const ColorScheme& scheme = theme.colorScheme;
  const TextStyle small{.fontSize = 9};
  setLineItemMarkup(title_, styledText(LineItemsComponents::exTaxTitle(taxName), small, scheme.onSurfaceVariant));
  TextStyle title = theme.textTheme.titleMedium;
  title.fontWeight = 700;
  setLineItemMarkup(total_, LineItemsComponents::costTextMarkup(currencySymbol, total, title, scheme.primary));
  // total is before tax and taxRate is a fraction: 200 at 0.1 shows 220 here.
  setLineItemMarkup(
      gross_, LineItemsComponents::costTextMarkup(currencySymbol, total * (1 + taxRate), small, scheme.onSurfaceVariant,
                                                  LineItemsComponents::incTaxLabel(taxName)));
}

std::vector<std::string> LineItemGstPricing::texts() const {
  return {title_.get_text(), total_.get_text(), gross_.get_text()};
}

LineItemCostBreakdownRow::LineItemCostBreakdownRow() : LineItemWrapRow(12, 2, Gtk::ALIGN_END) {
  sealLineItemView(*this);
}

void LineItemCostBreakdownRow::bind(const LineItemsComponents::CostBreakdown& breakdown,
                                    const std::string& currencySymbol, const ThemeData& theme) {
  const LineItemsComponents::CostBreakdown shown = LineItemsComponents::visibleCostBreakdown(breakdown);
  // Labels are added when there are too few and kept when there are too many: after a bind with
  // three entries, one with two reuses the first two labels and hides the third.
  while (labels_.size() < shown.size()) {
    auto* label = Gtk::make_managed<Gtk::Label>();
    label->set_single_line_mode(true);
    append(*label);
    // The labels are managed widgets, so these pointers are for reuse and do not own them.
    labels_.push_back(label);
  }
  for (std::size_t i = 0; i < labels_.size(); ++i) {
    Gtk::Label& label = *labels_[i];
    label.set_visible(i < shown.size());
    // A hidden label keeps the text of an earlier bind.
    if (i >= shown.size()) continue;
    setLineItemMarkup(
        label, styledText(shown[i].first + " " + LineItemsComponents::formatMoney(currencySymbol, shown[i].second),
                          TextStyle{.fontSize = 10}, theme.colorScheme.onSurfaceVariant));
  }
  // With nothing to show the whole row is hidden, so it takes no space in its parent.
  set_visible(!shown.empty());
}

std::vector<std::string> LineItemCostBreakdownRow::texts() const {
  std::vector<std::string> texts;
  for (const Gtk::Label* label : labels_) {
    // Skips the spare labels, whose old text is no longer on show. This reads the label's own
    // flag, so it works even while a parent is hidden.
    if (label->get_visible()) texts.push_back(label->get_text());
  }
  return texts;
}

}  // namespace tessarel
