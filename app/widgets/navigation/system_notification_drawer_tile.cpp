/*
 * Builds the row once in its constructor and then keeps itself current: the bound provider hands
 * each unread count to the pill, which sets its own text and visibility.
 */
#include "app/widgets/navigation/system_notification_drawer_tile.h"

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include "app/widgets/navigation/system_notification_count_pill.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/system_notifications/system_notification_controller.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"

namespace tessarel {

SystemNotificationDrawerTile::SystemNotificationDrawerTile(platform::ProviderContainer& container,
                                                           std::function<void()> open) {
  set_name("drawer_notifications");
  nameControl(*this, "Notifications");
  set_relief(Gtk::RELIEF_NONE);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 16);
  row->set_margin_start(8);
  row->set_margin_top(4);
  row->set_margin_bottom(4);
  row->pack_start(*makeMaterialIcon("notifications_none", 24), false, false);
  auto* text = Gtk::make_managed<Gtk::Label>("Notifications");
  text->set_xalign(0);
  // The text takes all the spare width, which pushes the pill to the end of the row.
  row->pack_start(*text, true, true);
  pill_ = Gtk::make_managed<SystemNotificationCountPill>(false);
  pill_->set_valign(Gtk::ALIGN_CENTER);
  pill_->set_margin_end(8);
  row->pack_start(*pill_, false, false);
  add(*row);
  // The signal keeps the callback from here on; it must hold a callable, since a click runs it
  // without a check.
  signal_clicked().connect(std::move(open));
  // The lambda uses pill_, so the binding is made only after the pill exists.
  platform::bindProvider(*this, container, unreadSystemNotificationCountProvider,
                         [this](const int& count) { pill_->setCount(count); });
}

}  // namespace tessarel
