#include "app/widgets/layouts/system_notification_menu_button.h"

#include <gtkmm/box.h>
#include <gtkmm/frame.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>

#include "app/widgets/layouts/anchored_popover.h"
#include "app/widgets/navigation/material_icon.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/system_notifications/system_notification_controller.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/overlay_dialog.h"

namespace tessarel {

SystemNotificationMenuButton::SystemNotificationMenuButton(platform::ProviderContainer& container)
    : container_(container) {
  set_name("system_notification_menu_button");
  nameIconControl(*this, "Notifications");
  get_style_context()->add_class("chrome-button");
  set_size_request(32, 32);
  auto* face = Gtk::make_managed<Gtk::Overlay>();
  face->add(*makeMaterialIcon("notifications", 18));
  auto* dot = Gtk::make_managed<Gtk::Box>();
  dot->set_name("system_notification_unread_dot");
  dot->get_style_context()->add_class("calibration-dot");
  dot->set_halign(Gtk::ALIGN_END);
  dot->set_valign(Gtk::ALIGN_START);
  dot->set_no_show_all(true);
  face->add_overlay(*dot);
  dot_ = dot;
  add(*face);
  signal_clicked().connect([this] { showList(); });
  platform::bindProvider(*this, container_, unreadSystemNotificationCountProvider, [this](const int&) { update(); });
}

void SystemNotificationMenuButton::update() {
  dot_->set_visible(container_.read(unreadSystemNotificationCountProvider) > 0);
}

namespace {

// The active notifications that show in the notification list, by title ("system_notification_title"), on a card
// named "system_notification_list".
Gtk::Frame* makeNotificationList(platform::ProviderContainer& container) {
  auto* card = Gtk::make_managed<Gtk::Frame>();
  card->set_name("system_notification_list");
  card->get_style_context()->add_class("card");
  auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  list->property_margin() = 12;
  for (const SystemNotification& notification : container.read(visibleSystemDialogNotificationsProvider)) {
    auto* title = Gtk::make_managed<Gtk::Label>(notification.title);
    title->set_name("system_notification_title");
    title->set_xalign(0);
    list->pack_start(*title, false, false);
  }
  if (list->get_children().empty()) list->pack_start(*Gtk::make_managed<Gtk::Label>("No notifications"), false, false);
  card->add(*list);
  return card;
}

}  // namespace

void SystemNotificationMenuButton::showList() {
  platform::spawn(platform::widgetScope(*this), showAnchoredPopover(*this, *makeNotificationList(container_)));
}

void showSystemNotificationsDialog(Gtk::Widget& context, platform::ProviderContainer& container) {
  platform::ProviderContainer* store = &container;
  platform::spawn(platform::widgetScope(context),
                  showOverlayDialog<bool>(context, [store](OverlayDialogComplete<bool>) {
                    Gtk::Frame* card = makeNotificationList(*store);
                    card->get_style_context()->add_class("background");
                    card->set_size_request(320, -1);
                    card->show_all();
                    return std::unique_ptr<Gtk::Widget>(card);
                  }));
}

}  // namespace tessarel
