/*
 * Draws a group's row in one of two layouts, a narrow stack or a wide single row, above a line of
 * citation chips that both share. Binding stores the item and its inputs; bindShown then makes the
 * layout it is asked for if need be, gathers one set of facts from the item and lets that layout
 * fill its labels and chips. The width switch calls back to make, bind and place, so the pointer
 * to a layout stays null until that side is first made. Held views go into the slots of the shown
 * side. Toggles, menu choices and action buttons report to the header, which holds the callbacks.
 */
#include "app/screens/assessments/widgets/line_item_views/line_item_group_header.h"

#include <gtkmm/label.h>

#include "app/screens/assessments/widgets/line_item_views/line_item_chip.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_chip_looks.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_cost_text.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_price_views.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_row_rules.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_type_style.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_uid_label.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_view_style.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_width_switch.h"
#include "app/services/line_items/line_item_tag.h"
#include "app/services/line_items/line_items_components.h"
#include "app/services/providers/line_item_tree_helpers.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {

namespace {

// Start indent of the narrow layout's detail line and review control, inside the layout's own
// padding. The citations use it too, at 10 + 26 = 36 px, which lines them up with the detail line.
constexpr int kNarrowIndent = 26;
// Side margin of each layout. The citations sit outside the layouts, so they get the same margin
// separately.
constexpr int kPadding = 10;

// Walks the widgets depth first and gathers what detailTexts reports. A hidden widget cuts off
// everything inside it, so text left from an earlier bind is not reported.
void collectTexts(Gtk::Widget& widget, std::vector<std::string>& texts) {
  if (!widget.get_visible()) return;
  // The chip test comes before the container test: a chip gives its text as one entry and the walk
  // stops there, so labels inside it are not listed again.
  if (auto* chip = dynamic_cast<LineItemChip*>(&widget)) {
    if (!chip->text().empty()) texts.push_back(chip->text());
    return;
  }
  if (auto* label = dynamic_cast<Gtk::Label*>(&widget)) {
    // Material icons are labels as well, with the icon's name or glyph as text, so they are told
    // apart by their style class.
    if (!label->get_style_context()->has_class("material-icon") && !label->get_text().empty()) {
      texts.push_back(label->get_text());
    }
    return;
  }
  if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
    for (Gtk::Widget* child : container->get_children()) collectTexts(*child, texts);
  }
}

}  // namespace

// What one bind decides once for both layouts.
struct LineItemGroupHeader::Facts {
  // A reference, not a copy: a Facts serves the bind it was gathered for and must not outlive the
  // environment's theme.
  const ThemeData& theme;
  std::string symbol;
  std::string id;
  std::string name;
  double cost = 0;
  std::optional<double> taxInclusive;
  std::string taxName;
  LineItemsComponents::CostBreakdown breakdown;
  // Decides in both layouts whether the unit price and the breakdown appear; visibleQuantity does
  // the same for the quantity.
  bool onlyLeaves = false;
  bool visibleQuantity = false;
  std::string unit;
  Color accent;
  std::vector<LineItemTag> tags;
  std::optional<LineItemGroundingSummary> grounding;
  std::vector<std::string> warnings;
};

namespace {

std::string joinedWarnings(const std::vector<std::string>& warnings) {
  std::string joined;
  // The separator goes in front of a warning once something has been joined: "a" and "b" give "a",
  // a blank line and "b", with nothing extra at either end. No warnings give an empty string.
  for (const std::string& warning : warnings) joined += (joined.empty() ? "" : "\n\n") + warning;
  return joined;
}

// The amount is the total with tax already added, not the tax itself.
std::string taxTextMarkup(const std::string& symbol, double amount, const std::string& taxName,
                          const ThemeData& theme) {
  return LineItemsComponents::costTextMarkup(symbol, amount, TextStyle{.fontSize = 9},
                                             theme.colorScheme.onSurfaceVariant,
                                             LineItemsComponents::incTaxLabel(taxName));
}

// Works on a copy, so the theme's own title style keeps its weight. Both the name and the cost use
// the result.
TextStyle boldTitle(const ThemeData& theme) {
  TextStyle style = theme.textTheme.titleMedium;
  style.fontWeight = 700;
  return style;
}

}  // namespace

// The narrow layout: the title row, the indented detail line and the review control.
class LineItemGroupHeader::Narrow : public Gtk::Box {
 public:
  explicit Narrow(LineItemGroupHeader& header) : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), header_(header) {
    title.set_spacing(6);
    name.set_xalign(0);
    name.set_line_wrap(true);
    name.set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
    // The limit of two lines works together with wrapping and ellipsizing: a long name fills two
    // lines and then ends in an ellipsis.
    name.set_lines(2);
    name.set_ellipsize(Pango::ELLIPSIZE_END);
    name.set_hexpand(true);
    title.pack_start(parts.handleSlot, Gtk::PACK_SHRINK);
    title.pack_start(parts.selection, Gtk::PACK_SHRINK);
    title.pack_start(toggle, Gtk::PACK_SHRINK);
    title.pack_start(name, Gtk::PACK_EXPAND_WIDGET);
    title.pack_start(trailingSlot, Gtk::PACK_SHRINK);
    title.pack_start(menu, Gtk::PACK_SHRINK);
    details.set_margin_start(kNarrowIndent);
    details.set_margin_top(4);
    parts.cost.set_single_line_mode(true);
    parts.cost.set_ellipsize(Pango::ELLIPSIZE_END);
    // This is the reading order of the detail line. Breakdown labels are appended later, during a
    // bind, and so follow the confidence chip.
    for (Gtk::Widget* widget : std::initializer_list<Gtk::Widget*>{
             &parts.cost, &tax, &parts.grounding, &parts.warning, &parts.tags, &parts.quantity, &parts.rate,
             &parts.margin, &parts.preMargin, &location, &parts.confidence}) {
      details.append(*widget);
    }
    reviewSlot.set_margin_start(kNarrowIndent);
    reviewSlot.set_margin_top(8);
    pack_start(title, Gtk::PACK_SHRINK);
    pack_start(details, Gtk::PACK_SHRINK);
    pack_start(reviewSlot, Gtk::PACK_SHRINK);
    // Shows everything once; each bind then hides what its item lacks. Calling show_all again
    // after a bind would bring those hidden parts back.
    show_all();
    // The click goes to the header, which looks up the current callback, so new inputs need no
    // reconnecting here.
    toggle.signal_clicked().connect([this] { header_.toggle(); });
  }

  // Sets or hides each part anew, because the same widgets serve one item after another and would
  // otherwise keep the previous item's values.
  void bind(const Facts& f, const LineItem& item, const LineItemGroupHeaderInputs& in) {
    const ThemeData& theme = f.theme;
    parts.bindSelection(item, in, false);
    toggle.bind(f.id, in.isExpanded, f.accent);
    setLineItemMarkup(name, styledText(f.name, boldTitle(theme), theme.colorScheme.onSurface));
    menu.bind(lineItemRowMenu(f.id, static_cast<bool>(in.onEdit), static_cast<bool>(in.onCreateChild),
                              static_cast<bool>(in.onDelete)),
              theme, [this](std::string value) { header_.choose(value); });
    setLineItemMarkup(parts.cost, LineItemsComponents::costTextMarkup(f.symbol, f.cost, boldTitle(theme), f.accent));
    // Hidden without a tax rate. The label may keep its old markup then, but collectTexts skips
    // hidden labels.
    tax.set_visible(f.taxInclusive.has_value());
    if (f.taxInclusive) setLineItemMarkup(tax, taxTextMarkup(f.symbol, *f.taxInclusive, f.taxName, theme));
    parts.bindEvidence(theme, f.id, "line_item_group_", f.grounding, joinedWarnings(f.warnings),
                       static_cast<int>(f.warnings.size()), f.tags);
    // The quantity and the unit price are passed as none unless the group qualifies for them; the
    // margin goes through as the item has it.
    parts.bindPricing(theme, f.symbol, f.unit, f.visibleQuantity ? item.quantity : std::nullopt,
                      f.onlyLeaves ? item.unitPrice : std::nullopt, item.margin, in.showMarkup);
    parts.bindPreMargin(theme, f.symbol, in.showCostBeforeMargin ? item.costBeforeMargin : std::nullopt, in.showMarkup);
    // An absent location and an empty one are treated alike: the chip is hidden and not bound,
    // since binding dereferences the optional.
    const bool located = item.location && !item.location->empty();
    location.set_visible(located);
    if (located) location.bind(LineItemsComponents::locationBadgeLook(theme, *item.location));
    parts.confidence.set_visible(item.confidenceScore.has_value());
    if (item.confidenceScore) parts.confidence.bind(*item.confidenceScore, theme, true);
    bindBreakdown(f, theme);
  }

  // One text per entry, "Labour $420.00", while every child is a leaf.
  void bindBreakdown(const Facts& f, const ThemeData& theme) {
    // Zero when a child is itself a group, which makes the loop below hide every label.
    const std::size_t shown = f.onlyLeaves ? f.breakdown.size() : 0;
    // Labels are kept between binds, so the pool grows to the longest breakdown seen so far. After
    // an item with three entries, one with a single entry fills the first label and hides the
    // other two, ready for reuse.
    while (breakdown_.size() < shown) {
      auto* label = Gtk::make_managed<Gtk::Label>();
      label->set_single_line_mode(true);
      details.append(*label);
      breakdown_.push_back(label);
    }
    for (std::size_t i = 0; i < breakdown_.size(); ++i) {
      breakdown_[i]->set_visible(i < shown);
      // Has to come before the indexing: a surplus label has no entry at i.
      if (i >= shown) continue;
      const auto& [label, amount] = f.breakdown[i];
      setLineItemMarkup(*breakdown_[i], styledText(label + " " + LineItemsComponents::formatMoney(f.symbol, amount),
                                                   TextStyle{.fontSize = 10}, theme.colorScheme.onSurfaceVariant));
    }
  }

  Gtk::Box title{Gtk::ORIENTATION_HORIZONTAL};
  LineItemWrapRow details{8, 6};
  Gtk::Box reviewSlot;
  Gtk::Box trailingSlot;

 private:
  LineItemGroupHeader& header_;
  std::vector<Gtk::Label*> breakdown_;

 public:
  LineItemRowParts parts;
  LineItemGroupToggle toggle;
  Gtk::Label name;
  LineItemRowMenuButton menu;
  Gtk::Label tax;
  LineItemChip location;
};

// The wide layout: one row of check box and toggle, title and id, chips and price, and the actions.
class LineItemGroupHeader::Wide : public Gtk::Box {
 public:
  // Packs from start to end: handle, check box, toggle, the two equal halves, then the trailing
  // slot, the actions and the review slot.
  explicit Wide(LineItemGroupHeader& header)
      : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8), header_(header), actions(16, 0.7, "line_item_group_action_") {
    pack_start(parts.handleSlot, Gtk::PACK_SHRINK);
    pack_start(parts.selection, Gtk::PACK_SHRINK);
    pack_start(toggle, Gtk::PACK_SHRINK);
    main.set_hexpand(true);
    main.set_valign(Gtk::ALIGN_CENTER);
    titleLine.set_spacing(6);
    name.set_xalign(0);
    name.set_line_wrap(true);
    name.set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
    name.set_lines(2);
    name.set_ellipsize(Pango::ELLIPSIZE_END);
    titleLine.pack_start(name, Gtk::PACK_SHRINK);
    titleLine.pack_start(childCount, Gtk::PACK_SHRINK);
    titleLine.pack_start(parts.grounding, Gtk::PACK_SHRINK);
    titleLine.pack_start(parts.warning, Gtk::PACK_SHRINK);
    titleLine.pack_start(parts.tags, Gtk::PACK_SHRINK);
    main.pack_start(titleLine, Gtk::PACK_SHRINK);
    main.pack_start(uid, Gtk::PACK_SHRINK);
    // The title and the figures share the free width equally.
    halves.set_homogeneous(true);
    halves.set_hexpand(true);
    halves.pack_start(main, Gtk::PACK_EXPAND_WIDGET);
    pack_start(halves, Gtk::PACK_EXPAND_WIDGET);
    figures.set_valign(Gtk::ALIGN_CENTER);
    breakdown.setMaxWidth(220);
    price.set_valign(Gtk::ALIGN_CENTER);
    // The cost, tax and pre-margin lines are aligned to the right, so the figures stacked in the
    // price box end at one edge.
    parts.cost.set_single_line_mode(true);
    parts.cost.set_xalign(1);
    tax.set_xalign(1);
    parts.preMargin.set_xalign(1);
    price.pack_start(parts.cost, Gtk::PACK_SHRINK);
    price.pack_start(tax, Gtk::PACK_SHRINK);
    price.pack_start(parts.preMargin, Gtk::PACK_SHRINK);
    for (Gtk::Widget* widget :
         std::initializer_list<Gtk::Widget*>{&parts.quantity, &parts.rate, &parts.margin, &breakdown, &price}) {
      figures.append(*widget);
    }
    halves.pack_start(figures, Gtk::PACK_EXPAND_WIDGET);
    pack_start(trailingSlot, Gtk::PACK_SHRINK);
    pack_start(actions, Gtk::PACK_SHRINK);
    pack_start(reviewSlot, Gtk::PACK_SHRINK);
    show_all();
    toggle.signal_clicked().connect([this] { header_.toggle(); });
  }

  void bind(const Facts& f, const LineItem& item, const LineItemGroupHeaderInputs& in) {
    const ThemeData& theme = f.theme;
    parts.bindSelection(item, in, false);
    toggle.bind(f.id, in.isExpanded, f.accent);
    setLineItemMarkup(name, styledText(f.name, boldTitle(theme), theme.colorScheme.onSurface));
    // Counts direct children, not all descendants: a group with two items and a subgroup of five
    // shows 3. Without children the badge is hidden instead of showing 0.
    childCount.set_visible(!item.childLineItems.empty());
    if (!item.childLineItems.empty()) {
      childCount.bind({.markup = styledText(std::to_string(item.childLineItems.size()),
                                            TextStyle{.fontSize = 11, .fontWeight = 700}, f.accent),
                       .decoration = LineItemsComponents::tintedChip(f.accent, 0.15, 0, 1, 8)});
    }
    parts.bindEvidence(theme, f.id, "line_item_group_", f.grounding, joinedWarnings(f.warnings),
                       static_cast<int>(f.warnings.size()), f.tags);
    uid.bind(f.id, item, theme);
    parts.bindPricing(theme, f.symbol, f.unit, f.visibleQuantity ? item.quantity : std::nullopt,
                      f.onlyLeaves ? item.unitPrice : std::nullopt, item.margin, in.showMarkup);
    // When there is nothing to show, an empty breakdown is still bound, so that the row does not
    // keep the entries of the item before.
    const bool broken = f.onlyLeaves && !f.breakdown.empty();
    breakdown.bind(broken ? f.breakdown : LineItemsComponents::CostBreakdown(), f.symbol, theme);
    setLineItemMarkup(parts.cost, LineItemsComponents::costTextMarkup(f.symbol, f.cost, boldTitle(theme), f.accent));
    tax.set_visible(f.taxInclusive.has_value());
    if (f.taxInclusive) setLineItemMarkup(tax, taxTextMarkup(f.symbol, *f.taxInclusive, f.taxName, theme));
    // Needs both the flag and a value: with the flag off the cost is withheld, and with it on an
    // unset cost still arrives as none.
    parts.bindPreMargin(theme, f.symbol, in.showCostBeforeMargin ? item.costBeforeMargin : std::nullopt, in.showMarkup);
    actions.bind(lineItemRowActions(static_cast<bool>(in.onEdit), static_cast<bool>(in.onCreateChild),
                                    static_cast<bool>(in.onDelete), "Add subline"),
                 theme, [this](std::string value) { header_.choose(value); });
  }

  Gtk::Box halves{Gtk::ORIENTATION_HORIZONTAL, 16};
  Gtk::Box main{Gtk::ORIENTATION_VERTICAL};
  Gtk::Box titleLine{Gtk::ORIENTATION_HORIZONTAL};
  LineItemWrapRow figures{8, 4, Gtk::ALIGN_END};
  Gtk::Box price{Gtk::ORIENTATION_VERTICAL};
  Gtk::Box trailingSlot;
  Gtk::Box reviewSlot;

 private:
  LineItemGroupHeader& header_;

 public:
  LineItemRowParts parts;
  LineItemGroupToggle toggle;
  Gtk::Label name;
  LineItemChip childCount;
  LineItemUidAndModifiedByRow uid;
  LineItemCostBreakdownRow breakdown;
  Gtk::Label tax;
  LineItemRowActionButtons actions;
};

// The switch gets three callbacks: one makes a layout, one binds it and one places the held views.
// The last uses citations_, which is initialised after layouts_, so the switch must not call it
// while being constructed. The citations are packed below the switch, so one set of chips serves
// both widths.
LineItemGroupHeader::LineItemGroupHeader()
    : surface_(Gtk::make_managed<DecoratedBox>(BoxDecoration{})),
      column_(Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL)),
      layouts_(Gtk::make_managed<LineItemWidthSwitch>([this](bool wide) -> Gtk::Widget& { return makeLayout(wide); },
                                                      [this](bool wide) { bindLayout(wide); },
                                                      [this](bool wide) { placeHeld(wide); })),
      citations_(Gtk::make_managed<LineItemSourceChips>()) {
  citations_->set_margin_end(kPadding);
  citations_->set_margin_bottom(8);
  column_->pack_start(*layouts_, Gtk::PACK_SHRINK);
  column_->pack_start(*citations_, Gtk::PACK_SHRINK);
  surface_->pack_start(*column_, Gtk::PACK_EXPAND_WIDGET);
  add(*surface_);
  show_all();
  sealLineItemView(*this);
}

// Records the new layout in wide_ or narrow_, which other methods test for null to learn whether
// that side exists. The layout is managed, so the container it is added to owns it. It has no
// content yet; that comes with bindShown.
Gtk::Widget& LineItemGroupHeader::makeLayout(bool wide) {
  Gtk::Box* layout = nullptr;
  if (wide) {
    layout = wide_ = Gtk::make_managed<Wide>(*this);
  } else {
    layout = narrow_ = Gtk::make_managed<Narrow>(*this);
  }
  // The padding sits inside each layout, so the switch decides on the header's whole width.
  layout->set_margin_start(kPadding);
  layout->set_margin_end(kPadding);
  layout->set_margin_top(8);
  layout->set_margin_bottom(8);
  sealLineItemView(*layout);
  return *layout;
}

// The child views are managed by their containers, so the raw pointers need no delete here.
LineItemGroupHeader::~LineItemGroupHeader() = default;

// Shares ownership of the item and replaces the inputs as a whole, so a callback missing from the
// new inputs is gone. A null item is stored too, but rebind then returns at once and the row keeps
// what it showed.
void LineItemGroupHeader::bind(std::shared_ptr<LineItem> item, LineItemGroupHeaderInputs inputs) {
  item_ = std::move(item);
  inputs_ = std::move(inputs);
  rebind();
}

// Needs a non-null item_, which it dereferences at once.
LineItemGroupHeader::Facts LineItemGroupHeader::facts() {
  const LineItem& item = *item_;
  const LineItemGroupHeaderInputs& in = inputs_;
  const ThemeData& theme = environment_.theme();
  Facts f{.theme = theme, .symbol = environment_.currencySymbol()};
  f.id = std::string(lineItemIdOf(item));
  f.name = item.name ? *item.name : "Group";
  // An item without a cost counts as 0, so the total is still drawn.
  f.cost = item.cost().value_or(0);
  // The rate is a fraction: a cost of 200 at 0.15 gives 230. A rate of 0 still yields a figure,
  // equal to the cost; no rate yields none.
  if (in.taxRate) f.taxInclusive = f.cost * (1 + *in.taxRate);
  f.taxName = in.taxName.value_or("GST");
  f.breakdown = groupCostBreakdown(item);
  f.onlyLeaves = groupHasOnlyLeaves(item);
  f.visibleQuantity = groupHasVisibleQuantity(item);
  f.unit = lineItemRowUnit(item);
  f.accent = LineItemsComponents::depthAccent(theme, in.depth);
  f.tags = lineItemTagsForDisplay(item);
  f.grounding = resolveLineItemGroundingRecursive(item);
  f.warnings = lineItemWarningMessagesRecursive(item);
  return f;
}

void LineItemGroupHeader::rebind() {
  if (!item_) return;
  const ThemeData& theme = environment_.theme();
  surface_->setDecoration(LineItemsComponents::depthSurface(theme, inputs_.depth));
  // A layout not made yet is made and bound when a width first selects it.
  forgetLayouts();
  if (layouts_->anyMade()) bindLayout(layouts_->asked());
  // Runs even before a layout is made: missing slots are passed as null, and the citations still
  // get their margin.
  placeHeld(layouts_->wide());
  // At most three citations are shown; with five, the row holds three chips and "+2 more".
  citations_->bind(inputs_.citations, inputs_.onCitationTap, 3, inputs_.onShowAllCitations, theme);
}

// The layout is requested for its side effect: a missing side is made, which sets wide_ or narrow_
// before it is dereferenced below. The facts are gathered afresh for each call and last until the
// layout's bind returns.
void LineItemGroupHeader::bindShown(bool wide) {
  (void)layouts_->layout(wide);
  if (wide) {
    wide_->bind(facts(), *item_, inputs_);
  } else {
    narrow_->bind(facts(), *item_, inputs_);
  }
  // A layout made for the side already shown gets no switch: the held views go into it now.
  if (wide == layouts_->wide()) placeHeld(wide);
}

// Passes the slots of both layouts, with null for a side not made yet, and leaves the choice
// between them to the flag.
void LineItemGroupHeader::placeHeld(bool wide) {
  placeHeldViews(wide, narrow_ ? &narrow_->trailingSlot : nullptr, wide_ ? &wide_->trailingSlot : nullptr,
                 narrow_ ? &narrow_->reviewSlot : nullptr, wide_ ? &wide_->reviewSlot : nullptr);
  LineItemRowParts* narrowParts = narrow_ ? &narrow_->parts : nullptr;
  LineItemRowParts* wideParts = wide_ ? &wide_->parts : nullptr;
  placeDragHandle(wide ? wideParts : narrowParts, {narrowParts, wideParts});
  // Gives a start of 10 + 54 = 64 px in the wide layout when rows can be selected, and 10 + 26 =
  // 36 px otherwise.
  citations_->set_margin_start(kPadding + (wide && inputs_.onSelectionChanged ? 54 : kNarrowIndent));
  // Both layouts hold a grounding badge; only the shown one carries the key.
  if (item_) {
    // For an item with id "a1" the key is "line_item_group_a1_grounding". The badge of the other
    // side has its name cleared, so a lookup by name finds one badge.
    const std::string key = "line_item_group_" + std::string(lineItemIdOf(*item_)) + "_grounding";
    if (narrow_) narrow_->parts.grounding.set_name(wide ? "" : key);
    if (wide_) wide_->parts.grounding.set_name(wide ? key : "");
  }
}

void LineItemGroupHeader::toggle() {
  if (!inputs_.onToggleExpand) return;
  // Calls a copy, because the callback may lead to a new bind of this header, which would replace
  // the stored function while it is still running.
  const std::function<void()> toggled = inputs_.onToggleExpand;
  toggled();
}

bool LineItemGroupHeader::wide() const { return layouts_->wide(); }

// Reads the label of the shown side, so the result is plain text without markup, and empty until
// that side has been made.
std::string LineItemGroupHeader::title() const {
  const Gtk::Label* name = wide() ? (wide_ ? &wide_->name : nullptr) : (narrow_ ? &narrow_->name : nullptr);
  return name ? std::string(name->get_text()) : std::string();
}

// The two sides differ in scope: the narrow detail line includes the evidence, warning and tag
// chips, while the wide layout keeps those in its title line and they are not reported. The list
// is empty until the shown side has been made.
std::vector<std::string> LineItemGroupHeader::detailTexts() const {
  std::vector<std::string> texts;
  if (wide() && wide_) {
    collectTexts(wide_->figures, texts);
  } else if (!wide() && narrow_) {
    collectTexts(narrow_->details, texts);
  }
  return texts;
}

const BoxDecoration& LineItemGroupHeader::surface() const { return surface_->decoration(); }

// With neither onTap nor onToggleExpand set, the tap does nothing, since toggle checks its own
// callback.
void LineItemGroupHeader::tapped() {
  if (inputs_.onTap) {
    LineItemRowView::tapped();
  } else {
    toggle();
  }
}

}  // namespace tessarel
