/*
 * Stacks the schedule card and the order pool card in one framed section and passes the project's
 * currency to the pool. The schedule card needs nothing more once it is made. The pool card is
 * kept in pool_, because the currency can arrive or change after the card is built and is then
 * handed on through setCurrency().
 */
#include "hub/features/project_hub/materials/materials_view.h"

#include <optional>
#include <utility>

#include "hub/features/project_hub/materials/material_schedule_card.h"
#include "hub/features/project_hub/materials/order_pool_card.h"
#include "hub/providers/cadix_finance_project_providers.h"
#include "hub/shared/cadix/cadix_view_frame.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"

namespace cadix {
namespace {

constexpr const char* kLede =
    "Items drop into the order pool as their required-on-site date runs out. Consolidating a pool group assembles it "
    "for a single purchase order.";

}  // namespace

MaterialsView::MaterialsView(tessarel::platform::ProviderContainer& container, std::string projectId)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container), projectId_(std::move(projectId)) {
  set_name("MaterialsView");
  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  body->pack_start(*Gtk::make_managed<MaterialScheduleCard>(container_, projectId_), false, false);
  // Starts without a currency, so the pool can be drawn before the money state is there, or
  // without it.
  pool_ = Gtk::make_managed<OrderPoolCard>(container_, projectId_, std::nullopt);
  body->pack_start(*pool_, false, false);
  auto* frame =
      Gtk::make_managed<CadixViewFrame>(CadixViewFrameOptions{.eyebrow = "Section 04 \u2014 Materials & procurement",
                                                              .title = "What has to be ordered, and when",
                                                              .lede = kLede,
                                                              .child = body,
                                                              .fill = false,
                                                              .contentReserve = 96});
  pack_start(*frame, true, true);
  // Must follow the creation of pool_, which is both the widget the binding is attached to and the
  // one its callback changes.
  tessarel::platform::bindProvider(*pool_, container_, cadixFinanceMoneyStateProvider(projectId_),
                                   [this](const auto& money) {
                                     std::optional<std::string> currency;
                                     // A failed money state clears the currency even if an earlier
                                     // value is still held. setCurrency() ignores an unchanged
                                     // currency, so other changes to the money state cause no
                                     // redraw.
                                     if (money.value() && !money.hasError()) currency = money.value()->currency;
                                     pool_->setCurrency(std::move(currency));
                                   });
  frame->show_all();
}

}  // namespace cadix
