/*
 * Derives both the pill's text and its visibility from the number passed to setCount; until the
 * first call it stays hidden.
 */
#include "app/widgets/navigation/system_notification_count_pill.h"

namespace tessarel {

std::string systemNotificationCountText(int count) { return count >= 100 ? "99+" : std::to_string(count); }

SystemNotificationCountPill::SystemNotificationCountPill(bool compact) {
  set_name("system_notification_count_pill");
  get_style_context()->add_class("system-notification-pill");
  if (compact) get_style_context()->add_class("compact");
  set_justify(Gtk::JUSTIFY_CENTER);
  // Keeps a parent's show_all() from revealing the pill, so setCount alone decides.
  set_no_show_all(true);
  hide();
}

void SystemNotificationCountPill::setCount(int count) {
  set_text(systemNotificationCountText(count));
  set_visible(count > 0);
}

}  // namespace tessarel
