/*
 * Mirrors the controller's global notifications as a column of bars. The provider binding made in
 * the constructor calls the rebuild, which drops the old bars and makes new ones from the current
 * state.
 */
#include "app/widgets/system_notifications/system_notification_banner.h"

#include "app/widgets/system_notifications/system_notification_item_banner.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/system_notifications/system_notification_controller.h"
#include "shared/src/widgets/box_children.h"

namespace tessarel {

SystemNotificationBanner::SystemNotificationBanner(platform::ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 4), container_(container) {
  set_name("system_notification_banner");
  // A parent's show_all() passes this box by, so its visibility stays with the rebuild.
  set_no_show_all(true);
  platform::bindProvider(*this, container_, systemNotificationControllerProvider,
                         [this](const SystemNotificationState&) { rebuild(); });
}

void SystemNotificationBanner::rebuild() {
  discardChildren(*this);
  for (const SystemNotification& notification :
       container_.read(systemNotificationControllerProvider).globalNotifications) {
    if (notification.type == SystemNotificationType::unknown) continue;
    auto* bar = Gtk::make_managed<SystemNotificationItemBanner>(notification);
    bar->set_name("system_notification_banner_" + notification.id.value_or(""));
    pack_start(*bar, false, false);
    // Shown one by one, since show_all() on the banner itself does nothing under no_show_all.
    bar->show_all();
  }
  // Counts the bars made, not the notifications: a list of unknown types alone hides the banner.
  set_visible(!get_children().empty());
}

}  // namespace tessarel
