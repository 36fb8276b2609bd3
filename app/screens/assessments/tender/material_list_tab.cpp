#include "app/screens/assessments/tender/material_list_tab.h"

#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/separator.h>
#include <gtkmm/spinner.h>
#include <gtkmm/window.h>

#include "app/screens/assessments/export_button.h"
#include "app/screens/assessments/tender/material_list_tab_actions.h"
#include "app/screens/assessments/tender/material_list_tab_rules.h"
#include "app/screens/assessments/widgets/line_item_views/hierarchical_line_items_list.h"
#include "app/services/providers/line_items_notifications.h"
#include "app/services/providers/tender_assessment_controller.h"
#include "app/widgets/layouts/assessment_view_parts.h"
#include "platform/state/widget_binding.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {

MaterialListTab::MaterialListTab(platform::ProviderContainer& container, std::string assessmentId)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container), assessmentId_(std::move(assessmentId)) {
  set_name("material_list_tab");
  pack_start(header(), false, false);
  pack_start(*Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_HORIZONTAL), false, false);
  body_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  pack_start(*body_, true, true);
  // The export button follows the window's width, which the body's may not match.
  signal_size_allocate().connect([this](Gtk::Allocation&) {
    auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
    const int width = window ? window->get_allocated_width() : get_allocated_width();
    placeExport(materialListExportIsCompact(width));
  });
  platform::bindProvider(*this, container_, assessmentMaterialListProvider(assessmentId_),
                         [this](const platform::AsyncValue<MaterialListData>& data) { onData(data); });
  placeExport(false);
  show_all();
}

MaterialListTab::~MaterialListTab() { debounce_.cancel(); }

Gtk::Widget& MaterialListTab::header() {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  headerRow_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  headerRow_->set_name("material_list_tab_header");
  headerRow_->property_margin() = 12;
  headerRow_->pack_start(*makeColoredIcon("inventory_2", 20, theme.colorScheme.primary), false, false);
  auto* titles = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  TextStyle title = theme.textTheme.titleSmall;
  title.fontWeight = 600;
  titles->pack_start(*makeStyledLabel("Material List", title, theme.colorScheme.onSurface, "material_list_tab_title"),
                     false, false);
  count_ = makeStyledLabel(materialProductCountText(0), theme.textTheme.bodySmall, theme.colorScheme.onSurfaceVariant,
                           "material_list_tab_count");
  titles->pack_start(*count_, false, false);
  headerRow_->pack_start(*titles, false, false);

  search_ = Gtk::make_managed<Gtk::Entry>();
  search_->set_name("material_list_tab_search");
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
    applyRows();
  });
  headerRow_->pack_start(*search_, false, false);
  return *headerRow_;
}

void MaterialListTab::placeExport(bool compact) {
  if (exportCompact_ == compact) return;
  exportCompact_ = compact;
  if (export_) headerRow_->remove(*export_);
  export_ = Gtk::make_managed<ExportButton>(assessmentId_, nullptr, compact);
  headerRow_->pack_end(*export_, false, false);
  export_->show_all();
}

void MaterialListTab::typed() {
  debounce_.cancel();
  const std::string text = search_->get_text();
  debounce_ = platform::Clock::current().timer(kMaterialListSearchDebounce, [this, text] {
    query_ = text;
    if (query_.empty()) {
      search_->unset_icon(Gtk::ENTRY_ICON_SECONDARY);
    } else {
      search_->set_icon_from_icon_name("edit-clear-symbolic", Gtk::ENTRY_ICON_SECONDARY);
    }
    applyRows();
  });
}

void MaterialListTab::onData(const platform::AsyncValue<MaterialListData>& data) {
  data_ = data;
  showBody();
}

void MaterialListTab::showBody() {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const MaterialListData* data = data_ && !data_->isLoading() && !data_->hasError() ? data_->value() : nullptr;
  count_->set_markup(styledText(materialProductCountText(data ? data->productCount() : 0), theme.textTheme.bodySmall,
                                theme.colorScheme.onSurfaceVariant));
  if (data && list_) {
    applyRows();
    return;
  }
  discardChildren(*body_);
  list_ = nullptr;
  if (!data_ || data_->isLoading()) {
    auto* column = makeCentredColumn("material_list_tab_loading");
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->start();
    column->pack_start(*spinner, false, false);
    body_->pack_start(*column, true, true);
  } else if (const platform::AsyncError* error = data_->error()) {
    logError(std::string(kMaterialListFailedLog) + error->message());
    auto* column = makeCentredColumn("material_list_tab_error");
    column->pack_start(*makeColoredIcon("error_outline", 48, theme.colorScheme.error), false, false);
    column->pack_start(*makeStyledLabel(kMaterialListFailedTitle, theme.textTheme.bodyMedium,
                                        theme.colorScheme.onSurface, "material_list_tab_error_title"),
                       false, false);
    column->pack_start(*makeStyledLabel(error->message(), theme.textTheme.bodySmall, theme.colorScheme.onSurfaceVariant,
                                        "material_list_tab_error_text"),
                       false, false);
    body_->pack_start(*column, true, true);
  } else {
    HierarchicalLineItemsListOptions options{.readOnly = true,
                                             .allowSelectionWhenReadOnly = true,
                                             .emptyTitle = std::string(kNoProductsTitle),
                                             .emptySubtitle = std::string(kNoProductsText),
                                             .showTotals = true};
    options.onItemsDeleted = [] {};
    options.deleteLineItems = [this](std::vector<std::string> rowIds) { return deleteRows(std::move(rowIds)); };
    list_ = Gtk::make_managed<HierarchicalLineItemsList>(container_, std::string(), std::move(options));
    body_->pack_start(*list_, true, true);
    applyRows();
  }
  body_->show_all();
}

void MaterialListTab::applyRows() {
  if (!list_ || !data_ || !data_->value()) return;
  list_->setLineItems(materialDisplayRows(*data_->value(), query_));
}

platform::Future<void> MaterialListTab::deleteRows(std::vector<std::string> rowIds) {
  const MaterialListData data = data_ && data_->value() ? *data_->value() : MaterialListData::empty();
  platform::ProviderContainer& container = container_;
  const std::string assessmentId = assessmentId_;
  auto client = co_await container.future(httpClientProvider);
  // The reload goes through the workspace's controller, which outlives the tab.
  co_await deleteMaterialPurchases(LineItemsApi(client), data, rowIds, [&container, assessmentId] {
    return [](platform::ProviderContainer& owner, std::string id) -> platform::Future<void> {
      co_await owner.notifier(tenderAssessmentControllerProvider(id)).refreshLineItems();
      notifyLineItemsChangedFromViewWithoutTreeRefresh(owner);
    }(container, assessmentId);
  });
}

}  // namespace tessarel
