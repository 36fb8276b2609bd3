/*
 * Builds the bell and opens its list. The constructor stacks a count pill over the icon and binds
 * it to the unread count, so a state change reaches the pill without a rebuild of the button. A
 * press runs showList, which branches on the flag given at construction: a dialog, or a card built
 * afresh for each popover.
 */
#include "app/widgets/layouts/system_notification_menu_button.h"

#include <gdkmm/screen.h>
#include <gtkmm/frame.h>
#include <gtkmm/overlay.h>

#include "app/widgets/navigation/system_notification_count_pill.h"
#include "app/widgets/system_notifications/system_notifications_content.h"
#include "platform/async/owned_work.h"
#include "platform/router/navigator.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/system_notifications/system_notification_controller.h"
#include "shared/src/widgets/anchored_popover.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/overlay_pass_through.h"

namespace tessarel {

SystemNotificationMenuButton::SystemNotificationMenuButton(platform::ProviderContainer& container, bool useDialog)
    : container_(container), useDialog_(useDialog) {
  set_name("system_notification_menu_button");
  nameIconControl(*this, "Notifications");
  get_style_context()->add_class("chrome-button");
  set_size_request(32, 32);
  auto* face = Gtk::make_managed<Gtk::Overlay>();
  face->add(*makeMaterialIcon("notifications_none", 18));
  pill_ = Gtk::make_managed<SystemNotificationCountPill>(true);
  // END and START put the pill in the top trailing corner; the icon is the overlay's main child.
  pill_->set_halign(Gtk::ALIGN_END);
  pill_->set_valign(Gtk::ALIGN_START);
  addPassThroughOverlay(*face, *pill_);
  add(*face);
  signal_clicked().connect([this] { showList(); });
  platform::bindProvider(*this, container_, unreadSystemNotificationCountProvider,
                         [this](const int& count) { pill_->setCount(count); });
}

void SystemNotificationMenuButton::showList() {
  if (useDialog_) {
    showSystemNotificationsDialog(*this, container_);
    return;
  }
  auto* card = Gtk::make_managed<Gtk::Frame>();
  card->set_name("system_notification_popover");
  card->get_style_context()->add_class("card");
  card->get_style_context()->add_class("background");
  card->set_size_request(360, -1);
  // The content gets a callback that closes the popover through the card, so it needs no knowledge
  // of what holds it.
  auto* content = Gtk::make_managed<SystemNotificationsContent>(
      container_, platform::Navigator::of(*this), [card] { closeAnchoredPopover(*card); },
      SystemNotificationTitleStyle::desktop);
  const int screenHeight = get_screen() ? get_screen()->get_height() : 800;
  // Multiplying before dividing keeps the integer arithmetic right, as 7 / 10 alone is 0: a height
  // of 1080 gives 756, and the fallback of 800 gives 560.
  content->setMaxListHeight(screenHeight * 7 / 10);
  card->add(*content);
  card->show_all();
  platform::spawn(platform::widgetScope(*this), showAnchoredPopover(*this, *card, false));
}

}  // namespace tessarel
