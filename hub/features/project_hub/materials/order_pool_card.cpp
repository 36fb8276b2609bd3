/*
 * Draws the order pool as supplier totals and group tiles, and keeps the tiles' buttons in step
 * with running consolidations. Changes take two paths: new pool data or a new currency goes
 * through rebuildLater_ to rebuild(), which replaces all the widgets, while a notice from
 * consolidation_ calls showRunning(), which only updates the buttons already there. buttons_ joins
 * the two paths, as each rebuild() refills it with the buttons it makes. A click hands the group's
 * key and the currency to consolidation_.
 */
#include "hub/features/project_hub/materials/order_pool_card.h"

#include <gtkmm/flowbox.h>
#include <gtkmm/label.h>

#include <utility>
#include <vector>

#include "hub/features/project_hub/materials/material_parts.h"
#include "hub/features/project_hub/materials/order_pool_texts.h"
#include "hub/providers/cadix_finance_advanced_providers.h"
#include "hub/providers/order_pool_consolidation.h"
#include "hub/shared/cadix/cadix_primitives.h"
#include "hub/shared/cadix/finance_markup.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/money.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {
namespace {

using tessarel::ThemeData;

constexpr const char* kPoolEmpty =
    "Nothing is waiting to be ordered. Items land here as their required-on-site dates approach.";

// The binding and rebuild() both take their key from here; with differing keys the card would
// listen to one pool and draw another.
CadixOrderPoolKey poolKey(const std::string& projectId) { return CadixOrderPoolKey{.projectId = projectId}; }

Gtk::Widget* supplierStrip(const CadixOrderPool& pool, const std::optional<std::string>& currency) {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  column->set_margin_start(16);
  column->set_margin_end(16);
  column->set_margin_top(10);
  column->set_margin_bottom(10);
  column->pack_start(*materialCaption("pool_supplier_caption", "SUPPLIER TOTALS"), false, false);
  auto* totals = Gtk::make_managed<Gtk::FlowBox>();
  totals->set_selection_mode(Gtk::SELECTION_NONE);
  totals->set_homogeneous(false);
  totals->set_column_spacing(14);
  totals->set_row_spacing(6);
  // A flow box puts at most 7 children on a line by default; with 32 it is normally the width that
  // decides where the totals wrap.
  totals->set_max_children_per_line(32);
  for (const auto& [supplier, cents] : pool.supplierGroups) {
    totals->add(*materialMonoLabel("pool_supplier_total", poolSupplierTotal(supplier, cents, currency)));
  }
  column->pack_start(*totals, false, false);
  return materialRuledBelow(*column, "pool_supplier_totals");
}

// The name takes the spare width and is cut when it runs out, while the amount, packed at the end
// without expanding, keeps its full text.
Gtk::Widget* lineRow(const CadixOrderPoolLine& line, const std::optional<std::string>& currency) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->set_name("pool_line_" + line.lineItemId);
  Gtk::Label* name = materialBodyLabel("pool_line_name", poolCardLineName(line), true);
  name->set_ellipsize(Pango::ELLIPSIZE_END);
  row->pack_start(*name, true, true);
  row->pack_end(*materialMonoLabel("pool_line_amount", poolLineAmount(line, currency)), false, false);
  return row;
}

}  // namespace

OrderPoolCard::OrderPoolCard(tessarel::platform::ProviderContainer& container, std::string projectId,
                             std::optional<std::string> currency)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      projectId_(std::move(projectId)),
      currency_(std::move(currency)) {
  set_name("order_pool");
  // Must come before the rebuild() below, which asks consolidation_ for each button's label and
  // state.
  consolidation_ = &tessarel::platform::bindController(*this, container_, orderPoolConsolidationProvider(projectId_),
                                                       [this](OrderPoolConsolidation&) { showRunning(); });
  tessarel::platform::bindProvider(
      *this, container_, cadixOrderPoolProvider(poolKey(projectId_)), [this](const auto& pool) {
        // Logged here and not in rebuild(), which also runs for a new currency and would then log
        // the same failure again.
        if (pool.hasError()) {
          tessarel::logError("Order pool load failed project=" + projectId_ + ": " + pool.error()->message());
        }
        rebuildLater_.request();
      });
  rebuild();
}

OrderPoolCard::~OrderPoolCard() = default;

// Amounts are formatted into the label texts, so a new currency needs a full rebuild. Until that
// runs, buttons_ still matches the tiles on screen.
void OrderPoolCard::setCurrency(std::optional<std::string> currency) {
  if (currency == currency_) return;
  currency_ = std::move(currency);
  rebuildLater_.request();
}

// Goes through all the buttons, because the callback is not told which group changed. Doing this
// in place keeps the tiles as they are while a consolidation runs.
void OrderPoolCard::showRunning() {
  for (const auto& [groupKey, button] : buttons_) {
    button->setText(consolidation_->buttonLabel(groupKey));
    button->setEnabled(!consolidation_->running(groupKey));
  }
}

void OrderPoolCard::rebuild() {
  const auto& pool = container_.read(cadixOrderPoolProvider(poolKey(projectId_)));
  // The map does not own the buttons; they go with the old card in discardChildren() below.
  // Clearing it on each path, also for an error or a loading pool that adds no buttons, keeps
  // showRunning() from reaching a discarded one.
  buttons_.clear();
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  std::vector<Gtk::Widget*> afterTitle;
  // An error wins over a value held beside it, so a failed load replaces the tiles with its
  // message.
  if (pool.hasError()) {
    content->pack_start(*materialMutedText("order_pool_error", "Order pool unavailable: " + pool.error()->message()),
                        false, false);
  } else if (!pool.value()) {
    content->pack_start(*materialLoadingRing("order_pool_loading"), false, false);
  } else {
    auto* chip = Gtk::make_managed<CadixChip>("ASSEMBLED FROM SCHEDULE", CadixChipVariant::ai);
    chip->set_name("order_pool_chip");
    chip->set_valign(Gtk::ALIGN_CENTER);
    afterTitle.push_back(chip);
    if (pool.value()->groups.empty()) {
      content->pack_start(*materialMutedText("order_pool_empty", kPoolEmpty), false, false);
    } else {
      if (!pool.value()->supplierGroups.empty()) {
        content->pack_start(*supplierStrip(*pool.value(), currency_), false, false);
      }
      for (const CadixOrderPoolGroup& group : pool.value()->groups) {
        auto* tile = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
        tile->set_margin_start(16);
        tile->set_margin_end(12);
        tile->set_margin_top(12);
        tile->set_margin_bottom(12);
        auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
        auto* names = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
        Gtk::Label* title = materialBodyLabel("pool_group_title", poolGroupTitle(group), true, 600);
        title->set_ellipsize(Pango::ELLIPSIZE_END);
        names->pack_start(*title, false, false);
        names->pack_start(*materialMonoLabel("pool_group_meta", poolGroupMeta(group), true), false, false);
        head->pack_start(*names, true, true);
        // Formatted here and captured by value, because the theme callback can run again after
        // this call, when `group`, a reference into the pool's state, may no longer be valid.
        const std::string total = tessarel::Money::format(group.totalCents, currency_);
        Gtk::Label* amount = tessarel::makeThemedMarkupLabel("pool_group_total", [total](const ThemeData& theme) {
          return financeMonoMarkup(total, theme.colorScheme.onSurface, 13, 600);
        });
        amount->set_valign(Gtk::ALIGN_START);
        head->pack_end(*amount, false, false);
        tile->pack_start(*head, false, false);
        auto* lines = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
        lines->set_margin_top(8);
        for (const CadixOrderPoolLine& line : group.lines) lines->pack_start(*lineRow(line, currency_), false, false);
        tile->pack_start(*lines, false, false);
        // A copy for the click handler, which runs long after the loop's `group` reference has
        // ended.
        const std::string groupKey = group.groupKey;
        // Label and enabled state come from the consolidation, so a rebuild in the middle of a run
        // shows the group as still running and does not offer a second click. The handler reads
        // currency_ when clicked, not when built. The returned value is dropped, as the button's
        // state comes back through showRunning().
        auto* button = Gtk::make_managed<CadixButton>(
            consolidation_->buttonLabel(groupKey),
            [this, groupKey] { (void)consolidation_->consolidate(groupKey, currency_); },
            CadixButtonOptions{.kind = CadixButtonKind::primary, .enabled = !consolidation_->running(groupKey)});
        button->set_name("pool_consolidate_" + groupKey);
        button->set_halign(Gtk::ALIGN_END);
        button->set_margin_top(8);
        tile->pack_start(*button, false, false);
        // Stored under the same key that showRunning() passes to consolidation_, so each button
        // gets its own group's state.
        buttons_[groupKey] = button;
        content->pack_start(*materialRuledBelow(*tile, "pool_group_" + groupKey), false, false);
      }
    }
  }
  auto* card = Gtk::make_managed<CadixCard>(
      *content, CadixCardOptions{.title = "Order pool", .leading = afterTitle, .padding = 0});
  card->set_name("order_pool_card");
  card->set_margin_bottom(16);
  // Done last, so the old tiles stay in place until their replacement is complete. As GTK 3
  // widgets start hidden, the new card needs its own show_all().
  tessarel::discardChildren(*this);
  pack_start(*card, false, false);
  card->show_all();
}

}  // namespace cadix
