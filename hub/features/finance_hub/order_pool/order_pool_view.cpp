/*
 * Shows the order pool of all projects: summary tiles, one folding card per material group, and
 * the spend by supplier. Changes of the pool, the projects or the currency, and presses on a
 * card's toggle, ask rebuildLater_ for a rebuild, which swaps the single child of holder_ for a
 * placeholder, an empty notice or a new body. Since cards are thrown away each time, what must
 * last is kept outside them: the user's folding choices in open_, and a running consolidation in
 * its provider's action. Theme changes are handled by the labels themselves, through callbacks
 * that write their markup for a given theme.
 */
#include "hub/features/finance_hub/order_pool/order_pool_view.h"

#include <gtkmm/eventbox.h>
#include <gtkmm/grid.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/separator.h>

#include <set>
#include <utility>
#include <vector>

#include "hub/features/finance_hub/order_pool/order_pool_rules.h"
#include "hub/models/cadix_finance_analysis.h"
#include "hub/providers/cadix_finance_advanced_providers.h"
#include "hub/providers/finance_card_actions.h"
#include "hub/providers/finance_hub_providers.h"
#include "hub/providers/project_notifier.h"
#include "hub/shared/cadix/cadix_primitives.h"
#include "hub/shared/cadix/cadix_view_frame.h"
#include "hub/shared/cadix/finance_holder_placeholder.h"
#include "hub/shared/cadix/finance_markup.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/money.h"
#include "shared/src/theme/app_decorations.h"
#include "shared/src/theme/app_theme.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using tessarel::Money;
using tessarel::ThemeData;

constexpr const char* kLede =
    "PMs release their own orders. This is where the same material across different jobs becomes one order \u2014 one "
    "order across jobs beats five small ones.";
constexpr const char* kStandsAlone =
    "Nothing to consolidate \u2014 this material only appears on one project. It stands alone.";

Gtk::Label* heading(const std::string& name, const std::string& text) {
  // The text is captured by value because the callback can run after this function's arguments are
  // gone. The other themed labels here copy their texts for the same reason.
  return tessarel::makeThemedMarkupLabel(name, [text](const ThemeData& theme) {
    return financeEyebrowMarkup(theme, text, theme.colorScheme.onSurfaceVariant);
  });
}

// The tile's name is the stem for its labels: "pool_summary_in_pools" gives
// "pool_summary_in_pools_label", "pool_summary_in_pools_figure" and
// "pool_summary_in_pools_caption".
Gtk::Widget* summaryTile(const std::string& name, const std::string& label, const std::string& figure,
                         const std::string& caption) {
  auto* tile = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  tile->set_name(name);
  tile->pack_start(*heading(name + "_label", label), false, false);
  tile->pack_start(
      *tessarel::makeThemedMarkupLabel(
          name + "_figure",
          [figure](const ThemeData& theme) { return financeMonoMarkup(figure, theme.colorScheme.onSurface, 24, 600); }),
      false, false);
  tile->pack_start(*tessarel::makeThemedMarkupLabel(name + "_caption",
                                                    [caption](const ThemeData& theme) {
                                                      return financeTextMarkup(caption,
                                                                               theme.colorScheme.onSurfaceVariant,
                                                                               theme.textTheme.bodySmall.fontSize);
                                                    }),
                   false, false);
  return tile;
}

Gtk::Widget* poolSummary(const CadixOrderPool& pool, const std::string& currency) {
  const OrderPoolSummary summary = orderPoolSummary(pool);
  auto* tiles = Gtk::make_managed<Gtk::Grid>();
  // Gives both tiles the same width, whatever the length of their figures.
  tiles->set_column_homogeneous(true);
  tiles->set_column_spacing(16);
  // The tiles use the compact money format, while the cards and rows below write amounts with
  // Money::format.
  tiles->attach(*summaryTile("pool_summary_in_pools", "IN POOLS NOW", Money::formatCompact(summary.poolTotal, currency),
                             summary.itemsCaption()),
                0, 0);
  tiles->attach(*summaryTile("pool_summary_consolidatable", "CONSOLIDATABLE",
                             Money::formatCompact(summary.consolidatableTotal, currency), summary.groupsCaption()),
                1, 0);
  auto* card = Gtk::make_managed<CadixCard>(*tiles);
  card->set_name("pool_summary");
  return card;
}

// One line of an open group, from left to right: project, material, quantity, amount. The project
// list may be null, before it has loaded, and the row then shows the project id.
Gtk::Widget* lineRow(const CadixOrderPoolLine& line, const std::string& currency,
                     const std::vector<std::shared_ptr<tessarel::Assessment>>* projects) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  row->set_name("pool_line");
  row->set_margin_top(6);
  row->set_margin_bottom(6);
  // All texts are settled here as strings of their own, because the label callbacks must not refer
  // back to a line of a pool that a reload can replace.
  const std::string project = poolLineProjectLabel(line.projectId, projects);
  const std::string name = poolLineName(line);
  const std::string quantity = poolLineQuantity(line);
  const std::string amount = Money::format(poolLineAmount(line), currency);
  Gtk::Label* projectLabel = tessarel::makeThemedMarkupLabel("pool_line_project", [project](const ThemeData& theme) {
    return financeTextMarkup(project, theme.colorScheme.onSurface, theme.textTheme.bodyMedium.fontSize, 700);
  });
  projectLabel->set_ellipsize(Pango::ELLIPSIZE_END);
  // Caps the project at 28 characters before it is cut with an ellipsis, so a long name can't take
  // the room of the material name, which gets the space left over.
  projectLabel->set_max_width_chars(28);
  row->pack_start(*projectLabel, false, false);
  Gtk::Label* nameLabel = tessarel::makeThemedMarkupLabel("pool_line_name", [name](const ThemeData& theme) {
    return financeTextMarkup(name, theme.colorScheme.onSurfaceVariant, theme.textTheme.bodyMedium.fontSize);
  });
  nameLabel->set_ellipsize(Pango::ELLIPSIZE_END);
  row->pack_start(*nameLabel, true, true);
  row->pack_start(*tessarel::makeThemedMarkupLabel("pool_line_quantity",
                                                   [quantity](const ThemeData& theme) {
                                                     return financeMonoMarkup(
                                                         quantity, theme.colorScheme.onSurfaceVariant, 11, 400);
                                                   }),
                  false, false);
  Gtk::Label* amountLabel = tessarel::makeThemedMarkupLabel("pool_line_amount", [amount](const ThemeData& theme) {
    return financeMonoMarkup(amount, theme.colorScheme.onSurface, 11.5, 600);
  });
  amountLabel->set_xalign(1);
  // A minimum width together with right alignment makes the amounts of successive rows end on one
  // edge.
  amountLabel->set_size_request(110, -1);
  row->pack_start(*amountLabel, false, false);
  return row;
}

Gtk::Widget* supplierTotals(const CadixOrderPool& pool, const std::string& currency) {
  auto* rows = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  bool first = true;
  // The sorted list is a temporary that lasts only as long as this loop, so the name and amount
  // are copied into strings before a label callback captures them.
  for (const auto& [name, cents] : sortedSupplierTotals(pool)) {
    // Separators go between rows and never before the first: three suppliers get two.
    if (!first) rows->pack_start(*Gtk::make_managed<Gtk::Separator>(), false, false);
    first = false;
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    row->set_name("pool_supplier");
    row->set_margin_top(8);
    row->set_margin_bottom(8);
    const std::string label = supplierLabel(name);
    Gtk::Label* supplier = tessarel::makeThemedMarkupLabel("pool_supplier_name", [label](const ThemeData& theme) {
      return financeTextMarkup(label, theme.colorScheme.onSurface, theme.textTheme.bodyMedium.fontSize, 500);
    });
    supplier->set_ellipsize(Pango::ELLIPSIZE_END);
    row->pack_start(*supplier, true, true);
    const std::string amount = Money::format(cents, currency);
    row->pack_start(*tessarel::makeThemedMarkupLabel("pool_supplier_amount",
                                                     [amount](const ThemeData& theme) {
                                                       return financeMonoMarkup(amount, theme.colorScheme.onSurface,
                                                                                11.5, 600);
                                                     }),
                    false, false);
    rows->pack_start(*row, false, false);
  }
  auto* chip = Gtk::make_managed<CadixChip>("Account leverage", CadixChipVariant::mute);
  auto* card =
      Gtk::make_managed<CadixCard>(*rows, CadixCardOptions{.title = "Spend in pools, by supplier", .leading = {chip}});
  card->set_name("pool_suppliers");
  return card;
}

}  // namespace

OrderPoolView::OrderPoolView(platform::ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container) {
  set_name("OrderPoolView");
  holder_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  auto* frame =
      Gtk::make_managed<CadixViewFrame>(CadixViewFrameOptions{.eyebrow = "Section 05 \u2014 Order pool",
                                                              .title = "Every project\u2019s order pool in one place",
                                                              .lede = kLede,
                                                              .child = holder_});
  pack_start(*frame, true, true);
  // Bindings ask for a later rebuild and don't run one on the spot, so the widgets are not
  // replaced in the middle of a provider's notification.
  const auto request = [this](const auto&) { rebuildLater_.request(); };
  // Bound to holder_, which stays in place through every rebuild, as only its child is swapped. A
  // binding on the child would go with it.
  platform::bindProvider(*holder_, container_, cadixOrderPoolProvider(CadixOrderPoolKey{}), request);
  platform::bindProvider(*holder_, container_, projectProvider, request);
  platform::bindProvider(*holder_, container_, cadixCompanyCurrencyProvider, request);
  // The first content is drawn at once from whatever the container holds, which may be the loading
  // placeholder.
  rebuild();
  frame->show_all();
}

void OrderPoolView::rebuild() {
  const auto& pool = container_.read(cadixOrderPoolProvider(CadixOrderPoolKey{}));
  Gtk::Widget* shown =
      financeHolderPlaceholder(pool, "The order pool could not be loaded: ", "Loading the order pool",
                               [this] { container_.invalidate(cadixOrderPoolProvider(CadixOrderPoolKey{})); });
  // The test of shown must come first, as it keeps pool.value() from being dereferenced while
  // there is none. Both lists have to be empty for the notice; a pool with supplier totals alone
  // still gets a body.
  if (!shown && pool.value()->groups.empty() && pool.value()->supplierGroups.empty()) {
    shown = Gtk::make_managed<CadixHubEmpty>("Nothing is sitting in order pools",
                                             "When projects release material lines to be bought, they gather here "
                                             "so the same material across jobs can become one order.");
  }
  if (!shown) {
    // Runs only when a pool with content is about to be shown, so folding choices outlast a
    // reload, a failure or a pool that is empty for a while.
    forgetUnlisted(*pool.value());
    shown = poolBody(*pool.value());
  }
  // The replacement is complete before the old child is discarded, and holder_ is then never left
  // empty between the two steps.
  tessarel::discardChildren(*holder_);
  holder_->pack_start(*shown, false, false);
  shown->show_all();
}

// Lays out the groups part and the supplier part independently, each with its own heading and each
// left out when its list is empty. Groups appear in the order received, while suppliers are sorted
// by amount.
Gtk::Widget* OrderPoolView::poolBody(const CadixOrderPool& pool) {
  const std::string currency = container_.read(cadixCompanyCurrencyProvider);
  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  body->set_name("pool_body");
  if (!pool.groups.empty()) {
    body->pack_start(*poolSummary(pool, currency), false, false);
    Gtk::Label* groups = heading("pool_groups_heading", "POOLS ACROSS ALL PROJECTS \u2014 BY MATERIAL");
    groups->set_margin_top(8);
    body->pack_start(*groups, false, false);
    for (const CadixOrderPoolGroup& group : pool.groups) body->pack_start(*groupCard(group, currency), false, false);
  }
  if (!pool.supplierGroups.empty()) {
    Gtk::Label* suppliers = heading("pool_suppliers_heading", "SPEND IN POOLS \u2014 BY SUPPLIER");
    suppliers->set_margin_top(8);
    body->pack_start(*suppliers, false, false);
    body->pack_start(*supplierTotals(pool, currency), false, false);
  }
  return body;
}

// Builds one material's card: the toggle row, which is there folded or not, the lines when open,
// and in the header the project count, the total and, for a group that can be combined, the
// consolidate button. It keeps no widget pointer in the view, as the next rebuild makes the card
// again.
Gtk::Widget* OrderPoolView::groupCard(const CadixOrderPoolGroup& group, const std::string& currency) {
  const bool consolidatable = isConsolidatable(group);
  const auto kept = open_.find(group.groupKey);
  // open_ has an entry only for groups the user has toggled. Without one, a group on two projects
  // starts open and a group on one starts folded.
  const bool open = kept != open_.end() ? kept->second : consolidatable;

  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  // A GTK 3 box has no window of its own to receive button events, so the row is wrapped in an
  // event box.
  auto* toggler = Gtk::make_managed<Gtk::EventBox>();
  toggler->set_name("pool_group_toggle");
  auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  const std::string summary = materialGroupLinesSummary(group);
  line->pack_start(*tessarel::makeThemedMarkupLabel("pool_group_summary",
                                                    [summary](const ThemeData& theme) {
                                                      return financeMonoMarkup(
                                                          summary, theme.colorScheme.onSurfaceVariant, 11, 400);
                                                    }),
                   false, false);
  const std::string shownText = open ? "hide lines" : "show lines";
  line->pack_start(*tessarel::makeThemedMarkupLabel("pool_group_show",
                                                    [shownText](const ThemeData& theme) {
                                                      return financeTextMarkup(shownText,
                                                                               tessarel::semanticColors(theme).blue,
                                                                               theme.textTheme.bodySmall.fontSize, 600);
                                                    }),
                   false, false);
  auto* arrow = Gtk::make_managed<Gtk::Image>();
  arrow->set_from_icon_name(open ? "pan-up-symbolic" : "pan-down-symbolic", Gtk::ICON_SIZE_MENU);
  line->pack_start(*arrow, false, false);
  toggler->add(*line);
  // Captures a copy of the key and not the group, since the pool that owns the group may have been
  // replaced by the time of the press.
  toggler->signal_button_release_event().connect([this, key = group.groupKey](GdkEventButton* event) {
    // Returning false passes other buttons on to the parent widgets; true, after the toggle, ends
    // the handling here.
    if (event->button != 1) return false;
    toggle(key);
    return true;
  });
  body->pack_start(*toggler, false, false);

  if (open) {
    // Read only for an open card. Its value may be null, which lineRow accepts.
    const auto& projects = container_.read(projectProvider);
    auto* lines = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    lines->set_name("pool_group_lines");
    lines->set_margin_top(8);
    for (std::size_t i = 0; i < group.lines.size(); ++i) {
      if (i > 0) lines->pack_start(*Gtk::make_managed<Gtk::Separator>(), false, false);
      lines->pack_start(*lineRow(group.lines[i], currency, projects.value()), false, false);
    }
    body->pack_start(*lines, false, false);
    // A group on one project starts folded, so this explanation appears once the user has opened
    // it.
    if (!consolidatable) {
      auto* note = Gtk::make_managed<tessarel::DecoratedBox>(tessarel::BoxDecoration{});
      note->set_name("pool_group_note");
      note->set_margin_top(8);
      // The box is made with an empty decoration and gets its fill from this callback, which also
      // refreshes it when the theme changes. The callback is tied to the same box whose pointer it
      // captures.
      tessarel::followScreenTheme(
          *note, [note](const ThemeData& theme) { note->setDecoration(tessarel::dec(theme).cardFilled()); });
      Gtk::Label* text = tessarel::makeThemedMarkupLabel("pool_group_note_text", [](const ThemeData& theme) {
        return financeTextMarkup(kStandsAlone, theme.colorScheme.onSurfaceVariant, theme.textTheme.bodySmall.fontSize);
      });
      text->set_line_wrap(true);
      text->set_margin_start(12);
      text->set_margin_end(12);
      text->set_margin_top(10);
      text->set_margin_bottom(10);
      note->pack_start(*text, true, true);
      body->pack_start(*note, false, false);
    }
  }

  // The order here is the order handed to the card's header: the total first, then the button if
  // there is one.
  std::vector<Gtk::Widget*> trailing;
  const std::string total = Money::format(group.totalCents, currency);
  Gtk::Label* totalLabel = tessarel::makeThemedMarkupLabel("pool_group_total", [total](const ThemeData& theme) {
    return financeMonoMarkup(total, theme.colorScheme.onSurface, 13, 600);
  });
  totalLabel->set_valign(Gtk::ALIGN_CENTER);
  trailing.push_back(totalLabel);
  // Without a second project there is nothing to combine, so the button is left out rather than
  // shown disabled.
  if (consolidatable) {
    // The group's action, which a card made anew binds again: running, it keeps the button off.
    const auto provider = orderPoolConsolidateActionProvider(group.groupKey);
    // The action belongs to the container and is found by group key, so the click callback can
    // hold a plain pointer to it while the card comes and goes.
    OrderPoolConsolidateAction* action = &container_.notifier(provider);
    // What consolidate() returns is dropped on purpose: progress reaches the button through the
    // binding below.
    auto* button = Gtk::make_managed<CadixButton>(
        action->label(), [action] { (void)action->consolidate(); },
        CadixButtonOptions{.kind = CadixButtonKind::primary});
    // Keeps the button's text and enabled state in step with the action without rebuilding the
    // card. It captures the button it is bound to, so the binding and the pointer belong to the
    // same widget.
    tessarel::platform::bindController(*button, container_, provider, [button](OrderPoolConsolidateAction& shown) {
      button->setText(shown.label());
      button->setEnabled(!shown.running());
    });
    button->set_name("pool_group_consolidate");
    button->set_margin_start(12);
    trailing.push_back(button);
  }
  auto* chip = Gtk::make_managed<CadixChip>(materialGroupProjectsChip(group), CadixChipVariant::mute);
  chip->set_valign(Gtk::ALIGN_CENTER);
  auto* card = Gtk::make_managed<CadixCard>(
      *body, CadixCardOptions{.title = materialGroupTitle(group), .leading = {chip}, .trailing = trailing});
  card->set_name("pool_group_" + group.groupKey);
  return card;
}

// Flips a group's folding and asks for a redraw. Only the key is passed in, so the group's default
// state has to be looked up again in the current pool.
void OrderPoolView::toggle(const std::string& groupKey) {
  const auto& pool = container_.read(cadixOrderPoolProvider(CadixOrderPoolKey{}));
  bool consolidatable = false;
  if (pool.value()) {
    for (const CadixOrderPoolGroup& group : pool.value()->groups) {
      // Must give the same default as groupCard, or a first press could store the state already on
      // screen. For a group on two projects with no entry the default is open, so the press stores
      // false and the card folds.
      if (group.groupKey == groupKey) consolidatable = isConsolidatable(group);
    }
  }
  const auto kept = open_.find(groupKey);
  // The right side is evaluated before open_[groupKey] can insert an entry, so the old state is
  // read first. If the group has left the pool, the entry stored here is dropped by forgetUnlisted
  // when a body is next built.
  open_[groupKey] = !(kept != open_.end() ? kept->second : consolidatable);
  // The press is still being handled by the row this replaces.
  rebuildLater_.request();
}

// Keeps open_ from gathering keys of groups that have gone. A group that leaves the pool and later
// returns therefore starts again from its default, not from the user's earlier choice.
void OrderPoolView::forgetUnlisted(const CadixOrderPool& pool) {
  std::set<std::string> listed;
  // The listed keys are gathered into a set first, so each entry of open_ takes one lookup instead
  // of a walk through the groups.
  for (const CadixOrderPoolGroup& group : pool.groups) listed.insert(group.groupKey);
  std::erase_if(open_, [&listed](const auto& entry) { return !listed.contains(entry.first); });
}

}  // namespace cadix
