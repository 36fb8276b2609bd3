/*
 * Shows one assessment's damage groups and line items in a single scrolling column, with a totals
 * header that moves to an overlay at the top once its own place has scrolled past. New inputs lead
 * straight to build, while provider changes are gathered by scheduleBuild and reach it later. The
 * frame is laid once; after that build renews the damage section, and replaces the header or the
 * list only when what they show or offer has changed. Until an assessment id is given, a spinner
 * stands in for all of it.
 */
#include "app/screens/assessments/mobile_items_tab.h"

#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>
#include <gtkmm/spinner.h>

#include <utility>

#include "app/screens/assessments/tender/widgets/documents/file_picker_dialog.h"
#include "app/screens/assessments/widgets/image_views/damage_tags.h"
#include "app/screens/assessments/widgets/line_item_views/hierarchical_line_items_list.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_total_bar.h"
#include "app/services/providers/assessment_detail_providers.h"
#include "app/services/providers/assessment_line_items.h"
#include "app/services/providers/line_item_display_preferences.h"
#include "app/services/providers/line_items_notifications.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/damage_item.h"
#include "shared/src/models/line_item.h"
#include "shared/src/theme/text_style.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/assessment_view_parts.h"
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
  // Must come before build, which decides by boundId_ whether there is anything to read.
  bindProviders();
  build();
}

// Queued builds and running deletes are tied to scope_, and the queued build captures this, so
// both are cut off here.
MobileItemsTab::~MobileItemsTab() { scope_.cancel(); }

void MobileItemsTab::bind(MobileItemsTabInputs inputs) {
  inputs_ = std::move(inputs);
  bindProviders();
  build();
}

void MobileItemsTab::bindProviders() {
  // Subscribes once, on the first inputs that carry an id; without the boundId_ test each later
  // bind would add another set of subscriptions. From then on the providers are read by boundId_,
  // not by inputs_.assessmentId.
  if (!inputs_.assessmentId || boundId_) return;
  boundId_ = inputs_.assessmentId;
  // The changed value is ignored, because build reads the current value of each provider itself.
  const auto rebuild = [this](const auto&) { scheduleBuild(); };
  platform::bindProvider(*this, container_, assessmentLineItemsProvider(*boundId_), rebuild);
  platform::bindProvider(*this, container_, allAssessmentDamageItemsProvider(*boundId_), rebuild);
  platform::bindProvider(*this, container_, lineItemShowPreMarginCostProvider, rebuild);
  platform::bindProvider(*this, container_, lineItemShowMarkupProvider, rebuild);
  platform::bindProvider(*this, container_, lineItemDisplayModeProvider, rebuild);
}

void MobileItemsTab::scheduleBuild() {
  // Changes that arrive together share one build: if the tree and both cost preferences change
  // before the loop gets to the queued call, the first queues it and the other two return here.
  if (buildPending_) return;
  buildPending_ = true;
  platform::runLater(scope_, [this] {
    // A bind in the meantime has already built and cleared the flag, so the queued call then has
    // nothing left to do.
    if (buildPending_) build();
  });
}

void MobileItemsTab::buildFrame() {
  discardChildren(*this);
  auto* overlay = Gtk::make_managed<Gtk::Overlay>();
  scroll_ = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroll_->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_ALWAYS);
  overlay->add(*scroll_);
  pinnedSlot_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  pinnedSlot_->set_name("mobile_items_pinned_slot");
  // Aligned to the top, the overlay child takes only the height of its content; filling the
  // overlay would put it over the whole scroll area.
  pinnedSlot_->set_valign(Gtk::ALIGN_START);
  overlay->add_overlay(*pinnedSlot_);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  damageSlot_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  damageSlot_->set_margin_start(16);
  damageSlot_->set_margin_end(16);
  damageSlot_->set_margin_top(16);
  damageSlot_->set_margin_bottom(24);
  column->pack_start(*damageSlot_, false, false);
  headerSlot_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  headerSlot_->set_name("mobile_items_header_slot");
  // The show_all at the end must leave this slot alone: build decides its visibility from the
  // totals.
  headerSlot_->set_no_show_all(true);
  column->pack_start(*headerSlot_, false, false);
  listSlot_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  listSlot_->set_name("mobile_line_items_list");
  listSlot_->set_margin_start(16);
  listSlot_->set_margin_end(16);
  listSlot_->set_margin_bottom(16);
  column->pack_start(*listSlot_, false, false);
  scroll_->add(*column);
  // Each change of the scroll offset decides anew whether the header belongs in the column or in
  // the overlay.
  scroll_->get_vadjustment()->signal_value_changed().connect([this] { placeHeader(); });
  pack_start(*overlay, true, true);
  show_all();
}

void MobileItemsTab::build() {
  buildPending_ = false;
  // The spinner is packed directly into this box while scroll_ is still null; buildFrame clears it
  // away once an id is bound.
  if (!boundId_) {
    discardChildren(*this);
    pack_start(*makeRing("mobile_items_loading"), true, true);
    show_all();
    return;
  }
  if (!scroll_) buildFrame();
  const auto& tree = container_.read(assessmentLineItemsProvider(*boundId_));
  // Static, so that roots can refer to it after this statement; a tree without a value is treated
  // as having no items.
  static const std::vector<std::shared_ptr<LineItem>> kNone;
  const auto& roots = tree.value() ? tree.value()->allItems : kNone;
  std::optional<double> treeBeforeMargin;
  if (tree.value()) treeBeforeMargin = tree.value()->totalCostBeforeMargin;
  const LineItemTotalBarInputs totals =
      mobileItemsTotals(roots, treeBeforeMargin, inputs_.tax,
                        {.showPreMarginCost = container_.read(lineItemShowPreMarginCostProvider),
                         .showMarkup = container_.read(lineItemShowMarkupProvider)});
  const bool tableMode = mobileItemsTableMode(inputs_.isSnapshot, container_.read(lineItemDisplayModeProvider));
  // In table mode the list is told to show totals itself (showTotals in prepareList), so a header
  // here would repeat them.
  const bool showHeader = totals.itemCount > 0 && !tableMode;

  discardChildren(*damageSlot_);
  damageSlot_->pack_start(*buildDamageSection(), false, false);
  damageSlot_->show_all();

  // The header is kept while its figures stay.
  if (header_ && (!showHeader || !headerShown_ || pinnedTotalsHeaderChanged(*headerShown_, totals))) {
    Gtk::Widget* gone = std::exchange(header_, nullptr);
    // The header may be in the column or in the overlay at this moment, so its present parent is
    // asked for.
    discardChild(*gone->get_parent(), *gone);
    headerShown_.reset();
  }
  if (showHeader) {
    // The place keeps its height while the header is pinned, so that the list does not jump.
    headerSlot_->set_size_request(-1, pinnedTotalsHeaderHeight(totals));
    // A new header starts in the column's slot even if the page is scrolled past it; the
    // placeHeader call at the end of build moves it up.
    if (!header_) {
      auto* bar = Gtk::make_managed<LineItemTotalBar>();
      bar->set_name("mobile_items_total_header");
      bar->bind(totals);
      bar->set_size_request(-1, pinnedTotalsHeaderHeight(totals));
      header_ = bar;
      ++headerBuilds_;
      headerSlot_->pack_start(*bar, true, true);
      bar->show_all();
    }
    headerShown_ = totals;
  }
  headerSlot_->set_visible(showHeader);
  prepareList(
      roots,
      {.readOnly = inputs_.isSnapshot, .tax = inputs_.tax, .unitSystem = inputs_.unitSystem, .tableMode = tableMode});
  placeHeader();
}

void MobileItemsTab::prepareList(const std::vector<std::shared_ptr<LineItem>>& roots, const ListKey& key) {
  // A changed key needs a new list, because the options go in only at construction: a new tax
  // rate, for instance, replaces the widget even if the items are the same. With an equal key the
  // widget stays and at most receives new items. Items are compared by pointer, so an item
  // replaced by a new object counts as a change, while one altered in place does not.
  if (!list_ || listKey_ != key) {
    discardChildren(*listSlot_);
    HierarchicalLineItemsListOptions options;
    options.readOnly = key.readOnly;
    options.emptyTitle = "No line items yet";
    options.emptySubtitle = "Use the chat to generate line items";
    // The callbacks look into inputs_ when they are called, not when the list is made. A bind that
    // brings other handlers therefore reaches a kept list, and the handlers need no part in the
    // key.
    options.onDetails = [this](const std::shared_ptr<LineItem>& item) {
      if (inputs_.onShowLineItemDetails) inputs_.onShowLineItemDetails(item);
    };
    options.onDelete = [this](const std::shared_ptr<LineItem>& item) {
      if (inputs_.onDeleteLineItem) platform::spawn(scope_, inputs_.onDeleteLineItem(item));
    };
    if (!key.readOnly) {
      options.onEdit = [this](const std::shared_ptr<LineItem>& item) {
        if (inputs_.onEditLineItem) inputs_.onEditLineItem(item);
      };
      options.onCreateChild = [this](const std::shared_ptr<LineItem>& item) {
        if (inputs_.onAddChildLineItem) inputs_.onAddChildLineItem(item);
      };
      // The table saves through the assessment's line-item editor, which outlives this page.
      options.saves = LineItemSaveToasts{.failurePrefix = "Error updating line item: ",
                                         .success = "Line item updated successfully"};
    }
    options.onRequestQuote = [this] {
      if (inputs_.onRequestQuote) inputs_.onRequestQuote();
    };
    options.onSendToCustomer = [this] {
      if (inputs_.onSendToCustomer) inputs_.onSendToCustomer();
    };
    options.pickLibraryFiles = &FilePickerDialog::show;
    options.onLineItemsChanged = [this] { notifyLineItemsChanged(container_, {.assessmentId = *boundId_}); };
    options.showTotals = key.tableMode;
    options.taxRate = key.tax.rate;
    options.taxName = key.tax.name;
    options.unitSystem = key.unitSystem;
    options.embedded = true;
    list_ = Gtk::make_managed<HierarchicalLineItemsList>(container_, *boundId_, std::move(options));
    listSlot_->pack_start(*list_, false, false);
    list_->show_all();
    listKey_ = key;
    list_->setLineItems(roots);
    listed_ = roots;
  } else if (listed_ != roots) {  // the same items keep the list as it is
    list_->setLineItems(roots);
    listed_ = roots;
  }
}

void MobileItemsTab::placeHeader() {
  if (!header_ || !headerSlot_ || !scroll_) return;
  // The slot's place is in the scrolled column's coordinates, as the offset is; a slot not laid out yet has none.
  const int place = headerSlot_->get_allocation().get_y();
  // The comparison is strict: with the slot at 300, an offset of 300 leaves the header in the
  // column and 301 pins it.
  const bool pin = place >= 0 && scroll_->get_vadjustment()->get_value() > place;
  Gtk::Box& target = pin ? *pinnedSlot_ : *headerSlot_;
  // This runs on every scroll step, and most steps change nothing; the header is moved only when
  // it crosses its place.
  if (header_->get_parent() == &target) return;
  // The parent may hold the only reference to the managed header, so removing it would destroy it.
  // The extra reference carries it across until the new slot owns it.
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
  // An error is shown only when there is no value at all; a failure that still has earlier groups
  // goes on showing them.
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
    int index = 0;
    for (const auto& [group, items] : *groups.value()) {
      auto* title = makeStyledLabel(group, label, theme.colorScheme.onSurfaceVariant);
      title->set_halign(Gtk::ALIGN_START);
      title->set_margin_top(4);
      title->set_margin_bottom(4);
      body->pack_start(*title, false, false);
      DamageItemTagActions actions{.onSelected = [this](const std::shared_ptr<DamageItem>& item) {
        if (inputs_.onDamageItemTapped) inputs_.onDamageItemTapped(item);
      }};
      // The row offers no delete, and its details icon no action of its own: a tap on the tag opens the item.
      if (!inputs_.isSnapshot && inputs_.onEditDamageItem) {
        // The group's items are copied into the callback, since it runs after this loop has ended
        // and the provider may by then hold other groups. The handler is tested again because a
        // later bind may have taken it away.
        actions.onEdit = [this, items](const std::shared_ptr<DamageItem>& item) {
          if (inputs_.onEditDamageItem) inputs_.onEditDamageItem(item, items);
        };
      }
      auto* row = Gtk::make_managed<DamageTags>(damageTagsInputsOf(items, nullptr, actions));
      // Numbered in the order of the groups, from mobile_damage_group_0; the count starts over
      // with each build.
      row->set_name("mobile_damage_group_" + std::to_string(index++));
      body->pack_start(*row, false, false);
      body->pack_start(*Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_HORIZONTAL), false, false);
    }
  }
  section->pack_start(*body, false, false);
  return section;
}

}  // namespace tessarel
