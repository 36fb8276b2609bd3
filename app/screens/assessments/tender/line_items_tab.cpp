#include "app/screens/assessments/tender/line_items_tab.h"

#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/separator.h>
#include <gtkmm/spinner.h>

#include "app/screens/assessments/tender/line_items_tab_rules.h"
#include "app/screens/assessments/widgets/line_item_views/hierarchical_line_items_list.h"
#include "app/services/providers/assessment_line_items.h"
#include "app/widgets/layouts/assessment_view_parts.h"
#include "platform/state/widget_binding.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {

LineItemsTab::LineItemsTab(platform::ProviderContainer& container, LineItemsTabInputs inputs)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container), inputs_(std::move(inputs)) {
  set_name("line_items_tab");
  pack_start(header(), false, false);
  pack_start(*Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_HORIZONTAL), false, false);
  body_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  pack_start(*body_, true, true);
  platform::bindProvider(*this, container_, assessmentLineItemsProvider(inputs_.assessmentId),
                         [this](const platform::AsyncValue<LineItemsGroupedData>& tree) { onTree(tree); });
  show_all();
}

LineItemsTab::~LineItemsTab() { debounce_.cancel(); }

Gtk::Widget& LineItemsTab::header() {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  row->set_name("line_items_tab_header");
  row->property_margin() = 12;
  row->pack_start(*makeColoredIcon("list_alt", 20, theme.colorScheme.primary), false, false);
  auto* titles = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  TextStyle title = theme.textTheme.titleSmall;
  title.fontWeight = 600;
  titles->pack_start(*makeStyledLabel("Line Items", title, theme.colorScheme.onSurface, "line_items_tab_title"), false,
                     false);
  count_ = makeStyledLabel(lineItemCountText(0), theme.textTheme.bodySmall, theme.colorScheme.onSurfaceVariant,
                           "line_items_tab_count");
  titles->pack_start(*count_, false, false);
  row->pack_start(*titles, false, false);

  search_ = Gtk::make_managed<Gtk::Entry>();
  search_->set_name("line_items_tab_search");
  search_->set_placeholder_text("Search...");
  search_->set_icon_from_icon_name("edit-find-symbolic", Gtk::ENTRY_ICON_PRIMARY);
  search_->set_size_request(250, -1);
  search_->signal_changed().connect([this] { typed(); });
  search_->signal_icon_release().connect([this](Gtk::EntryIconPosition position, const GdkEventButton*) {
    if (position != Gtk::ENTRY_ICON_SECONDARY) return;
    search_->set_text("");
    // The clear applies at once, not after the pause.
    debounce_.cancel();
    query_.clear();
    search_->unset_icon(Gtk::ENTRY_ICON_SECONDARY);
    applyList();
  });
  row->pack_start(*search_, false, false);

  if (inputs_.onAddLineItem) {
    Gtk::Button* add = makeRaisedButton("line_items_tab_add", "Add Item");
    add->set_image_from_icon_name("list-add-symbolic", Gtk::ICON_SIZE_BUTTON);
    add->set_always_show_image(true);
    add->set_size_request(-1, 36);
    add->signal_clicked().connect([this] { inputs_.onAddLineItem(); });
    row->pack_end(*add, false, false);
  }
  return *row;
}

void LineItemsTab::typed() {
  debounce_.cancel();
  const std::string text = search_->get_text();
  debounce_ = platform::Clock::current().timer(kLineItemSearchDebounce, [this, text] {
    query_ = lineItemSearchQuery(text);
    if (query_.empty()) {
      search_->unset_icon(Gtk::ENTRY_ICON_SECONDARY);
    } else {
      search_->set_icon_from_icon_name("edit-clear-symbolic", Gtk::ENTRY_ICON_SECONDARY);
    }
    applyList();
  });
}

void LineItemsTab::onTree(const platform::AsyncValue<LineItemsGroupedData>& tree) {
  tree_ = tree;
  showBody();
}

void LineItemsTab::showBody() {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const LineItemsGroupedData* data = tree_ && !tree_->isLoading() && !tree_->hasError() ? tree_->value() : nullptr;
  count_->set_markup(styledText(lineItemCountText(data ? data->totalCount : 0), theme.textTheme.bodySmall,
                                theme.colorScheme.onSurfaceVariant));
  if (data && lineItemsTabBody(data->totalCount, false) != LineItemsTabBody::empty && list_) {
    applyList();
    return;
  }
  discardChildren(*body_);
  list_ = nullptr;
  if (!tree_ || tree_->isLoading()) {
    auto* column = makeCentredColumn("line_items_tab_loading");
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->start();
    column->pack_start(*spinner, false, false);
    body_->pack_start(*column, true, true);
  } else if (const platform::AsyncError* error = tree_->error()) {
    auto* column = makeCentredColumn("line_items_tab_error");
    column->pack_start(*makeColoredIcon("error_outline", 48, theme.colorScheme.error), false, false);
    column->pack_start(*makeStyledLabel("Failed to load line items", theme.textTheme.bodyMedium,
                                        theme.colorScheme.onSurface, "line_items_tab_error_title"),
                       false, false);
    column->pack_start(*makeStyledLabel(error->message(), theme.textTheme.bodySmall, theme.colorScheme.onSurfaceVariant,
                                        "line_items_tab_error_text"),
                       false, false);
    body_->pack_start(*column, true, true);
  } else if (lineItemsTabBody(data->totalCount, false) == LineItemsTabBody::empty) {
    auto* column = makeCentredColumn("line_items_tab_empty");
    column->set_spacing(12);
    column->pack_start(*makeColoredIcon("list_alt", 48, theme.colorScheme.primary), false, false);
    column->pack_start(*makeStyledLabel("No line items yet", theme.textTheme.titleMedium, theme.colorScheme.onSurface,
                                        "line_items_tab_empty_title"),
                       false, false);
    Gtk::Label* text =
        makeStyledLabel("Line items will appear here after you complete\nmeasurements in the Estimation tab",
                        theme.textTheme.bodyMedium, theme.colorScheme.onSurfaceVariant, "line_items_tab_empty_text");
    text->set_justify(Gtk::JUSTIFY_CENTER);
    column->pack_start(*text, false, false);
    if (inputs_.onAddLineItem) {
      Gtk::Button* add = makeRaisedButton("line_items_tab_add_manually", "Add Item Manually");
      add->set_image_from_icon_name("list-add-symbolic", Gtk::ICON_SIZE_BUTTON);
      add->set_always_show_image(true);
      add->set_halign(Gtk::ALIGN_CENTER);
      add->signal_clicked().connect([this] { inputs_.onAddLineItem(); });
      column->pack_start(*add, false, false);
    }
    body_->pack_start(*column, true, true);
  } else {
    HierarchicalLineItemsListOptions options{.readOnly = inputs_.readOnly,
                                             .onEdit = inputs_.onEditLineItem,
                                             .onCreateChild = inputs_.onAddChildLineItem,
                                             .onDelete = inputs_.onDeleteLineItem,
                                             .followsTender = true,
                                             .onRequestQuote = inputs_.onShowQuotes,
                                             .onSendToCustomer = inputs_.onShowCustomerQuotes,
                                             .showTotals = true,
                                             .taxRate = inputs_.taxRate,
                                             .taxName = inputs_.taxName};
    options.onDetails = [this](const std::shared_ptr<LineItem>& item) {
      if (item && item->id) selectedId_ = lineItemSelectionAfterTap(selectedId_, *item->id);
    };
    list_ = Gtk::make_managed<HierarchicalLineItemsList>(container_, inputs_.assessmentId, std::move(options));
    body_->pack_start(*list_, true, true);
    applyList();
  }
  body_->show_all();
}

void LineItemsTab::applyList() {
  if (!list_ || !tree_ || !tree_->value()) return;
  list_->setLineItems(lineItemsForSearch(tree_->value()->allItems, query_));
}

}  // namespace tessarel
