#include "hub/features/redesign/finance/finance_forms/cadix_finance_forms.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <memory>
#include <utility>

#include "shared/src/theme/box_decoration.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;

// The sheet of a form that is not built yet: its name, what it would work on, and "Close".
std::unique_ptr<Gtk::Widget> standInSheet(std::string form, std::string detail,
                                          tessarel::OverlayDialogComplete<bool> complete) {
  auto sheet = std::make_unique<tessarel::DecoratedBox>(tessarel::BoxDecoration{});
  sheet->set_name("cadix_finance_form_stand_in");
  sheet->set_orientation(Gtk::ORIENTATION_VERTICAL);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  column->set_margin_top(20);
  column->set_margin_bottom(20);
  column->set_margin_start(24);
  column->set_margin_end(24);
  auto* title = Gtk::make_managed<Gtk::Label>();
  title->set_name("cadix_finance_form_title");
  title->set_xalign(0);
  auto* text = Gtk::make_managed<Gtk::Label>();
  text->set_xalign(0);
  text->set_line_wrap(true);
  auto* close = Gtk::make_managed<Gtk::Button>("Close");
  close->set_name("cadix_finance_form_close");
  close->set_halign(Gtk::ALIGN_END);
  close->signal_clicked().connect([complete = std::move(complete)] { complete(false); });
  column->pack_start(*title, Gtk::PACK_SHRINK);
  column->pack_start(*text, Gtk::PACK_SHRINK);
  column->pack_start(*close, Gtk::PACK_SHRINK);
  sheet->pack_start(*column, true, true);
  sheet->set_valign(Gtk::ALIGN_END);
  tessarel::DecoratedBox* painted = sheet.get();
  tessarel::followScreenTheme(*sheet, [painted, title, text, form = std::move(form),
                                       detail = std::move(detail)](const tessarel::ThemeData& theme) {
    painted->setDecoration(
        tessarel::BoxDecoration{.color = theme.colorScheme.surface, .radius = tessarel::BorderRadius{16, 16, 0, 0}});
    title->set_markup(tessarel::textSpan(form, {.color = theme.colorScheme.onSurface, .points = 16, .weight = 600}));
    text->set_markup(tessarel::textSpan(detail + " This form is not built yet, so nothing is saved.",
                                        {.color = theme.colorScheme.onSurfaceVariant, .points = 12}));
  });
  sheet->show_all();
  return sheet;
}

platform::Future<void> showStandIn(Gtk::Widget& context, std::string form, std::string detail) {
  platform::Future<std::optional<bool>> shown = tessarel::showOverlayDialog<bool>(
      context,
      [form = std::move(form), detail = std::move(detail)](tessarel::OverlayDialogComplete<bool> complete) {
        return standInSheet(form, detail, std::move(complete));
      },
      tessarel::OverlayDialogOptions{.placement = tessarel::OverlayDialogPlacement::bottom});
  (void)co_await shown;
}

}  // namespace

platform::Future<void> CadixFinanceForms::createPayment(Gtk::Widget& context, std::string projectId,
                                                        std::string currencyCode,
                                                        std::vector<CadixFinanceInvoice> invoices) {
  return showStandIn(context, "Record payment",
                     "A payment in " + currencyCode + " against one of " + std::to_string(invoices.size()) +
                         " invoices of project " + projectId + ".");
}

platform::Future<void> CadixFinanceForms::createInvoice(Gtk::Widget& context, std::string projectId,
                                                        std::string currencyCode,
                                                        std::vector<CadixFinancePurchaseOrder> purchaseOrders) {
  return showStandIn(context, "New invoice",
                     "An invoice in " + currencyCode + " for project " + projectId + ", with " +
                         std::to_string(purchaseOrders.size()) + " purchase orders to match.");
}

platform::Future<void> CadixFinanceForms::createOrEditPurchaseOrder(Gtk::Widget& context, std::string projectId,
                                                                    std::string currencyCode,
                                                                    std::optional<CadixFinancePurchaseOrder> existing) {
  if (existing) {
    return showStandIn(context, "Edit purchase order",
                       existing->reference + " of project " + projectId + ", in " + currencyCode + ".");
  }
  return showStandIn(context, "New purchase order", "An order for project " + projectId + ", in " + currencyCode + ".");
}

}  // namespace cadix
