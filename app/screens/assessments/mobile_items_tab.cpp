#include "app/screens/assessments/mobile_items_tab.h"

#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>
#include <gtkmm/spinner.h>

#include <utility>

#include "app/screens/assessments/widgets/line_item_views/line_item_total_bar.h"
#include "app/screens/assessments/widgets/line_items/line_items_components.h"
#include "app/services/providers/assessment_detail_providers.h"
#include "app/services/providers/assessment_line_items.h"
#include "app/services/providers/line_item_display_preferences.h"
#include "app/widgets/layouts/assessment_view_parts.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/damage_item.h"
#include "shared/src/models/line_item.h"
#include "shared/src/theme/text_style.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/box_children.h"

namespace tessarel {
namespace {

Gtk::Widget* makeRing(const std::string& name) {
  auto* column = makeCentredColumn(name);
  auto* spinner = Gtk::make_managed<Gtk::Spinner>();
  spinner->set_size_request(32, 32);
  spinner->start();
  column->set_margin_top(16);
  column->set_margin_bottom(16);
  column->pack_start(*spinner, false, false);
  return column;
}

Gtk::Label* padded(Gtk::Label* label) {
  label->set_margin_top(16);
  label->set_margin_bottom(16);
  label->set_margin_start(16);
  label->set_margin_end(16);
  label->set_line_wrap(true);
  return label;
}

}  // namespace

MobileItemsTab::MobileItemsTab(platform::ProviderContainer& container, MobileItemsTabInputs inputs)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container), inputs_(std::move(inputs)) {
  set_name("mobile_items_tab");
  bindProviders();
  build();
}

MobileItemsTab::~MobileItemsTab() { scope_.cancel(); }

void MobileItemsTab::bind(MobileItemsTabInputs inputs) {
  inputs_ = std::move(inputs);
  bindProviders();
  build();
}

void MobileItemsTab::bindProviders() {
  if (!inputs_.assessmentId || boundId_) return;
  boundId_ = inputs_.assessmentId;
  const auto rebuild = [this](const auto&) { scheduleBuild(); };
  platform::bindProvider(*this, container_, assessmentLineItemsProvider(*boundId_), rebuild);
  platform::bindProvider(*this, container_, allAssessmentDamageItemsProvider(*boundId_), rebuild);
  platform::bindProvider(*this, container_, lineItemShowPreMarginCostProvider, rebuild);
  platform::bindProvider(*this, container_, lineItemShowMarkupProvider, rebuild);
  platform::bindProvider(*this, container_, lineItemDisplayModeProvider, rebuild);
}

void MobileItemsTab::scheduleBuild() {
  if (buildPending_) return;
  buildPending_ = true;
  platform::runLater(scope_, [this] {
    if (buildPending_) build();
  });
}

void MobileItemsTab::build() {
  buildPending_ = false;
  if (!boundId_) {
    discardChildren(*this);
    header_ = nullptr;
    headerShown_.reset();
    pack_start(*makeRing("mobile_items_loading"), true, true);
    show_all();
    return;
  }
  const auto& tree = container_.read(assessmentLineItemsProvider(*boundId_));
  static const std::vector<std::shared_ptr<LineItem>> kNone;
  const auto& roots = tree.value() ? tree.value()->allItems : kNone;
  std::optional<double> treeBeforeMargin;
  if (tree.value()) treeBeforeMargin = tree.value()->totalCostBeforeMargin;
  const LineItemTotalBarInputs totals =
      mobileItemsTotals(roots, treeBeforeMargin, inputs_.tax,
                        {.showPreMarginCost = container_.read(lineItemShowPreMarginCostProvider),
                         .showMarkup = container_.read(lineItemShowMarkupProvider)});
  const bool tableMode = mobileItemsTableMode(inputs_.isSnapshot, container_.read(lineItemDisplayModeProvider));
  const bool showHeader = totals.itemCount > 0 && !tableMode;
  // The header is kept while its figures stay; everything else is made again.
  Gtk::Widget* keptHeader = nullptr;
  if (showHeader && header_ && headerShown_ && !pinnedTotalsHeaderChanged(*headerShown_, totals)) {
    keptHeader = header_;
    keptHeader->reference();
    if (Gtk::Container* parent = keptHeader->get_parent()) parent->remove(*keptHeader);
  }
  discardChildren(*this);
  header_ = nullptr;
  headerShown_.reset();
  headerSlot_ = nullptr;

  auto* overlay = Gtk::make_managed<Gtk::Overlay>();
  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_ALWAYS);
  scroll_ = scroll;
  overlay->add(*scroll);
  pinnedSlot_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  pinnedSlot_->set_name("mobile_items_pinned_slot");
  pinnedSlot_->set_valign(Gtk::ALIGN_START);
  overlay->add_overlay(*pinnedSlot_);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  Gtk::Widget* damage = buildDamageSection();
  damage->set_margin_start(16);
  damage->set_margin_end(16);
  damage->set_margin_top(16);
  damage->set_margin_bottom(24);
  column->pack_start(*damage, false, false);
  if (showHeader) {
    headerSlot_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    headerSlot_->set_name("mobile_items_header_slot");
    // The place keeps its height while the header is pinned, so that the list does not jump.
    headerSlot_->set_size_request(-1, pinnedTotalsHeaderHeight(totals));
    column->pack_start(*headerSlot_, false, false);
    if (keptHeader) {
      header_ = keptHeader;
      headerSlot_->pack_start(*header_, true, true);
      keptHeader->unreference();
    } else {
      auto* bar = Gtk::make_managed<LineItemTotalBar>();
      bar->set_name("mobile_items_total_header");
      bar->bind(totals);
      bar->set_size_request(-1, pinnedTotalsHeaderHeight(totals));
      header_ = bar;
      ++headerBuilds_;
      headerSlot_->pack_start(*bar, true, true);
    }
    headerShown_ = totals;
  }
  Gtk::Widget* list = buildLineItems(roots);
  list->set_margin_start(16);
  list->set_margin_end(16);
  list->set_margin_bottom(16);
  column->pack_start(*list, false, false);
  scroll->add(*column);
  scroll->get_vadjustment()->signal_value_changed().connect([this, scroll] { placeHeader(scroll); });
  pack_start(*overlay, true, true);
  show_all();
}

void MobileItemsTab::placeHeader(Gtk::ScrolledWindow* scroll) {
  // A scroll of an earlier build reports while it goes.
  if (scroll != scroll_ || !header_ || !headerSlot_) return;
  // The slot's place is in the scrolled column's coordinates, as the offset is.
  const bool pin = scroll->get_vadjustment()->get_value() > headerSlot_->get_allocation().get_y();
  Gtk::Box& target = pin ? *pinnedSlot_ : *headerSlot_;
  if (header_->get_parent() == &target) return;
  header_->reference();
  if (Gtk::Container* parent = header_->get_parent()) parent->remove(*header_);
  target.pack_start(*header_, true, true);
  header_->unreference();
  header_->show();
}

Gtk::Widget* MobileItemsTab::buildDamageSection() {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* section = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  section->set_name("mobile_damage_items");
  auto* heading = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  heading->pack_start(*makeColoredIcon("report_problem", 18, theme.colorScheme.primary), false, false);
  TextStyle semibold = theme.textTheme.titleSmall;
  semibold.fontWeight = 600;
  heading->pack_start(*makeStyledLabel("Damage Items", semibold, theme.colorScheme.onSurface), false, false);
  section->pack_start(*heading, false, false);
  const auto& groups = container_.read(allAssessmentDamageItemsProvider(*boundId_));
  Gtk::Box* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  body->set_margin_top(12);
  if (groups.error() && !groups.value()) {
    body->pack_start(
        *padded(makeStyledLabel("Error loading damage items: " + groups.error()->message(), theme.textTheme.bodyMedium,
                                theme.colorScheme.error, "mobile_damage_items_error")),
        false, false);
  } else if (!groups.value()) {
    body->pack_start(*makeRing("mobile_damage_items_loading"), false, false);
  } else if (groups.value()->empty()) {
    body->pack_start(*padded(makeStyledLabel("No damage items found", theme.textTheme.bodyMedium,
                                             theme.colorScheme.outline, "mobile_damage_items_empty")),
                     false, false);
  } else {
    TextStyle label = theme.textTheme.labelSmall;
    label.fontWeight = 600;
    for (const auto& [group, items] : *groups.value()) {
      auto* title = makeStyledLabel(group, label, theme.colorScheme.onSurfaceVariant);
      title->set_halign(Gtk::ALIGN_START);
      title->set_margin_top(4);
      title->set_margin_bottom(4);
      body->pack_start(*title, false, false);
      auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
      for (const auto& item : items) {
        if (!item) continue;
        auto* tag = Gtk::make_managed<Gtk::Button>(item->name.value_or(item->id.value_or("")));
        tag->set_name("mobile_damage_tag_" + item->id.value_or(""));
        tag->signal_clicked().connect([this, item] {
          if (inputs_.onDamageItemTapped) inputs_.onDamageItemTapped(item);
        });
        row->pack_start(*tag, false, false);
      }
      body->pack_start(*row, false, false);
      body->pack_start(*Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_HORIZONTAL), false, false);
    }
  }
  section->pack_start(*body, false, false);
  return section;
}

Gtk::Widget* MobileItemsTab::buildLineItems(const std::vector<std::shared_ptr<LineItem>>& roots) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  list->set_name("mobile_line_items_list");
  if (roots.empty()) {
    auto* empty = makeCentredColumn("mobile_line_items_empty");
    empty->pack_start(*makeStyledLabel("No line items yet", theme.textTheme.titleSmall, theme.colorScheme.onSurface,
                                       "mobile_line_items_empty_title"),
                      false, false);
    empty->pack_start(*makeStyledLabel("Use the chat to generate line items", theme.textTheme.bodySmall,
                                       theme.colorScheme.outline, "mobile_line_items_empty_subtitle"),
                      false, false, 4);
    list->pack_start(*empty, false, false);
    return list;
  }
  for (const auto& item : roots) {
    const std::string id = item->id.value_or("");
    auto* row = Gtk::make_managed<Gtk::Button>(item->name.value_or(id) + "  " +
                                               LineItemsComponents::formatCost(item->cost().value_or(0)));
    row->set_name("mobile_line_item_row_" + id);
    row->set_relief(Gtk::RELIEF_NONE);
    row->signal_clicked().connect([this, item] {
      if (inputs_.onShowLineItemDetails) inputs_.onShowLineItemDetails(item);
    });
    list->pack_start(*row, false, false);
  }
  return list;
}

}  // namespace tessarel
