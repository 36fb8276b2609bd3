/*
 * Shows the item count, the total, and optional tax and before-margin amounts in one of two
 * layouts, full or compact. One set of labels serves both: bind() stores the inputs and rebind()
 * derives the visibility, text and style of each label from them and from the environment's theme
 * and currency. The environment calls rebind() too, so a change there redraws the last inputs
 * without the owner binding again. The text functions at the top need no widget.
 */
#include "app/screens/assessments/widgets/line_item_views/line_item_total_bar.h"

#include "app/screens/assessments/widgets/line_item_views/line_item_cost_text.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_display_texts.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_view_style.h"
#include "app/services/line_items/line_items_components.h"
#include "shared/src/models/model_text.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {

std::string toString(LineItemTotalBarStyle style) {
  return memberText("LineItemTotalBarStyle", style == LineItemTotalBarStyle::full ? "full" : "compact");
}

namespace {

// The rate is a fraction and not a percentage: a total of 200 at 0.1 gives 220. Without a rate the
// gross is the total itself.
double grossOf(const LineItemTotalBarInputs& inputs) {
  return inputs.taxRate ? inputs.total * (1 + *inputs.taxRate) : inputs.total;
}

TextStyle weighted(TextStyle style, int weight) {
  style.fontWeight = weight;
  return style;
}

}  // namespace

// An unavailable total wins over the tax, so no amount is printed from it. Otherwise 3 items, a
// total of 200 and a rate of 0.1 named "GST" read as 3 items, 200 + GST 20 = 220 incl., each
// amount in the currency's format. A rate of 0 still counts as a rate and takes this long form.
std::string lineItemTotalSummary(const LineItemTotalBarInputs& inputs, const std::string& currencySymbol) {
  using LineItemsComponents::formatMoney;
  if (inputs.totalUnavailable) return std::to_string(inputs.itemCount) + " items • total unavailable";
  const std::string head = std::to_string(inputs.itemCount) + " items • " + formatMoney(currencySymbol, inputs.total);
  if (!inputs.taxRate) return head + " total";
  const double gross = grossOf(inputs);
  return head + " + " + inputs.taxName + " " + formatMoney(currencySymbol, gross - inputs.total) + " = " +
         formatMoney(currencySymbol, gross) + " incl.";
}

// Gives the gross amount, tax included, and not the tax alone: 220 for a total of 200 at 0.1. None
// means that the tax label is hidden.
std::optional<std::string> lineItemCompactTaxText(const LineItemTotalBarInputs& inputs,
                                                  const std::string& currencySymbol) {
  if (!inputs.taxRate || inputs.totalUnavailable) return std::nullopt;
  return "• inc " + inputs.taxName + " " + LineItemsComponents::formatMoney(currencySymbol, grossOf(inputs));
}

// The labels for both layouts are made and packed once here; changing the style later only shows,
// hides and restyles them.
LineItemTotalBar::LineItemTotalBar()
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      environment_(*this, [this] { rebind(); }),
      surface_(Gtk::make_managed<DecoratedBox>(BoxDecoration{})) {
  set_name("line_item_total_bar");
  row_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  Gtk::Box* row = row_;
  auto* left = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  auto* leftLine = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  auto* right = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  // These labels may be cut short with an ellipsis, so a narrow bar takes the room from them and
  // leaves the amounts on the right whole.
  for (Gtk::Label* label : {&title_, &summary_, &count_, &tax_}) {
    label->set_xalign(0);
    label->set_ellipsize(Pango::ELLIPSIZE_END);
  }
  for (Gtk::Label* label : {&total_, &beforeMargin_}) {
    label->set_xalign(1);
    label->set_halign(Gtk::ALIGN_END);
  }
  title_.set_name("line_item_total_bar_title");
  summary_.set_name("line_item_total_bar_summary");
  total_.set_name("line_item_total_bar_total");
  beforeMargin_.set_name("line_item_total_bar_before_margin");
  left->set_hexpand(true);
  left->set_valign(Gtk::ALIGN_CENTER);
  left->pack_start(title_, Gtk::PACK_SHRINK);
  left->pack_start(summary_, Gtk::PACK_SHRINK);
  leftLine->pack_start(count_, Gtk::PACK_SHRINK);
  leftLine->pack_start(tax_, Gtk::PACK_SHRINK);
  left->pack_start(*leftLine, Gtk::PACK_SHRINK);
  right->set_valign(Gtk::ALIGN_CENTER);
  right->pack_start(total_, Gtk::PACK_SHRINK);
  right->pack_start(beforeMargin_, Gtk::PACK_SHRINK);
  row->pack_start(*left, Gtk::PACK_EXPAND_WIDGET);
  row->pack_start(*right, Gtk::PACK_SHRINK);
  surface_->pack_start(*row, Gtk::PACK_EXPAND_WIDGET);
  pack_start(top_, Gtk::PACK_SHRINK);
  pack_start(*surface_, Gtk::PACK_SHRINK);
  pack_start(bottom_, Gtk::PACK_SHRINK);
  show_all();
  sealLineItemView(*this);
}

void LineItemTotalBar::bind(LineItemTotalBarInputs inputs) {
  inputs_ = std::move(inputs);
  bound_ = true;
  rebind();
}

void LineItemTotalBar::rebind() {
  // The environment can report a change before the first bind(), when there are no inputs to show
  // yet.
  if (!bound_) return;
  const ThemeData& theme = environment_.theme();
  const std::string& symbol = environment_.currencySymbol();
  const ColorScheme& scheme = theme.colorScheme;
  const TextTheme& text = theme.textTheme;
  const bool full = inputs_.style == LineItemTotalBarStyle::full;
  surface_->setDecoration(BoxDecoration{.color = scheme.primaryContainer.withOpacity(0.3)});
  row_->set_margin_start(16);
  row_->set_margin_end(16);
  row_->set_margin_top(full ? 12 : 6);
  row_->set_margin_bottom(full ? 12 : 6);
  // The full bar shows the widget above the surface and the compact bar the one below it, so
  // exactly one of the two is visible.
  top_.set_visible(full);
  bottom_.set_visible(!full);
  title_.set_visible(full);
  summary_.set_visible(full);
  count_.set_visible(!full);
  // The full style needs no tax label because its summary line already contains the tax.
  const std::optional<std::string> tax = full ? std::nullopt : lineItemCompactTaxText(inputs_, symbol);
  tax_.set_visible(tax.has_value());
  // Only the labels of the current style get new text. Those of the other style may keep what they
  // last showed, which does no harm while they are hidden, and a change of style comes through
  // here again.
  if (full) {
    setLineItemMarkup(title_, styledText("Total", weighted(text.titleSmall, 600), scheme.onSurface));
    setLineItemMarkup(summary_,
                      styledText(lineItemTotalSummary(inputs_, symbol), text.bodySmall, scheme.onSurfaceVariant));
  } else {
    setLineItemMarkup(count_,
                      styledText(std::to_string(inputs_.itemCount) + " items", text.labelMedium, scheme.onSurface));
    if (tax) setLineItemMarkup(tax_, styledText(*tax, text.labelSmall, scheme.onSurfaceVariant));
  }
  const TextStyle totalStyle = weighted(full ? text.headlineSmall : text.titleMedium, 700);
  setLineItemMarkup(total_,
                    inputs_.totalUnavailable
                        ? LineItemsComponents::unavailableCostMarkup(totalStyle, scheme.error)
                        : LineItemsComponents::costTextMarkup(symbol, inputs_.total, totalStyle, scheme.primary));
  // Presence decides and not the amount, so a before-margin total of 0 is still shown.
  beforeMargin_.set_visible(inputs_.beforeMarginTotal.has_value());
  beforeMargin_.set_margin_top(full ? 2 : 0);
  if (inputs_.beforeMarginTotal) {
    TextStyle style = full ? text.bodySmall : text.labelSmall;
    // Only the full style replaces the theme's font size; the compact one keeps that of
    // labelSmall.
    if (full) style.fontSize = 11;
    setLineItemMarkup(beforeMargin_, styledText(LineItemsComponents::beforeMarginText(inputs_.showMarkup, symbol,
                                                                                      *inputs_.beforeMarginTotal),
                                                style, scheme.onSurfaceVariant));
  }
}

// Lists the shown texts from left to right and top to bottom, without markup. get_visible() reads
// each label's own flag and not its parents', so the result is the same while the bar itself is
// hidden; testing the flag also keeps out old text left in the other style's labels.
std::vector<std::string> LineItemTotalBar::texts() const {
  std::vector<std::string> texts;
  for (const Gtk::Label* label : {&title_, &summary_, &count_, &tax_, &total_, &beforeMargin_}) {
    if (label->get_visible()) texts.push_back(label->get_text());
  }
  return texts;
}

}  // namespace tessarel
