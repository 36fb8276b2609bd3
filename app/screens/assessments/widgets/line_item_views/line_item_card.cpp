/*
 * Shows one line item as a card in one of three layouts: a classic column, or a unified form that
 * is narrow or wide depending on the width. Binding stores the item and its inputs, and rebind
 * then sets the surface, picks the layout from the configuration and fills it from a set of facts
 * worked out once per pass. Layouts are made on first use and kept, so their pointers may be null
 * and are tested before use. The caller's trailing view, review control and drag handle exist once
 * and are moved to the layout that is shown. Theme or accent changes go through the same rebind,
 * which does nothing before the first item arrives.
 */
#include "app/screens/assessments/widgets/line_item_views/line_item_card.h"

#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

#include "app/screens/assessments/widgets/line_item_views/line_item_chip_looks.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_confidence_bar.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_cost_text.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_detail_chips.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_price_views.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_row_controls.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_row_parts.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_tree_parts.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_type_style.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_uid_label.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_view_style.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_width_switch.h"
#include "app/services/line_items/line_item_tag.h"
#include "app/services/line_items/line_items_components.h"
#include "app/services/providers/line_item_tree_helpers.h"
#include "platform/state/widget_binding.h"
#include "shared/src/theme/ui_preferences_controller.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/markdown_view.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {

LineItemCardConfig LineItemCardConfig::copyWith(int depth, bool showTreeConnector, bool showEditAction,
                                                bool showDeleteAction) const {
  // Starts from a default-made config, not from this one: the four arguments are taken over and
  // the remaining settings have their default values.
  LineItemCardConfig config;
  config.depth = depth;
  config.showTreeConnector = showTreeConnector;
  config.showEditAction = showEditAction;
  config.showDeleteAction = showDeleteAction;
  return config;
}

namespace {

// An absent text and an empty one count the same, so neither opens a description, a location badge
// or a warning.
bool hasText(const std::optional<std::string>& text) { return text && !text->empty(); }

// A text view is costly to make and most cards show no description: it is made when an item first has one, third
// in `box`.
void bindDescription(MarkdownView*& view, Gtk::Box& box, int marginTop, bool shown, const std::string& text,
                     const ThemeData& theme) {
  // The pointer is passed by reference, so the view made here is stored in the calling layout and
  // reused by later binds. The box owns the managed widget.
  if (shown && !view) {
    view = Gtk::make_managed<MarkdownView>();
    view->set_margin_top(marginTop);
    box.pack_start(*view, Gtk::PACK_SHRINK);
    // Position 2 is counted from zero. In the classic column this moves the view between the
    // header and the chips, which were packed long before it; in the wide layout it is already the
    // last of three.
    box.reorder_child(*view, 2);
  }
  if (!view) return;
  view->set_visible(shown);
  // A hidden view keeps its old text, which is harmless because the text is set again before the
  // view is next used, and skipping it here saves the parsing.
  if (!shown) return;
  view->setOptions(lineItemDescriptionMarkdownOptions(theme));
  view->setMarkdown(text);
}

// The card's cost figure, or that it is unavailable (LineItem::costUnavailable).
std::string cardCostMarkup(const ThemeData& theme, std::string_view symbol, double cost, bool unavailable,
                           const TextStyle& style) {
  // The figure is ignored in this case, so a caller may pass 0 for a cost that is not known.
  if (unavailable) return LineItemsComponents::unavailableCostMarkup(style, theme.colorScheme.error);
  return LineItemsComponents::costTextMarkup(symbol, cost, style, theme.colorScheme.primary);
}

}  // namespace

// What one bind decides once for every layout.
struct LineItemCard::Facts {
  // A reference into the environment's theme, so a Facts value is meant to live for a single bind
  // and must not be stored.
  const ThemeData& theme;
  std::string symbol;
  std::string id;
  std::string title;
  std::optional<LineItemGroundingSummary> grounding;
  std::vector<LineItemTag> tags;
  std::optional<std::string> progress;
  std::string unit;
  // Stays 0 for an item without a cost; hasCost and costUnavailable tell that case from a real
  // zero.
  double cost = 0;
  bool hasCost = false;
  bool costUnavailable = false;
  bool pricing = false;
  bool confidence = false;
  bool warning = false;
  bool edit = false;
  bool remove = false;
};

// The narrow unified layout: a title row, a wrapping detail line and the review control.
class LineItemCard::Narrow : public Gtk::Box {
 public:
  explicit Narrow(LineItemCard& card) : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), card_(card) {
    title.set_spacing(6);
    name.set_xalign(0);
    name.set_line_wrap(true);
    name.set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
    name.set_lines(2);
    name.set_ellipsize(Pango::ELLIPSIZE_END);
    name.set_hexpand(true);
    // Packed first so that the leading controls stand before the name. The name alone expands,
    // which pushes the trailing slot and the menu to the right edge.
    parts.packLeading(title);
    title.pack_start(name, Gtk::PACK_EXPAND_WIDGET);
    title.pack_start(trailingSlot, Gtk::PACK_SHRINK);
    title.pack_start(menu, Gtk::PACK_SHRINK);
    details.set_margin_top(6);
    parts.cost.set_single_line_mode(true);
    // The order of this list is the order in which the pieces flow and wrap, beginning with the
    // cost. A new piece has to be added here as well as in bind.
    for (Gtk::Widget* widget : std::initializer_list<Gtk::Widget*>{
             &parts.cost, &parts.grounding, &parts.warning, &parts.tags, &parts.quantity, &parts.rate, &parts.margin,
             &parts.preMargin, &parts.confidence, &modifiedBy}) {
      details.append(*widget);
    }
    reviewSlot.set_margin_top(8);
    pack_start(title, Gtk::PACK_SHRINK);
    pack_start(details, Gtk::PACK_SHRINK);
    pack_start(reviewSlot, Gtk::PACK_SHRINK);
    show_all();
  }

  void bind(const Facts& f, const LineItem& item, const LineItemCardInputs& in) {
    const ThemeData& theme = f.theme;
    parts.bindLeading(theme, item, in, f.id, f.progress, in.config.showTypeBadge);
    TextStyle nameStyle = theme.textTheme.bodyMedium;
    nameStyle.fontWeight = 600;
    // Up to two lines of the title are shown, then an ellipsis, as set up in the constructor;
    // titleText still returns the whole text of the label.
    setLineItemMarkup(name, styledText(f.title, nameStyle, theme.colorScheme.onSurface));
    menu.bind(lineItemRowMenu(f.id, f.edit, static_cast<bool>(in.onCreateChild), f.remove), theme,
              [this](std::string value) { card_.choose(value); });

    // The line opens for any one of these. Neither the cost before margin nor the modifier's name
    // opens it by itself; they appear when something else does. With showMargin on it is always
    // open, as a missing margin is passed on as 0.
    const bool shown =
        f.hasCost || f.pricing || in.config.showMargin || f.confidence || f.grounding || f.warning || !f.tags.empty();
    details.set_visible(shown);
    if (shown) {
      TextStyle costStyle = theme.textTheme.titleMedium;
      costStyle.fontWeight = 700;
      setLineItemMarkup(parts.cost, cardCostMarkup(theme, f.symbol, f.cost, f.costUnavailable, costStyle));
      parts.bindEvidence(theme, f.id, "line_item_card_", f.grounding, item.warningMessage.value_or(""), 1, f.tags);
      // Quantity and rate are passed as none unless the chips are on and the item has at least one
      // of them, while the margin depends on its own setting. The wide layout differs: there the
      // margin needs the pricing chips too.
      parts.bindPricing(
          theme, f.symbol, f.unit, f.pricing ? item.quantity : std::nullopt, f.pricing ? item.unitPrice : std::nullopt,
          in.config.showMargin ? std::optional<double>(item.margin.value_or(0)) : std::nullopt, in.showMarkup);
      parts.bindPreMargin(theme, f.symbol, in.showCostBeforeMargin ? item.costBeforeMargin : std::nullopt,
                          in.showMarkup);
      parts.confidence.set_visible(f.confidence);
      // f.confidence is true only when the item has a score, which is what allows the dereference.
      // The last argument is true here and false in the wide layout.
      if (f.confidence) parts.confidence.bind(*item.confidenceScore, theme, true);
      const std::string modifier = LineItemsComponents::lastModifiedByName(item);
      modifiedBy.set_visible(!modifier.empty());
      if (!modifier.empty()) {
        setLineItemMarkup(modifiedBy, "<span fgalpha=\"50%\">" +
                                          styledText(modifier, TextStyle{.fontSize = 10}, theme.colorScheme.onSurface) +
                                          "</span>");
      }
    }
  }

  [[nodiscard]] std::string titleText() const { return name.get_text(); }

  Gtk::Box title{Gtk::ORIENTATION_HORIZONTAL};
  LineItemWrapRow details{8, 6};
  Gtk::Box reviewSlot;
  Gtk::Box trailingSlot;
  LineItemRowParts parts;
  Gtk::Label name;
  LineItemRowMenuButton menu;
  Gtk::Label modifiedBy;

 private:
  LineItemCard& card_;
};

// The wide unified layout: one row from the check box to the actions.
class LineItemCard::Wide : public Gtk::Box {
 public:
  explicit Wide(LineItemCard& card)
      : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8), card_(card), actions(16, 0.7, "line_item_card_action_") {
    parts.packLeading(*this);
    main.set_hexpand(true);
    main.set_valign(Gtk::ALIGN_CENTER);
    titleLine.set_spacing(6);
    name.set_xalign(0);
    name.set_ellipsize(Pango::ELLIPSIZE_END);
    name.set_single_line_mode(true);
    // The name does not expand, so the badges follow directly after it and the free width stays at
    // the end of the title line.
    titleLine.pack_start(name, Gtk::PACK_SHRINK);
    titleLine.pack_start(parts.grounding, Gtk::PACK_SHRINK);
    titleLine.pack_start(parts.warning, Gtk::PACK_SHRINK);
    titleLine.pack_start(parts.tags, Gtk::PACK_SHRINK);
    // The id row and the title line must remain the first two children of this box, because the
    // description is inserted behind them by position.
    main.pack_start(uid, Gtk::PACK_SHRINK);
    main.pack_start(titleLine, Gtk::PACK_SHRINK);
    pack_start(main, Gtk::PACK_EXPAND_WIDGET);
    pricingChips.set_margin_start(16);
    pricingChips.set_valign(Gtk::ALIGN_CENTER);
    pricingChips.pack_start(parts.quantity, Gtk::PACK_SHRINK);
    pricingChips.pack_start(parts.rate, Gtk::PACK_SHRINK);
    pricingChips.pack_start(parts.margin, Gtk::PACK_SHRINK);
    pack_start(pricingChips, Gtk::PACK_SHRINK);
    pack_start(parts.confidence, Gtk::PACK_SHRINK);
    price.set_margin_start(16);
    price.set_valign(Gtk::ALIGN_CENTER);
    // The tax view and the plain cost share this column; bind shows exactly one of them.
    price.pack_start(gst, Gtk::PACK_SHRINK);
    parts.cost.set_single_line_mode(true);
    price.pack_start(parts.cost, Gtk::PACK_SHRINK);
    pack_start(price, Gtk::PACK_SHRINK);
    pack_start(parts.preMargin, Gtk::PACK_SHRINK);
    pack_start(trailingSlot, Gtk::PACK_SHRINK);
    pack_start(actions, Gtk::PACK_SHRINK);
    pack_start(reviewSlot, Gtk::PACK_SHRINK);
    // Everything is made visible once here, and bind then hides what the item does not need. The
    // description is missing at this point, as it is made later.
    show_all();
  }

  void bind(const Facts& f, const LineItem& item, const LineItemCardInputs& in) {
    const ThemeData& theme = f.theme;
    parts.bindLeading(theme, item, in, f.id, f.progress, in.config.showTypeBadge);
    uid.bind(f.id, item, theme);
    TextStyle nameStyle = theme.textTheme.bodyMedium;
    nameStyle.fontWeight = 600;
    setLineItemMarkup(name, styledText(f.title, nameStyle, theme.colorScheme.onSurface));
    parts.bindEvidence(theme, f.id, "line_item_card_", f.grounding, item.warningMessage.value_or(""), 1, f.tags);
    // A description is shown only beside a name here; an item that has a description but no name
    // gets no separate text view.
    bindDescription(description, main, 4, hasText(item.name) && hasText(item.description),
                    item.description.value_or(""), theme);
    const bool pricing = in.config.showPricingChips;
    // The box follows the setting alone, whatever the item holds, whereas the narrow layout also
    // asks for a quantity or a unit price.
    pricingChips.set_visible(pricing);
    parts.bindPricing(
        theme, f.symbol, f.unit, pricing ? item.quantity : std::nullopt, pricing ? item.unitPrice : std::nullopt,
        pricing && in.config.showMargin ? std::optional<double>(item.margin.value_or(0)) : std::nullopt, in.showMarkup);
    parts.confidence.set_visible(f.confidence);
    if (f.confidence) parts.confidence.bind(*item.confidenceScore, theme, false);
    // Tax pricing needs the setting, a rate and a known cost. A rate of 0 still counts as given.
    // An unavailable cost falls through to the plain label, which can say so, instead of having
    // tax worked out on the placeholder 0.
    const bool tax = in.config.showTaxPricing && in.taxRate && !f.costUnavailable;
    gst.set_visible(tax);
    parts.cost.set_visible(!tax);
    if (tax) {
      gst.bind(in.taxName.value_or("GST"), f.cost, *in.taxRate, f.symbol, theme);
    } else {
      TextStyle costStyle = theme.textTheme.titleMedium;
      costStyle.fontWeight = 700;
      setLineItemMarkup(parts.cost, cardCostMarkup(theme, f.symbol, f.cost, f.costUnavailable, costStyle));
    }
    parts.bindPreMargin(theme, f.symbol, in.showCostBeforeMargin ? item.costBeforeMargin : std::nullopt, in.showMarkup);
    // The buttons report a value string to the card's choose, the same route the narrow layout's
    // menu takes, so both offer their actions through one handler.
    actions.bind(lineItemRowActions(f.edit, static_cast<bool>(in.onCreateChild), f.remove, "Add child lineitem"), theme,
                 [this](std::string value) { card_.choose(value); });
  }

  [[nodiscard]] std::string titleText() const { return name.get_text(); }

  Gtk::Box main{Gtk::ORIENTATION_VERTICAL};
  Gtk::Box titleLine{Gtk::ORIENTATION_HORIZONTAL};
  Gtk::Box pricingChips{Gtk::ORIENTATION_HORIZONTAL, 6};
  Gtk::Box price{Gtk::ORIENTATION_VERTICAL};
  Gtk::Box trailingSlot;
  Gtk::Box reviewSlot;

 private:
  LineItemCard& card_;

 public:
  LineItemRowParts parts;
  LineItemUidAndModifiedByRow uid;
  Gtk::Label name;
  MarkdownView* description = nullptr;
  LineItemGstPricing gst;
  LineItemRowActionButtons actions;
};

// The classic column: id row, header row, description, detail chips and action buttons.
class LineItemCard::Classic : public Gtk::Box {
 public:
  explicit Classic(LineItemCard& card)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), card_(card), actions(18, 1, "line_item_card_classic_") {
    header.set_spacing(6);
    // Packed piece by piece instead of through packLeading, because this layout brings its own
    // connector and toggle and has the location badge between them and the parent mark.
    header.pack_start(parts.handleSlot, Gtk::PACK_SHRINK);
    header.pack_start(connector, Gtk::PACK_SHRINK);
    header.pack_start(toggle, Gtk::PACK_SHRINK);
    header.pack_start(location, Gtk::PACK_SHRINK);
    header.pack_start(parts.parent, Gtk::PACK_SHRINK);
    header.pack_start(parts.spinner, Gtk::PACK_SHRINK);
    name.set_xalign(0);
    name.set_line_wrap(true);
    name.set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
    name.set_lines(2);
    name.set_ellipsize(Pango::ELLIPSIZE_END);
    name.set_hexpand(true);
    header.pack_start(name, Gtk::PACK_EXPAND_WIDGET);
    header.pack_start(parts.grounding, Gtk::PACK_SHRINK);
    header.pack_start(parts.warning, Gtk::PACK_SHRINK);
    header.pack_start(parts.tags, Gtk::PACK_SHRINK);
    header.pack_start(dependencies, Gtk::PACK_SHRINK);
    header.pack_start(costBadge, Gtk::PACK_SHRINK);
    chips.set_margin_top(8);
    actions.set_halign(Gtk::ALIGN_END);
    pack_start(uid, Gtk::PACK_SHRINK);
    pack_start(header, Gtk::PACK_SHRINK);
    pack_start(chips, Gtk::PACK_SHRINK);
    pack_start(actions, Gtk::PACK_SHRINK);
    show_all();
    toggle.signal_clicked().connect([this] {
      if (card_.inputs_.onToggleExpand) {
        // Copied before the call, since opening or shutting a row can bind this card again and
        // replace inputs_ during the call. Reading inputs_ at click time means the handler,
        // connected once, uses the latest callback.
        const std::function<void()> toggleExpand = card_.inputs_.onToggleExpand;
        toggleExpand();
      }
    });
  }

  void bind(const Facts& f, const LineItem& item, const LineItemCardInputs& in, Color accent) {
    const ThemeData& theme = f.theme;
    const LineItemCardConfig& config = in.config;
    uid.bind(f.id, item, theme);
    // A root item has depth 0 and gets no connector even when the setting is on.
    connector.set_visible(config.showTreeConnector && config.depth > 0);
    connector.bind(theme);
    toggle.set_visible(static_cast<bool>(in.onToggleExpand));
    if (in.onToggleExpand) toggle.bind(f.id, in.isExpanded, theme);
    const bool located = config.showLocation && hasText(item.location);
    location.set_visible(located);
    if (located) location.bind(LineItemsComponents::locationBadgeLook(theme, *item.location, accent));
    parts.bindTree(theme, item, f.progress);
    TextStyle nameStyle{.fontSize = 13, .fontWeight = 600};
    // Only an absent name becomes "Unnamed"; an empty one stays empty. The title from the facts,
    // used by the unified layouts, is not used here.
    setLineItemMarkup(name, styledText(item.name ? *item.name : "Unnamed", nameStyle, theme.colorScheme.onSurface));
    parts.bindEvidence(theme, f.id, "line_item_card_", f.grounding, item.warningMessage.value_or(""), 1, f.tags);
    dependencies.set_visible(!item.dependencyLineItems.empty());
    if (!item.dependencyLineItems.empty()) {
      dependencies.bind(
          LineItemsComponents::dependencyBadgeLook(theme, static_cast<int>(item.dependencyLineItems.size())));
    }
    LineItemChipLook costLook = LineItemsComponents::costBadgeLook(theme, f.symbol, f.cost);
    // The look was built with the 0 that stands in for a missing cost. Only its text is replaced,
    // so the badge's other properties stay as costBadgeLook chose them.
    if (f.costUnavailable)
      costLook.markup = cardCostMarkup(theme, f.symbol, 0, true, TextStyle{.fontSize = 12, .fontWeight = 600});
    costBadge.bind(costLook);
    bindDescription(description, *this, 6, config.showDescription && hasText(item.description),
                    item.description.value_or(""), theme);
    chips.bind(item,
               {.margin = config.showMargin,
                .quantity = config.showQuantity,
                .type = config.showType,
                .unit = config.showUnit},
               theme);
    // Rebuilt on every bind in display order. Edit and delete depend on the setting and the
    // callback together, while the explanation button depends only on the item having such a text.
    // Adding a child is not offered in this layout.
    std::vector<LineItemRowAction> buttons;
    if (f.edit) buttons.push_back({"Edit line item", "edit"});
    if (hasText(item.costExplanation)) buttons.push_back({"Cost explanation", "cost_explanation"});
    if (f.remove) buttons.push_back({"Delete item", "delete"});
    actions.bind(buttons, theme, [this](std::string value) { card_.choose(value); });
  }

  [[nodiscard]] std::string titleText() const { return name.get_text(); }

  Gtk::Box header{Gtk::ORIENTATION_HORIZONTAL};

 private:
  LineItemCard& card_;

 public:
  LineItemUidAndModifiedByRow uid;
  LineItemTreeConnector connector;
  LineItemExpandToggle toggle;
  LineItemChip location;
  LineItemRowParts parts;
  Gtk::Label name;
  LineItemChip dependencies;
  LineItemChip costBadge;
  MarkdownView* description = nullptr;
  LineItemDetailChips chips;
  LineItemRowActionButtons actions;
};

LineItemCard::LineItemCard(platform::ProviderContainer* container)
    : surface_(Gtk::make_managed<DecoratedBox>(BoxDecoration{})),
      column_(Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL)),
      citations_(Gtk::make_managed<LineItemSourceChips>()) {
  column_->set_margin_start(12);
  column_->set_margin_end(12);
  column_->set_margin_top(12);
  column_->set_margin_bottom(12);
  citations_->set_margin_top(6);
  // Packed from the end so that the citations stay at the bottom, although the layouts are packed
  // into the column later.
  column_->pack_end(*citations_, Gtk::PACK_SHRINK);
  surface_->pack_start(*column_, Gtk::PACK_EXPAND_WIDGET);
  add(*surface_);
  show_all();
  sealLineItemView(*this);
  // Without a container there is no subscription, and the accent remains the theme's primary
  // colour.
  if (container) {
    platform::bindProvider(*this, *container, uIPreferencesControllerProvider,
                           [this](const platform::AsyncValue<AppUIPreferences>& preferences) {
                             const AppUIPreferences* loaded = preferences.value();
                             std::optional<Color> accent;
                             if (loaded) accent = loaded->effectiveAccentColor();
                             // Other preferences change through the same provider; comparing first
                             // spares the card a full rebind when the accent is the same. While no
                             // preferences are loaded the accent is none.
                             if (accent == preferredAccent_) return;
                             preferredAccent_ = accent;
                             rebind();
                           });
  }
}

LineItemCard::~LineItemCard() = default;

void LineItemCard::bind(std::shared_ptr<LineItem> item, LineItemCardInputs inputs) {
  // Item and inputs are both replaced before the rebind, so no layout is filled from a mixture of
  // the old and the new.
  item_ = std::move(item);
  inputs_ = std::move(inputs);
  rebind();
}

LineItemCard::Facts LineItemCard::facts() {
  const LineItem& item = *item_;
  const LineItemCardInputs& in = inputs_;
  Facts f{.theme = environment_.theme(), .symbol = environment_.currencySymbol()};
  f.id = std::string(lineItemIdOf(item));
  f.title = lineItemCardDisplayName(item);
  f.grounding = resolveLineItemGrounding(item);
  f.tags = lineItemTagsForDisplay(item);
  f.progress = lineItemProgressLabel(in.statusOverride, item.status);
  f.unit = lineItemRowUnit(item);
  const std::optional<double> cost = item.cost();
  f.costUnavailable = item.costUnavailable();
  // An unavailable cost counts as having one, so that the narrow detail line opens to say so. An
  // item with no cost at all gives hasCost false and cost 0.
  f.hasCost = cost.has_value() || f.costUnavailable;
  f.cost = cost.value_or(0);
  // One of the two is enough: an item with a quantity of 3 and no unit price still has pricing.
  f.pricing = in.config.showPricingChips && (item.quantity || item.unitPrice);
  f.confidence = in.config.showConfidence && item.confidenceScore.has_value();
  f.warning = hasText(item.warningMessage);
  // Needs the setting as well as a callback, so no layout offers an action that nobody would
  // handle.
  f.edit = in.config.showEditAction && static_cast<bool>(in.onEdit);
  f.remove = in.config.showDeleteAction && static_cast<bool>(in.onDelete);
  return f;
}

void LineItemCard::rebind() {
  // The theme or the preferences may report a change before the first bind, when there is nothing
  // to show.
  if (!item_) return;
  const LineItemCardInputs& in = inputs_;
  const ThemeData& theme = environment_.theme();
  accent_ = preferredAccent_.value_or(theme.colorScheme.primary);
  // A highlight replaces the depth surface altogether, edged in the caller's colour, else the
  // preferred accent, else the theme's primary.
  surface_->setDecoration(in.isHighlighted ? dec(theme).accentedCard(in.highlightColor.value_or(accent_), 2)
                                           : LineItemsComponents::depthSurface(theme, in.config.depth));
  LineItemsComponents::buildHierarchyIndent(*surface_, in.config.depth);

  if (in.config.unified()) {
    if (!unified_) {
      // Each layout is made the first time a width selects it.
      unified_ = Gtk::make_managed<LineItemWidthSwitch>(
          [this](bool wide) -> Gtk::Widget& {
            // The pointer is stored before the widget is returned, because binding and placing
            // reach the layout through wide_ and narrow_, not through the switch.
            if (wide) return *(wide_ = Gtk::make_managed<Wide>(*this));
            return *(narrow_ = Gtk::make_managed<Narrow>(*this));
          },
          [this](bool wide) { bindLayout(wide); }, [this](bool wide) { placeHeld(wide); });
      column_->pack_start(*unified_, Gtk::PACK_SHRINK);
    }
    unified_->show();
    // The classic column is hidden, not destroyed, so a card that changes its configuration back
    // reuses it. The other branch treats the unified view the same way.
    if (classic_) classic_->hide();
    // A layout not made yet is made and bound when a width first selects it.
    forgetLayouts();
    if (unified_->anyMade()) bindLayout(unified_->asked());
    // Runs on every rebind, as the inputs may have changed the views held for the caller even
    // though the width is the same.
    placeHeld(unified_->wide());
  } else {
    if (!classic_) {
      classic_ = Gtk::make_managed<Classic>(*this);
      column_->pack_start(*classic_, Gtk::PACK_SHRINK);
    }
    classic_->show();
    if (unified_) unified_->hide();
    classic_->bind(facts(), *item_, in, accent_);
    // The width flag does not matter here: with a classic configuration the drag handle goes to
    // the classic parts whatever its value.
    placeHeld(false);
  }

  // The indent applies only in the unified form of a card that can be ticked. The classic column
  // and cards without ticks start at the edge.
  citations_->set_margin_start(in.config.unified() && in.onSelectionChanged ? 28 : 0);
  citations_->bind(in.citations, in.onCitationTap, 3, in.onShowAllCitations, theme);
}

void LineItemCard::bindShown(bool wide) {
  // The switch survives a change to the classic configuration, so a late width request can still
  // arrive; it must not fill a hidden layout.
  if (!inputs_.config.unified() || !unified_) return;
  (void)unified_->layout(wide);
  // The layout call above makes the widget if needed and thereby sets wide_ or narrow_, so the
  // pointer used here is not null.
  if (wide) {
    wide_->bind(facts(), *item_, inputs_);
  } else {
    narrow_->bind(facts(), *item_, inputs_);
  }
  // A layout made for the side already shown gets no switch: the held views go into it now.
  if (wide == unified_->wide()) placeHeld(wide);
}

// The caller's trailing view and review control can sit in one layout only: the one shown.
void LineItemCard::placeHeld(bool wide) {
  // Both conditions are needed, since the configuration can already be unified while the switch
  // has not been made yet.
  const bool unified = inputs_.config.unified() && unified_;
  placeHeldViews(wide, narrow_ ? &narrow_->trailingSlot : nullptr, wide_ ? &wide_->trailingSlot : nullptr,
                 narrow_ ? &narrow_->reviewSlot : nullptr, wide_ ? &wide_->reviewSlot : nullptr, unified);
  LineItemRowParts* narrowParts = narrow_ ? &narrow_->parts : nullptr;
  LineItemRowParts* wideParts = wide_ ? &wide_->parts : nullptr;
  LineItemRowParts* classicParts = classic_ ? &classic_->parts : nullptr;
  // All three part sets are passed along with the one that is to receive the handle; entries are
  // null for layouts that have not been made.
  placeDragHandle(unified ? (wide ? wideParts : narrowParts) : classicParts, {narrowParts, wideParts, classicParts});
  // Both layouts hold a grounding badge and a toggle; only the shown one carries the keys.
  if (unified && item_) {
    const std::string id(lineItemIdOf(*item_));
    for (LineItemRowParts* parts : {narrow_ ? &narrow_->parts : nullptr, wide_ ? &wide_->parts : nullptr}) {
      if (!parts) continue;
      // For an item "a1" shown wide, the wide toggle is named "line_item_expand_a1" and the narrow
      // one gets an empty name, so a lookup by name finds a single widget. If the shown side is
      // not made yet, neither is active.
      const bool active = parts == (wide ? (wide_ ? &wide_->parts : nullptr) : (narrow_ ? &narrow_->parts : nullptr));
      parts->grounding.set_name(active ? "line_item_card_" + id + "_grounding" : "");
      parts->toggle.set_name(active ? "line_item_expand_" + id : "");
    }
  }
}

LineItemCard::Layout LineItemCard::layout() const {
  if (!inputs_.config.unified()) return Layout::classic;
  // Before the switch exists a unified card reports narrow.
  return unified_ && unified_->wide() ? Layout::wide : Layout::narrow;
}

std::string LineItemCard::title() const {
  // Returns the text of the layout in use, or an empty string while that layout has not been made.
  // The wide case leaves the switch and is answered by the last line.
  switch (layout()) {
    case Layout::classic:
      return classic_ ? classic_->titleText() : "";
    case Layout::narrow:
      return narrow_ ? narrow_->titleText() : "";
    case Layout::wide:
      break;
  }
  return wide_ ? wide_->titleText() : "";
}

const BoxDecoration& LineItemCard::surface() const { return surface_->decoration(); }

}  // namespace tessarel
