/*
 * Builds the side-by-side grid of contractor quotes and runs the apply that starts from its
 * buttons. The constructor first collects the theme and the signed-in user, then calls rebuild(),
 * which throws the widgets away and makes header, rows and footer again; later changes of theme,
 * currency symbol or apply state go through it too. Each strip of contractor cells sits in a
 * viewport attached to the scroll group in QuoteComparisonState, so all strips and the scrollbar
 * share one offset. That state also owns the running apply and points back at the grid shown for
 * it, so the coroutine must look at that pointer again after each wait.
 */
#include "app/screens/assessments/quotes/quote_comparison_view.h"

#include <cairomm/context.h>
#include <gtkmm/scrollbar.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>
#include <gtkmm/viewport.h>

#include <exception>
#include <utility>
#include <vector>

#include "app/core/auth_controller.h"
#include "app/screens/assessments/quotes/quote_comparison_rules.h"
#include "app/screens/assessments/quotes/quote_request_rules.h"
#include "app/screens/assessments/quotes/quote_screen_parts.h"
#include "app/services/providers/customer_quotes_provider.h"
#include "app/services/providers/quote_requests_provider.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/currency_format.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/user.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/busy_button.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/currency_scope.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {

namespace {

using Auth = platform::AsyncValue<std::shared_ptr<User>>;

// Space on each side of a cell's content. With a column of 180 px the content gets 180 - 2 * 12 =
// 156 px; code that sets a size request has to subtract it, since margins are added on top.
constexpr int kCellPadding = 12;
// Pixels moved per unit of wheel delta: one notch moves the grid by 60, a smooth delta of 0.5 by
// 30.
constexpr double kScrollStep = 60;

// Cairo takes channels from 0 to 1, so the 0 to 255 ones are divided: 128 becomes about 0.502. The
// opacity is passed on as it is.
void setSource(const Cairo::RefPtr<Cairo::Context>& cr, Color color) {
  cr->set_source_rgba(color.red() / 255.0, color.green() / 255.0, color.blue() / 255.0, color.opacity());
}

// One line of the grid: the fixed scope column beside the contractors' cells, over its own background, with the
// tree guides of its depth and a hairline beneath. Painted here rather than in widgets of their own, since a grid
// holds hundreds of rows.
class ComparisonRowBox : public Gtk::Box {
 public:
  // Without a background the row paints none and what lies behind it shows through. Header and
  // footer pass depth 0, which draws no guides, so their guide colour has no effect.
  ComparisonRowBox(int depth, std::optional<Color> background, Color guide, Color divider)
      : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 0),
        depth_(depth),
        background_(background),
        guide_(guide),
        divider_(divider) {}

 protected:
  // Paints first and calls the base class last, because that call draws the children: the other
  // way round the background would cover the labels.
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    const double width = get_allocated_width();
    const double height = get_allocated_height();
    if (background_) {
      setSource(cr, *background_);
      cr->rectangle(0, 0, width, height);
      cr->fill();
    }
    // A row at depth 2 gets two guides, at comparisonGuideX(0) and comparisonGuideX(1). They span
    // the full height, so the guides of rows stacked without spacing join into one line. At depth
    // 0 the path stays empty and the fill paints nothing.
    setSource(cr, guide_);
    for (int i = 0; i < depth_; ++i) cr->rectangle(comparisonGuideX(i), 0, 1, height);
    cr->fill();
    setSource(cr, divider_);
    // The hairline lies inside the row's own height, from 39.5 to 40 in a row of 40, so the next
    // row's background cannot paint over it.
    cr->rectangle(0, height - 0.5, width, 0.5);
    cr->fill();
    return Gtk::Box::on_draw(cr);
  }

 private:
  int depth_;
  std::optional<Color> background_;
  Color guide_;
  Color divider_;
};

// The contractors' side of a row: a viewport on the grid's shared sideways adjustment, asking no width of its own
// so that the row fits what is left beside the scope column. Sideways wheel turns (or shift and the wheel) scroll
// the whole grid; plain turns go on to the vertical list.
class LinkedBidRegion : public Gtk::Viewport {
 public:
  // The viewport starts on adjustments of its own and joins the shared sideways one through
  // attach(), once the cells are in place. The cells are a managed widget, so the viewport owns
  // them from add() on.
  LinkedBidRegion(std::shared_ptr<QuoteComparisonState> state, Gtk::Widget& cells)
      : Gtk::Viewport(Glib::RefPtr<Gtk::Adjustment>(), Glib::RefPtr<Gtk::Adjustment>()), state_(std::move(state)) {
    set_shadow_type(Gtk::SHADOW_NONE);
    // Both masks are needed: wheels that report steps and touchpads that report fractional deltas
    // arrive as different kinds of scroll event.
    add_events(Gdk::SCROLL_MASK | Gdk::SMOOTH_SCROLL_MASK);
    add(cells);
    state_->scroll().attach(*this);
  }
  // The body runs before the members are destroyed, so the group in state_ still exists here even
  // if this region holds the last reference to it.
  ~LinkedBidRegion() override { state_->scroll().detach(*this); }

 protected:
  // Lowers just the minimum; the natural width stays that of the cells. With the viewport's own
  // minimum, five columns of 180 px could force the row, and with it the window, to 900 px beside
  // the scope column.
  void get_preferred_width_vfunc(int& minimum, int& natural) const override {
    Gtk::Viewport::get_preferred_width_vfunc(minimum, natural);
    minimum = 0;
  }
  // A horizontal box measures its children for their height: that asks for a width too.
  void get_preferred_width_for_height_vfunc(int height, int& minimum, int& natural) const override {
    Gtk::Viewport::get_preferred_width_for_height_vfunc(height, minimum, natural);
    minimum = 0;
  }
  // Turns every kind of wheel event into one signed sideways delta. A smooth event uses delta_x if
  // there is one and takes delta_y just while shift is held; stepped events give -1 or 1. Shift
  // with one notch down thus yields 1 and scrolls by 60 px.
  bool on_scroll_event(GdkEventScroll* event) override {
    const bool shift = (event->state & GDK_SHIFT_MASK) != 0;
    double delta = 0;
    if (event->direction == GDK_SCROLL_SMOOTH) {
      delta = event->delta_x != 0 ? event->delta_x : (shift ? event->delta_y : 0);
    } else if (event->direction == GDK_SCROLL_LEFT || (shift && event->direction == GDK_SCROLL_UP)) {
      delta = -1;
    } else if (event->direction == GDK_SCROLL_RIGHT || (shift && event->direction == GDK_SCROLL_DOWN)) {
      delta = 1;
    }
    // Returning false lets GTK hand the event to the parents, where the vertical list takes it.
    // Swallowing it here would stop the list from scrolling while the pointer is over the cells.
    if (delta == 0) return false;
    state_->scroll().scrollBy(delta * kScrollStep);
    return true;
  }

 private:
  // The region's group lives in the state, which must outlast every region that detaches from it.
  std::shared_ptr<QuoteComparisonState> state_;
};

// Makes a right-aligned amount cell. The text is parsed as Pango markup, so callers pass what
// styledText built. xalign places the whole block at the right edge, while justify lines up the
// rows within it when a unit price follows the total on a second line.
Gtk::Label* cellLabel(const std::string& markup, const std::string& name) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_name(name);
  label->set_markup(markup);
  label->set_xalign(1);
  label->set_justify(Gtk::JUSTIFY_RIGHT);
  label->set_margin_start(kCellPadding);
  label->set_margin_end(kCellPadding);
  label->set_margin_top(8);
  label->set_margin_bottom(8);
  // Margins come on top of a size request: with them the cell is exactly one column wide.
  label->set_size_request(kComparisonCellWidth - 2 * kCellPadding, -1);
  return label;
}

}  // namespace

// A caller that passes no state gets a fresh one, so state_ is never null and the rest of the
// class uses it unchecked. The assessment may be null and is tested or passed on as a pointer.
QuoteComparisonView::QuoteComparisonView(platform::ProviderContainer& container, QuoteRequest request,
                                         std::shared_ptr<Assessment> assessment,
                                         std::shared_ptr<QuoteComparisonState> state)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      request_(std::move(request)),
      assessment_(std::move(assessment)),
      state_(state ? std::move(state) : std::make_shared<QuoteComparisonState>()),
      theme_(ThemeStyleProvider::currentTheme()) {
  set_name("QuoteComparisonView");
  // The newest grid takes over the pointer, even while an older one that shares the state still
  // exists. A running apply then reports to this grid.
  state_->view_ = this;
  // Starts from the assessment alone, since the user is not known yet; the auth binding below
  // updates the scope as soon as it delivers.
  currency_ = Gtk::make_managed<CurrencyScope>(resolveAssessmentCurrency(assessment_.get(), nullptr));
  pack_start(*currency_, Gtk::PACK_EXPAND_WIDGET);
  currency_->pack_start(content_, Gtk::PACK_EXPAND_WIDGET);
  // Both hand their current value over at once; the grid is built once, after them.
  followScreenTheme(*this, [this](const ThemeData& theme) {
    theme_ = theme;
    if (built_) rebuild();
  });
  platform::bindProvider(content_, container_, authControllerProvider, [this](const Auth& auth) {
    // While auth is loading or has failed without a value the user is null, and the currency is
    // resolved from the assessment alone.
    user_ = auth.value() ? *auth.value() : nullptr;
    const std::string before = currency_->format().symbol;
    currency_->update(resolveAssessmentCurrency(assessment_.get(), user_.get()));
    // Only the symbol shows: a user read again with the same currency leaves the grid as it is.
    if (built_ && currency_->format().symbol != before) rebuild();
  });
  // From here on a change of theme or symbol rebuilds the grid by itself. Set earlier, the first
  // callbacks would each build a grid that is thrown away at once.
  built_ = true;
  rebuild();
}

// Clears the pointer just when it is still this grid's. A successor on the same state may already
// have entered itself, and wiping that would make a running apply believe that no grid is shown.
QuoteComparisonView::~QuoteComparisonView() {
  if (state_->view_ == this) state_->view_ = nullptr;
}

// Replaces the whole content; nothing is patched in place. What has to survive, such as the busy
// flag and the sideways offset, therefore lives in state_ and not in a widget. With no columns a
// centred message is all there is, and the method returns before the strips and the scrollbar.
void QuoteComparisonView::rebuild() {
  discardChildren(content_);
  const std::vector<ContractorQuote> columns = comparisonColumns(request_);
  if (columns.empty()) {
    Gtk::Label* empty = quoteLabel("No submitted quotes to compare", theme_.textTheme.bodyMedium,
                                   theme_.colorScheme.onSurfaceVariant, "quote_comparison_empty");
    empty->set_halign(Gtk::ALIGN_CENTER);
    empty->set_valign(Gtk::ALIGN_CENTER);
    content_.pack_start(*empty, Gtk::PACK_EXPAND_WIDGET);
    content_.show_all();
    return;
  }
  // The toast is put off until this rebuild is over, in the grid's own scope so that it ends with
  // the grid. Several rebuilds may queue several calls; the first one takes the message and the
  // others find none.
  if (state_->pendingError_) platform::runLater(scope_, [this] { showPendingError(); });
  content_.pack_start(*header(), Gtk::PACK_SHRINK);
  content_.pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
  content_.pack_start(*rows(), Gtk::PACK_EXPAND_WIDGET);
  if (comparisonHasFooter(columns)) content_.pack_start(*footer(), Gtk::PACK_SHRINK);
  // The scrollbar uses the shared adjustment directly, so dragging it moves every strip. Its start
  // margin equals the scope column's width, which puts it under the contractor cells alone.
  auto* bar = Gtk::make_managed<Gtk::Scrollbar>(state_->scroll().adjustment(), Gtk::ORIENTATION_HORIZONTAL);
  bar->set_name("quote_comparison_hscrollbar");
  bar->set_margin_start(kComparisonScopeWidth);
  content_.pack_start(*bar, Gtk::PACK_SHRINK);
  content_.show_all();
}

void QuoteComparisonView::showPendingError() {
  if (!state_->pendingError_) return;
  // Copied before the reset, which destroys the stored string. The message is cleared before it is
  // shown, so it appears once.
  const std::string message = *state_->pendingError_;
  state_->pendingError_.reset();
  showErrorToast(*this, message);
}

// Builds the top strip, which stays in place because it is packed outside the vertical scroller.
// It reads the busy flag as it builds its buttons, so a change of that flag shows after the next
// rebuild().
Gtk::Widget* QuoteComparisonView::header() {
  const ColorScheme& scheme = theme_.colorScheme;
  const TextTheme& text = theme_.textTheme;
  const std::string symbol = currency_->format().symbol;
  const Color emerald = semanticColors(theme_).emerald;
  auto* row = Gtk::make_managed<ComparisonRowBox>(0, scheme.surfaceContainer, kTransparent, theme_.dividerColor);
  row->set_name("quote_comparison_header");
  Gtk::Label* scope = quoteLabel("Scope item", quoteWeighted(text.labelSmall, 700), scheme.onSurfaceVariant,
                                 "quote_comparison_scope_heading");
  // The margin counts towards the column: with 300 px the label asks for 284 and the start margin
  // adds 16. The scope cells of the rows below add up to the same width, which keeps the
  // contractor columns aligned.
  scope->set_size_request(kComparisonScopeWidth - 16, -1);
  scope->set_margin_start(16);
  scope->set_valign(Gtk::ALIGN_CENTER);
  row->pack_start(*scope, Gtk::PACK_SHRINK);
  auto* cells = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  for (const ContractorQuote& quote : comparisonColumns(request_)) {
    const std::string name = "quote_comparison_header_" + quote.id.value_or("");
    auto* cell = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
    cell->property_margin() = kCellPadding;
    cell->set_size_request(kComparisonCellWidth - 2 * kCellPadding, -1);
    Gtk::Label* contractor =
        quoteLabel(quote.contractorName, quoteWeighted(text.bodyMedium, 700), scheme.onSurface, name + "_name");
    contractor->set_line_wrap(false);
    contractor->set_ellipsize(Pango::ELLIPSIZE_END);
    // Keeps the label's natural width tiny, so a long contractor name is cut with an ellipsis in
    // the width the cell has. Otherwise the name would widen this column and shift it against the
    // cells below.
    contractor->set_max_width_chars(1);
    cell->pack_start(*contractor, Gtk::PACK_SHRINK);
    if (quote.totalAmount) {
      cell->pack_start(
          *quoteLabel(quoteMoney(symbol, *quote.totalAmount), text.bodySmall, scheme.onSurfaceVariant, name + "_total"),
          Gtk::PACK_SHRINK);
    }
    if (quote.status == ContractorQuoteStatus::applied) {
      Gtk::Widget* badge = quotePill("Applied", theme_, emerald, emerald.withOpacity(0.15), name + "_applied");
      badge->set_halign(Gtk::ALIGN_START);
      cell->pack_start(*badge, Gtk::PACK_SHRINK);
    }
    auto* button = Gtk::make_managed<BusyButton>(
        quote.status == ContractorQuoteStatus::applied ? "Reapply" : "Apply Quote", name + "_apply");
    button->setSpinnerSize(12);
    // One flag serves the whole grid, so every button spins and is disabled while any quote is
    // being applied.
    button->setBusy(state_->applying_);
    button->set_sensitive(!state_->applying_);
    button->set_halign(Gtk::ALIGN_START);
    // The quote is captured by value, because the vector the loop runs over is a temporary that is
    // gone when the button is clicked.
    button->signal_clicked().connect([this, quote] { apply(quote); });
    cell->pack_start(*button, Gtk::PACK_SHRINK);
    cells->pack_start(*cell, Gtk::PACK_SHRINK);
  }
  row->pack_start(*Gtk::make_managed<LinkedBidRegion>(state_, *cells), Gtk::PACK_EXPAND_WIDGET);
  return row;
}

// Builds one strip per scope entry in a vertical scroller. The price index is made once for all
// rows, so that each cell is a lookup rather than a search through the quote's lines.
Gtk::Widget* QuoteComparisonView::rows() {
  const ColorScheme& scheme = theme_.colorScheme;
  const TextTheme& text = theme_.textTheme;
  const std::string symbol = currency_->format().symbol;
  const Color emerald = semanticColors(theme_).emerald;
  const Color faded = scheme.onSurfaceVariant.withOpacity(0.5);
  const Color guide = scheme.outlineVariant.withOpacity(0.5);
  const std::vector<ContractorQuote> columns = comparisonColumns(request_);
  const QuotePriceIndex index = comparisonPriceIndex(columns);
  // Stands in for a quote that has no entry in the index, so a group's subtotal is worked out by
  // the same call either way.
  const QuoteLineMap noLines;
  const std::string dash = styledText("—", text.bodyMedium, faded);

  auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  list->set_name("quote_comparison_rows");
  for (const ComparisonRow& entry : comparisonRows(request_.lineItems)) {
    const LineItem& item = *entry.item;
    const std::string itemId = item.id.value_or("");
    const std::string name = "quote_comparison_row_" + itemId;
    std::optional<Color> background;
    // Only groups are tinted, those at the top level with a stronger surface than nested ones.
    // Plain items keep an empty background.
    if (entry.group) background = entry.depth == 0 ? scheme.surfaceContainerHigh : scheme.surfaceContainerLow;
    auto* row = Gtk::make_managed<ComparisonRowBox>(entry.depth, background, guide, theme_.dividerColor);
    row->set_name(name);

    const int indent = comparisonTextIndent(entry.depth);
    auto* scope = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    scope->set_name(name + "_scope_column");
    // The indent is taken out of the width and given back as margin. At an indent of 40 the column
    // asks for 300 - 40 - 12 = 248 and the margins add 52, so the cells start at the same place at
    // any depth.
    scope->set_size_request(kComparisonScopeWidth - indent - kCellPadding, -1);
    scope->set_margin_start(indent);
    scope->set_margin_end(kCellPadding);
    scope->set_margin_top(8);
    scope->set_margin_bottom(8);
    Gtk::Label* title = quoteLabel(item.name.value_or("Unnamed"), quoteWeighted(text.bodyMedium, 600), scheme.onSurface,
                                   name + "_name");
    // GTK honours the limit of two lines just for a label that both wraps and ellipsizes, so the
    // ellipsize call below belongs to it.
    title->set_lines(2);
    title->set_ellipsize(Pango::ELLIPSIZE_END);
    title->set_max_width_chars(1);
    if (entry.group) {
      auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
      line->pack_start(
          *quotePill("GROUP", theme_, scheme.onSurfaceVariant, scheme.surfaceContainerHighest, name + "_group_badge"),
          Gtk::PACK_SHRINK);
      line->pack_start(*title, Gtk::PACK_EXPAND_WIDGET);
      scope->pack_start(*line, Gtk::PACK_SHRINK);
    } else {
      scope->pack_start(*title, Gtk::PACK_SHRINK);
      if (item.description && !item.description->empty()) {
        Gtk::Label* description =
            quoteLabel(*item.description, text.bodySmall, scheme.onSurfaceVariant, name + "_description");
        description->set_lines(2);
        description->set_ellipsize(Pango::ELLIPSIZE_END);
        description->set_max_width_chars(1);
        scope->pack_start(*description, Gtk::PACK_SHRINK);
      }
      if (const std::optional<std::string> quantity = comparisonScopeText(item)) {
        scope->pack_start(*quoteLabel(*quantity, text.bodySmall, scheme.onSurfaceVariant, name + "_scope"),
                          Gtk::PACK_SHRINK);
      }
    }
    row->pack_start(*scope, Gtk::PACK_SHRINK);

    // Groups have no lowest price: their subtotals are shown but not compared. For an item the
    // value is in cents, and it is empty when there is nothing to compare.
    const std::optional<std::int64_t> lowest = entry.group ? std::nullopt : comparisonLowest(index, columns, itemId);
    auto* cells = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
    for (const ContractorQuote& quote : columns) {
      const std::string quoteId = quote.id.value_or("");
      const std::string cellName = "quote_comparison_cell_" + itemId + "_" + quoteId;
      if (entry.group) {
        const auto lines = index.find(quoteId);
        const std::optional<double> subtotal = comparisonSubtotal(item, lines == index.end() ? noLines : lines->second);
        const std::string markup =
            subtotal ? styledText(quoteMoney(symbol, *subtotal), quoteWeighted(text.bodyMedium, 600), scheme.onSurface)
                     : dash;
        cells->pack_start(*cellLabel(markup, cellName), Gtk::PACK_SHRINK);
        continue;
      }
      const QuoteLine* line = comparisonLine(index, quoteId, itemId);
      // A dash stands for two cases, a quote without a line for this item and a line that yields
      // no total. Past the check below `line` is known to be non-null.
      const std::optional<double> total = line ? quoteLineTotal(*line) : std::nullopt;
      if (!total) {
        cells->pack_start(*cellLabel(dash, cellName), Gtk::PACK_SHRINK);
        continue;
      }
      // Every total that reads as the lowest is marked.
      const bool isLowest = lowest && quoteCents(*total) == lowest;
      std::string markup = isLowest
                               ? styledText(quoteMoney(symbol, *total), quoteWeighted(text.bodyMedium, 700), emerald)
                               : styledText(quoteMoney(symbol, *total), text.bodyMedium, scheme.onSurface);
      if (const std::optional<std::string> unit = comparisonUnitText(*line, symbol)) {
        markup += "\n" + styledText(*unit, text.bodySmall, scheme.onSurfaceVariant);
      }
      Gtk::Label* label = cellLabel(markup, cellName);
      if (!isLowest) {
        cells->pack_start(*label, Gtk::PACK_SHRINK);
        continue;
      }
      auto* marked = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = emerald.withOpacity(0.15)});
      marked->set_orientation(Gtk::ORIENTATION_HORIZONTAL);
      marked->set_name(cellName + "_lowest");
      Gtk::Label* marker = makeMaterialIcon("check_circle", 14);
      marker->override_color(Gdk::RGBA(emerald.css()));
      // cellLabel's width would be too much here: 4 + 156 + 12 px of label and margins plus the 14
      // px icon exceed the 180 px column. The label therefore gives up its request and the box
      // around it asks for the full column width.
      label->set_margin_start(4);
      label->set_size_request(-1, -1);
      marked->set_size_request(kComparisonCellWidth, -1);
      // Packed from the end, the first widget lies outermost: the amount keeps the right edge like
      // the unmarked cells, and the check mark stands to its left.
      marked->pack_end(*label, Gtk::PACK_SHRINK);
      marked->pack_end(*marker, Gtk::PACK_SHRINK);
      cells->pack_start(*marked, Gtk::PACK_SHRINK);
    }
    row->pack_start(*Gtk::make_managed<LinkedBidRegion>(state_, *cells), Gtk::PACK_EXPAND_WIDGET);
    list->pack_start(*row, Gtk::PACK_SHRINK);
  }
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_name("quote_comparison_list");
  // The scroller moves vertically only. Sideways movement belongs to the linked regions, so the
  // scope column stays where it is.
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->add(*list);
  return scroller;
}

// Packed below the scroller, so it stays in view while the rows move. Its widths add up like those
// of the other strips: 300 - 16 - 12 = 272 for the heading, plus the two margins.
Gtk::Widget* QuoteComparisonView::footer() {
  const ColorScheme& scheme = theme_.colorScheme;
  const TextTheme& text = theme_.textTheme;
  const std::string symbol = currency_->format().symbol;
  const Color faded = scheme.onSurfaceVariant.withOpacity(0.5);
  auto* row = Gtk::make_managed<ComparisonRowBox>(0, scheme.surfaceContainerLow, kTransparent, theme_.dividerColor);
  row->set_name("quote_comparison_footer");
  Gtk::Label* heading = quoteLabel("Additional items · inclusions / exclusions", quoteWeighted(text.labelSmall, 700),
                                   scheme.onSurfaceVariant, "quote_comparison_footer_heading");
  heading->set_size_request(kComparisonScopeWidth - 16 - kCellPadding, -1);
  heading->set_margin_start(16);
  heading->set_margin_end(kCellPadding);
  heading->set_valign(Gtk::ALIGN_START);
  heading->set_margin_top(kCellPadding);
  row->pack_start(*heading, Gtk::PACK_SHRINK);
  auto* cells = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  for (const ContractorQuote& quote : comparisonColumns(request_)) {
    const std::string name = "quote_comparison_footer_" + quote.id.value_or("");
    const ComparisonFooterCell content = comparisonFooterCell(quote, symbol);
    auto* cell = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
    cell->property_margin() = kCellPadding;
    cell->set_size_request(kComparisonCellWidth - 2 * kCellPadding, -1);
    if (content.empty()) {
      cell->pack_start(*quoteLabel("—", text.bodySmall, faded, name + "_none"), Gtk::PACK_SHRINK);
    }
    for (std::size_t i = 0; i < content.lines.size(); ++i) {
      // The position makes the widget names distinct even when two additional items carry the same
      // text.
      const std::string lineName = name + "_line_" + std::to_string(i);
      auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
      Gtk::Label* label = quoteLabel(content.lines[i].name, text.bodySmall, scheme.onSurface, lineName + "_name");
      label->set_lines(2);
      label->set_ellipsize(Pango::ELLIPSIZE_END);
      label->set_max_width_chars(1);
      line->pack_start(*label, Gtk::PACK_EXPAND_WIDGET);
      line->pack_end(*quoteLabel(content.lines[i].amount, text.bodySmall, scheme.onSurface, lineName + "_amount"),
                     Gtk::PACK_SHRINK);
      cell->pack_start(*line, Gtk::PACK_SHRINK);
    }
    if (content.inclusions) {
      cell->pack_start(
          *quoteLabel("Incl: " + *content.inclusions, text.bodySmall, scheme.onSurfaceVariant, name + "_inclusions"),
          Gtk::PACK_SHRINK);
    }
    if (content.exclusions) {
      cell->pack_start(
          *quoteLabel("Excl: " + *content.exclusions, text.bodySmall, scheme.onSurfaceVariant, name + "_exclusions"),
          Gtk::PACK_SHRINK);
    }
    cells->pack_start(*cell, Gtk::PACK_SHRINK);
  }
  row->pack_start(*Gtk::make_managed<LinkedBidRegion>(state_, *cells), Gtk::PACK_EXPAND_WIDGET);
  return row;
}

// Spawns into the state's scope, not the grid's: the refreshed request may replace this grid while
// the apply runs, and that must not cancel it. Request and quote are copied into the coroutine,
// which outlives this call. A null assessment is passed on as an empty id.
void QuoteComparisonView::apply(const ContractorQuote& quote) {
  if (state_->applying_) return;
  // A plain pointer is enough, as the work belongs to the state's own scope. A shared pointer held
  // by the coroutine would let the work keep its own record alive.
  QuoteComparisonState* state = state_.get();
  platform::spawn(state->scope_,
                  QuoteComparisonState::confirmApply(state, state->scope_.token(), &container_,
                                                     assessment_ ? assessment_->id.value_or("") : "", request_, quote));
}

// Runs in steps whose order matters: ask, set the flag, rebuild to show it, apply, clear the flag,
// record the outcome, rebuild again. After every wait the token comes before any use of `self`,
// which may be gone once it is cancelled.
platform::Future<void> QuoteComparisonState::confirmApply(QuoteComparisonState* self, platform::CancellationToken token,
                                                          platform::ProviderContainer* container,
                                                          std::string assessmentId, QuoteRequest request,
                                                          ContractorQuote quote) {
  if (!self->view_) co_return;
  const QuoteApplyQuestion question = quoteApplyQuestion(request, quote);
  platform::Future<bool> asking = confirm(*self->view_, ConfirmOptions{.title = question.title,
                                                                       .message = question.message,
                                                                       .confirmLabel = question.confirmLabel,
                                                                       .destructive = false,
                                                                       .name = "quote_comparison_apply_confirmation"});
  const bool confirmed = co_await asking;
  // Much can change while the question is open: the state may have gone, the grid may no longer be
  // shown, or another apply may have begun from a second question. The token is tested before
  // `self` is read.
  if (!confirmed || token.isCancelled() || !self->view_ || self->applying_) co_return;
  // Set before the rebuild, since header() reads it to disable the buttons. The old failure is
  // dropped first as well, or the rebuild would schedule its toast again.
  self->applying_ = true;
  self->pendingError_.reset();
  self->view_->rebuild();
  // The lambda captures nothing on purpose: it is a temporary, and captures would be gone when the
  // coroutine resumes, while parameters live in its frame. The quote is copied rather than moved
  // because its contractor name is needed for the toast.
  platform::Future<void> attempt = [](platform::ProviderContainer* container, std::string assessmentId,
                                      QuoteRequest request, ContractorQuote quote) -> platform::Future<void> {
    platform::Future<void> applying =
        applyContractorQuote(*container, assessmentId, request.id.value_or(""), quote.id.value_or(""));
    co_await applying;
  }(container, std::move(assessmentId), std::move(request), quote);
  // The failure comes back as a value instead of being thrown, so success and failure both reach
  // the line that clears the flag. A cancellation is returned in the same way and is filtered out
  // below.
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (token.isCancelled()) co_return;
  // Cleared also when no grid is shown, so that one shown later is not left disabled.
  self->applying_ = false;
  if (!self->view_) co_return;
  // Success is told at once. A failure is stored and shown by the rebuild that follows; should
  // this grid be replaced before the toast runs, the message is still in the state for the next
  // one.
  if (!failure) {
    showSuccessToast(*self->view_, "Quote from " + quote.contractorName + " applied");
  } else if (!platform::isCancellation(failure)) {
    self->pendingError_ = customerQuoteFailureText(failure);
  }
  self->view_->rebuild();
}

}  // namespace tessarel
